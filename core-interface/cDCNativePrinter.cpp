/*
 * A printing device context: widgets draw on it in their own coordinates, and each call is mapped
 * through an origin and a scale into points and handed to an inner cDCPrint that writes
 * PostScript. beginPrint prepares either a temporary file beside a file target, renamed over it by
 * endPrint, or a private temporary file that endPrint hands to kvPrintSystem::submit. The calls go
 * beginPrint, setHorzUnitsInch and setVertUnitsInch, pairs of beginPage and endPage, then
 * endPrint; a failure at any step records its reason in failed and error and releases the inner
 * context and files. While no inner context exists, drawing reaches nothing, though the setters
 * still keep their values in the base members.
 */
#include "cDCNativePrinter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "cDataLink.h"
#include "core.h"
#include "kvPrintSystem.h"

namespace {

// std::lround rounds halves away from zero: 2.5 gives 3 and -2.5 gives -3.
int nearest(double v) { return static_cast<int>(std::lround(v)); }

// Lists of up to 128 elements are mapped on the stack, longer ones in a copy
// made for the call.
template <typename T, typename Map, typename Draw>
void mapped(const T* items, FXuint n, Map map, Draw draw) {
  // Up to 128 items go into the fixed array and the vector stays empty; with n of 0, map is never
  // called and draw gets a count of 0.
  T fixed[128];
  std::vector<T> heap;
  T* out = fixed;
  if (n > 128) {
    heap.resize(n);
    out = heap.data();
  }
  // Each item is mapped once and in order, which drawMapped's running counter relies on.
  for (FXuint i = 0; i < n; i++) out[i] = map(items[i]);
  draw(out, n);
}

}  // namespace

cDCNativePrinter::cDCNativePrinter(FXApp* app) : FXDC(app) {}

cDCNativePrinter::~cDCNativePrinter() { release(); }

void cDCNativePrinter::release() {
  delete inner;  // closes an unfinished file
  inner = nullptr;
  // Closed after the inner context is deleted, so the inner context is done with the file the
  // descriptor names before it closes.
  if (tempFd >= 0) close(tempFd);
  tempFd = -1;
  // endPrint empties tempFile once its rename succeeds, so a file already moved into place is
  // never unlinked here.
  if (!tempFile.empty()) unlink(tempFile.text());
  tempFile = FXString::null;
}

// Only records; the caller releases. A later failure overwrites the reason and text of an earlier
// one.
void cDCNativePrinter::fail(Failure why, const FXString& text) {
  failed = why;
  error = text;
}

// The origin is added before scaling: with scaleX 0.24 (300 units an inch) and originX 0, x of 100
// maps to 24.
FXint cDCNativePrinter::mx(FXint x) const { return nearest((x + originX) * scaleX); }
FXint cDCNativePrinter::my(FXint y) const { return nearest((y + originY) * scaleY); }
FXint cDCNativePrinter::sw(FXint w) const { return nearest(w * scaleX); }
FXint cDCNativePrinter::sh(FXint h) const { return nearest(h * scaleY); }

// Both edges mapped, not the width rounded on its own: rectangles that touch
// on the screen touch on paper. A rectangle that has a width on the screen
// keeps at least one unit, so that thin rules never vanish.
cDCNativePrinter::Box cDCNativePrinter::mr(FXint x, FXint y, FXint w, FXint h) const {
  // With scale 0.24, x 0 and w 2 map to 0 and lround(0.48) = 0, so pw would be 0 and becomes 1; x
  // 10 and w 1 give lround(2.64) - lround(2.4) = 1.
  const FXint left = mx(x), top = my(y);
  FXint pw = mx(x + w) - left, ph = my(y + h) - top;
  if (w > 0 && pw < 1) pw = 1;
  if (h > 0 && ph < 1) ph = 1;
  return Box{left, top, pw, ph};
}

bool cDCNativePrinter::beginPrint(FXPrinter& job) {
  // Releasing first removes any temporary file a previous job left behind.
  release();
  error = FXString::null;
  failed = NO_FAILURE;
  color = (job.flags & PRINT_COLOR) != 0;
  monochrome = !color;
  toFile = (job.flags & PRINT_DEST_FILE) != 0;
  inner = new cDCPrint(getApp());
  if (toFile) {
    // A job whose file name is the one the open database holds is refused before anything is
    // opened.
    if (oDataLink && oDataLink->holdsFile(job.name)) {
      fail(WRITE_FAILED, "the open database is not a print file");
      release();
      return false;
    }
    FXPrinter file = job;
    struct stat st;
    // stat follows links; a path that exists but is no regular file (a device or a pipe) skips the
    // temporary file and is written in place.
    const bool exists = stat(job.name.text(), &st) == 0;
    if (!exists || S_ISREG(st.st_mode)) {
      // Written beside the file and renamed over it once complete, so that a
      // job that fails leaves an earlier file as it was. Devices and pipes
      // are written in place.
      target = job.name;
      if (exists) {
        // The link resolved, so the rename replaces the file a link points to and leaves the link
        // itself.
        if (char* real = realpath(job.name.text(), nullptr)) {
          target = real;
          free(real);
        }
      }
      FXString dir = FXPath::directory(target);
      if (dir.empty()) dir = ".";
      // A hidden file in the target's own directory, so that the rename stays within one file
      // system: out.ps becomes .out.ps- followed by six characters mkstemp fills in.
      FXString pattern = dir + PATHSEPSTRING "." + FXPath::name(target) + "-XXXXXX";
      // mkstemp rewrites its argument, so it gets a writable copy that includes the terminating
      // null.
      std::vector<char> name(pattern.text(), pattern.text() + pattern.length() + 1);
      tempFd = mkstemp(name.data());
      if (tempFd < 0) {
        fail(WRITE_FAILED, "cannot write " + job.name);
        release();
        return false;
      }
      tempFile = name.data();
      // umask has no getter: it is set and at once restored only to read it. An existing file's
      // permission bits are kept; a new one gets 0666 less the mask.
      const mode_t mask = umask(0);
      umask(mask);
      if (fchmod(tempFd, exists ? (st.st_mode & 07777) : (0666 & ~mask)) != 0) {
        fail(WRITE_FAILED, "cannot write " + job.name);
        release();
        return false;
      }
      // The inner context opens this path and so writes into the very file the descriptor holds
      // open.
      file.name = FXStringFormat("/proc/self/fd/%d", tempFd);
    }
    if (!inner->beginPrint(file)) {
      fail(WRITE_FAILED, "cannot write " + job.name);
      release();
      return false;
    }
  } else {
    // With no printers hook the list is empty and the job stops before rendering.
    const sPrinterList offered = kvPrintSystem::printers ? kvPrintSystem::printers() : sPrinterList();
    if (offered.names.empty()) {
      // Nothing to print on: said so before anything is rendered.
      if (offered.answered) fail(NO_PRINTER, "no printer is set up");
      else fail(NO_PRINT_SYSTEM, "the print system does not answer");
      release();
      return false;
    }
    // The printer gets the same PostScript, written first to a file only this
    // user can read.
    FXString dir = FXSystem::getTempDirectory();
    if (dir.empty()) dir = "/tmp";
    FXString pattern = dir + PATHSEPSTRING "kavrel-print-XXXXXX";
    std::vector<char> name(pattern.text(), pattern.text() + pattern.length() + 1);
    tempFd = mkstemp(name.data());
    if (tempFd < 0) {
      fail(WRITE_FAILED, "cannot create a temporary file");
      release();
      return false;
    }
    tempFile = name.data();
    FXPrinter file = job;
    file.name = FXStringFormat("/proc/self/fd/%d", tempFd);
    // The inner context writes a file whatever the job's destination was.
    file.flags |= PRINT_DEST_FILE;
    if (!inner->beginPrint(file)) {
      fail(WRITE_FAILED, "cannot write " + tempFile);
      release();
      return false;
    }
    printerName = job.name;
    // Media size 1 sends Letter; any other value sends A4.
    media = job.mediasize == 1 ? "Letter" : "A4";
  }
  // PostScript in points, whichever the target.
  dpiX = dpiY = 72;
  scaleX = scaleY = 1.0;
  originX = originY = 0;
  setForeground(FXRGB(0, 0, 0));
  setBackground(FXRGB(255, 255, 255));
  return true;
}

// 72 over the caller's units an inch: 300 gives 0.24, 72 gives 1.
void cDCNativePrinter::setHorzUnitsInch(float units) { scaleX = dpiX / units; }

void cDCNativePrinter::setVertUnitsInch(float units) { scaleY = dpiY / units; }

bool cDCNativePrinter::beginPage(FXuint page) {
  // Each page starts at origin 0.
  originX = originY = 0;
  if (!inner) return false;
  // A write error on an earlier page is caught here, before the next page begins.
  if (inner->failed() || !inner->beginPage(page)) {
    // Nothing more can reach the paper: the job ends here.
    fail(WRITE_FAILED, "write failed");
    release();
    return false;
  }
  return true;
}

// False when the job has already been released.
bool cDCNativePrinter::endPage() { return inner && inner->endPage(); }

bool cDCNativePrinter::endPrint() {
  if (!inner) return false;
  const bool written = inner->endPrint();
  // The inner context ends and goes before the sync and rename, so its output is complete in the
  // file first.
  delete inner;
  inner = nullptr;
  bool ok = written;
  if (!written) fail(WRITE_FAILED, "write failed");
  // A file target with no temporary file (a device or a pipe) has nothing to rename.
  if (ok && toFile && !tempFile.empty()) {
    // Whole on disk before it takes the earlier file's place.
    if (fsync(tempFd) != 0 || rename(tempFile.text(), target.text()) != 0) {
      ok = false;
      fail(WRITE_FAILED, "cannot write " + target);
    } else {
      // Emptied so that release leaves the renamed file alone.
      tempFile = FXString::null;
    }
  }
  if (ok && !toFile) {
    sPrintJob job;
    job.printer = printerName;
    job.file = tempFile;
    job.title = "Document";
    job.media = media;
    job.color = color;
    FXString why;
    // A missing submit hook refuses the job too; why may then be empty.
    ok = kvPrintSystem::submit && kvPrintSystem::submit(job, why);
    if (!ok) {
      // A print system that went down during the job refuses it too.
      if (kvPrintSystem::printers && !kvPrintSystem::printers().answered)
        fail(NO_PRINT_SYSTEM, "the print system does not answer");
      else
        fail(REFUSED, why);
    }
  }
  // Success or not, the descriptor is closed and any temporary file left, including the one just
  // submitted, is removed here.
  release();
  return ok;
}

// While printing, the font the inner context holds; otherwise the base member.
FXFont* cDCNativePrinter::getFont() { return inner ? inner->getFont() : font; }

// Near white (each channel above 250) prints white; any other colour gets each channel divided by
// 30, summed and times 10, so FXRGB(200, 100, 50) gives 6 + 3 + 1 = 10, grey 100, and the lightest
// such grey is 240.
FXColor cDCNativePrinter::greyOf(FXColor c) {
  const FXuint r = FXREDVAL(c), g = FXGREENVAL(c), b = FXBLUEVAL(c);
  if (r > 250 && g > 250 && b > 250) return FXRGB(255, 255, 255);
  const FXuint grey = (r / 30 + g / 30 + b / 30) * 10;
  return FXRGB(grey, grey, grey);
}

void cDCNativePrinter::drawPoint(FXint x, FXint y) {
  if (inner) inner->drawPoint(mx(x), my(y));
}

void cDCNativePrinter::drawPoints(const FXPoint* points, FXuint npoints) {
  drawMapped(points, npoints, false, &FXDC::drawPoints);
}

void cDCNativePrinter::drawMapped(const FXPoint* points, FXuint npoints, bool relative,
                                  void (FXDC::*draw)(const FXPoint*, FXuint)) {
  if (!inner) return;
  FXuint i = 0;
  mapped(points, npoints,
         [this, relative, &i](const FXPoint& p) {
           // Relative lists keep only the first point absolute: it gets the origin, the following
           // offsets are only scaled. At scale 0.5 with origin 0, (10, 10), (4, 6) become (5, 5),
           // (2, 3).
           return relative && i++ > 0 ? FXPoint(sw(p.x), sh(p.y)) : FXPoint(mx(p.x), my(p.y));
         },
         [this, draw](const FXPoint* p, FXuint n) { (inner->*draw)(p, n); });
}

void cDCNativePrinter::drawPointsRel(const FXPoint* points, FXuint npoints) {
  drawMapped(points, npoints, true, &FXDC::drawPointsRel);
}

void cDCNativePrinter::drawLine(FXint x1, FXint y1, FXint x2, FXint y2) {
  if (inner) inner->drawLine(mx(x1), my(y1), mx(x2), my(y2));
}

void cDCNativePrinter::drawLines(const FXPoint* points, FXuint npoints) {
  drawMapped(points, npoints, false, &FXDC::drawLines);
}

void cDCNativePrinter::drawLinesRel(const FXPoint* points, FXuint npoints) {
  drawMapped(points, npoints, true, &FXDC::drawLinesRel);
}

void cDCNativePrinter::drawLineSegments(const FXSegment* segments, FXuint nsegments) {
  if (!inner) return;
  mapped(segments, nsegments,
         [this](const FXSegment& s) {
           FXSegment t;
           t.x1 = mx(s.x1);
           t.y1 = my(s.y1);
           t.x2 = mx(s.x2);
           t.y2 = my(s.y2);
           return t;
         },
         [this](const FXSegment* s, FXuint n) { inner->drawLineSegments(s, n); });
}

void cDCNativePrinter::drawRectangle(FXint x, FXint y, FXint w, FXint h) {
  if (!inner) return;
  const Box r = mr(x, y, w, h);
  inner->drawRectangle(r.x, r.y, r.w, r.h);
}

void cDCNativePrinter::drawRectangles(const FXRectangle* rectangles, FXuint nrectangles) {
  if (!inner) return;
  mapped(rectangles, nrectangles,
         [this](const FXRectangle& r) { return FXRectangle(mr(r.x, r.y, r.w, r.h)); },
         [this](const FXRectangle* r, FXuint n) { inner->drawRectangles(r, n); });
}

void cDCNativePrinter::drawArc(FXint x, FXint y, FXint w, FXint h, FXint ang1, FXint ang2) {
  if (!inner) return;
  const Box r = mr(x, y, w, h);
  inner->drawArc(r.x, r.y, r.w, r.h, ang1, ang2);
}

// Only the box is mapped; the angles a and b are passed on unchanged, since scaling a box does not
// change them.
static FXArc mapArc(const FXArc& a, FXint x, FXint y, FXint w, FXint h) {
  FXArc r;
  r.x = x;
  r.y = y;
  r.w = w;
  r.h = h;
  r.a = a.a;
  r.b = a.b;
  return r;
}

void cDCNativePrinter::drawArcs(const FXArc* arcs, FXuint narcs) {
  if (!inner) return;
  mapped(arcs, narcs, [this](const FXArc& a) {
           const Box r = mr(a.x, a.y, a.w, a.h);
           return mapArc(a, r.x, r.y, r.w, r.h);
         },
         [this](const FXArc* a, FXuint n) { inner->drawArcs(a, n); });
}

void cDCNativePrinter::fillRectangle(FXint x, FXint y, FXint w, FXint h) {
  if (!inner) return;
  const Box r = mr(x, y, w, h);
  inner->fillRectangle(r.x, r.y, r.w, r.h);
}

void cDCNativePrinter::fillRectangles(const FXRectangle* rectangles, FXuint nrectangles) {
  if (!inner) return;
  mapped(rectangles, nrectangles,
         [this](const FXRectangle& r) { return FXRectangle(mr(r.x, r.y, r.w, r.h)); },
         [this](const FXRectangle* r, FXuint n) { inner->fillRectangles(r, n); });
}

void cDCNativePrinter::fillArc(FXint x, FXint y, FXint w, FXint h, FXint ang1, FXint ang2) {
  if (!inner) return;
  const Box r = mr(x, y, w, h);
  inner->fillArc(r.x, r.y, r.w, r.h, ang1, ang2);
}

void cDCNativePrinter::fillArcs(const FXArc* arcs, FXuint narcs) {
  if (!inner) return;
  mapped(arcs, narcs, [this](const FXArc& a) {
           const Box r = mr(a.x, a.y, a.w, a.h);
           return mapArc(a, r.x, r.y, r.w, r.h);
         },
         [this](const FXArc* a, FXuint n) { inner->fillArcs(a, n); });
}

void cDCNativePrinter::fillPolygon(const FXPoint* points, FXuint npoints) {
  drawMapped(points, npoints, false, &FXDC::fillPolygon);
}

void cDCNativePrinter::fillConcavePolygon(const FXPoint* points, FXuint npoints) {
  drawMapped(points, npoints, false, &FXDC::fillConcavePolygon);
}

void cDCNativePrinter::fillComplexPolygon(const FXPoint* points, FXuint npoints) {
  drawMapped(points, npoints, false, &FXDC::fillComplexPolygon);
}

void cDCNativePrinter::fillPolygonRel(const FXPoint* points, FXuint npoints) {
  drawMapped(points, npoints, true, &FXDC::fillPolygonRel);
}

void cDCNativePrinter::fillConcavePolygonRel(const FXPoint* points, FXuint npoints) {
  // Concave relative polygons go through the plain relative polygon fill.
  fillPolygonRel(points, npoints);
}

void cDCNativePrinter::fillComplexPolygonRel(const FXPoint* points, FXuint npoints) {
  drawMapped(points, npoints, true, &FXDC::fillComplexPolygonRel);
}

void cDCNativePrinter::drawHashBox(FXint x, FXint y, FXint w, FXint h, FXint b) {
  if (!inner) return;
  const Box r = mr(x, y, w, h);
  // The hash border width is scaled by the horizontal scale only.
  inner->drawHashBox(r.x, r.y, r.w, r.h, sw(b));
}

// Screen-only or unused by the printed widgets: nothing reaches the paper.
void cDCNativePrinter::drawRoundRectangle(FXint, FXint, FXint, FXint, FXint, FXint) {}
void cDCNativePrinter::drawEllipse(FXint, FXint, FXint, FXint) {}
void cDCNativePrinter::fillRoundRectangle(FXint, FXint, FXint, FXint, FXint, FXint) {}
void cDCNativePrinter::fillChord(FXint, FXint, FXint, FXint, FXint, FXint) {}
void cDCNativePrinter::fillChords(const FXArc*, FXuint) {}
void cDCNativePrinter::fillEllipse(FXint, FXint, FXint, FXint) {}
void cDCNativePrinter::drawFocusRectangle(FXint, FXint, FXint, FXint) {}
void cDCNativePrinter::drawArea(const FXDrawable*, FXint, FXint, FXint, FXint, FXint, FXint, FXint, FXint) {}
// Only the drawText taking a pointer and a length reaches the paper; this string overload draws
// nothing.
void cDCNativePrinter::drawText(FXint, FXint, const FXString&) {}
void cDCNativePrinter::drawImageText(FXint, FXint, const FXString&) {}
void cDCNativePrinter::setClipRegion(const FXRegion&) {}
void cDCNativePrinter::clipChildren(FXbool) {}
FXColor cDCNativePrinter::readPixel(FXint, FXint) { return 0; }

void cDCNativePrinter::drawArea(const FXDrawable* source, FXint sx, FXint sy, FXint swidth, FXint sheight, FXint dx,
                                FXint dy) {
  // Only the destination point is mapped; the source rectangle keeps its size in pixels.
  if (inner) inner->drawArea(source, sx, sy, swidth, sheight, mx(dx), my(dy));
}

// Pictures keep their own pixel size.
void cDCNativePrinter::drawImage(const FXImage* image, FXint dx, FXint dy) {
  if (inner) inner->drawImage(image, mx(dx), my(dy));
}

void cDCNativePrinter::drawBitmap(const FXBitmap* bitmap, FXint dx, FXint dy) {
  if (inner) inner->drawBitmap(bitmap, mx(dx), my(dy));
}

void cDCNativePrinter::drawIcon(const FXIcon* icon, FXint dx, FXint dy) {
  if (inner) inner->drawIcon(icon, mx(dx), my(dy));
}

void cDCNativePrinter::drawIconShaded(const FXIcon* icon, FXint dx, FXint dy) {
  if (inner) inner->drawIconShaded(icon, mx(dx), my(dy));
}

void cDCNativePrinter::drawIconSunken(const FXIcon* icon, FXint dx, FXint dy) {
  if (inner) inner->drawIconSunken(icon, mx(dx), my(dy));
}

// PostScript text takes its size from the font, in points: no rescaling.
void cDCNativePrinter::drawText(FXint x, FXint y, const FXchar* string, FXuint length) {
  // narrowing is 1 except while drawTextWithin squeezes one string.
  if (inner) inner->drawText(mx(x), my(y), string, length, narrowing);
}

void cDCNativePrinter::drawTextWithin(FXint x, FXint y, const FXchar* string, FXuint length, double width) {
  // Measured in the base font member, in the caller's units.
  const double printed = printedWidth(font, string, length);
  // A string of 120 units in a width of 100 prints at 100 / 120 of its width; an unknown width
  // (-1) never narrows.
  if (printed > width && width > 0) narrowing = width / printed;
  drawText(x, y, string, length);
  // Reset so that later text prints at its full width.
  narrowing = 1;
}

double cDCNativePrinter::printedWidth(FXFont* f, const FXchar* text, FXuint length) const {
  // Points divided by the scale give the caller's units: 30 points at 0.24 are 125 units. -1 when
  // the scale is not positive or the width is not known.
  const double points = scaleX > 0 ? cDCPrint::textWidth(f, text, length) : -1;
  return points < 0 ? -1 : points / scaleX;
}

void cDCNativePrinter::drawImageText(FXint x, FXint y, const FXchar* string, FXuint length) {
  if (inner) inner->drawImageText(mx(x), my(y), string, length);
}

void cDCNativePrinter::setForeground(FXColor clr) {
  fg = clr;
  // The base member keeps the colour asked for; only the inner context gets the grey on a
  // monochrome job.
  if (inner) inner->setForeground(monochrome ? greyOf(clr) : clr);
}

void cDCNativePrinter::setBackground(FXColor clr) {
  bg = clr;
  // Backgrounds pass unchanged, even on a monochrome job.
  if (inner) inner->setBackground(clr);
}

void cDCNativePrinter::setDashes(FXuint dashoffset, const FXchar* dashlist, FXuint n) {
  // The base copy holds at most as many dashes as dashpat has room for; the inner context gets the
  // whole list.
  dashlen = n < sizeof(dashpat) ? n : sizeof(dashpat);
  for (FXuint i = 0; i < dashlen; i++) dashpat[i] = dashlist[i];
  dashoff = dashoffset;
  if (inner) inner->setDashes(dashoffset, dashlist, n);
}

void cDCNativePrinter::setLineWidth(FXuint linewidth) {
  width = linewidth;
  // Scaled by the horizontal scale: a width of 3 at 0.24 becomes lround(0.72) = 1.
  if (inner) inner->setLineWidth(nearest(linewidth * scaleX));
}

void cDCNativePrinter::setLineCap(FXCapStyle capstyle) {
  cap = capstyle;
  if (inner) inner->setLineCap(capstyle);
}

void cDCNativePrinter::setLineJoin(FXJoinStyle joinstyle) {
  join = joinstyle;
  if (inner) inner->setLineJoin(joinstyle);
}

void cDCNativePrinter::setLineStyle(FXLineStyle linestyle) {
  style = linestyle;
  if (inner) inner->setLineStyle(linestyle);
}

void cDCNativePrinter::setFillStyle(FXFillStyle fillstyle) {
  fill = fillstyle;
  if (inner) inner->setFillStyle(fillstyle);
}

void cDCNativePrinter::setFillRule(FXFillRule fillrule) {
  rule = fillrule;
  if (inner) inner->setFillRule(fillrule);
}

void cDCNativePrinter::setFunction(FXFunction func) {
  rop = func;
  if (inner) inner->setFunction(func);
}

void cDCNativePrinter::setTile(FXImage* image, FXint dx, FXint dy) {
  tile = image;
  if (inner) inner->setTile(image, dx, dy);
}

void cDCNativePrinter::setStipple(FXBitmap* bitmap, FXint dx, FXint dy) {
  stipple = bitmap;
  if (inner) inner->setStipple(bitmap, dx, dy);
}

void cDCNativePrinter::setStipple(FXStipplePattern pat, FXint dx, FXint dy) {
  pattern = pat;
  if (inner) inner->setStipple(pat, dx, dy);
}

// The base members keep the caller's coordinates: getClipRectangle is not
// virtual and widgets read it back.
void cDCNativePrinter::setClipRectangle(FXint x, FXint y, FXint w, FXint h) {
  clip = FXRectangle(x, y, w, h);
  if (!inner) return;
  const Box r = mr(x, y, w, h);
  inner->setClipRectangle(r.x, r.y, r.w, r.h);
}

void cDCNativePrinter::setClipRectangle(const FXRectangle& rectangle) {
  setClipRectangle(rectangle.x, rectangle.y, rectangle.w, rectangle.h);
}

void cDCNativePrinter::clearClipRectangle() {
  // The base's rectangle for no clipping, in the caller's coordinates like every clip kept here.
  clip = FXRectangle(0, 0, 32767, 32767);
  if (inner) inner->clearClipRectangle();
}

void cDCNativePrinter::setClipMask(FXBitmap* bitmap, FXint dx, FXint dy) {
  mask = bitmap;
  if (inner) inner->setClipMask(bitmap, dx, dy);
}

void cDCNativePrinter::clearClipMask() {
  mask = nullptr;
  if (inner) inner->clearClipMask();
}

void cDCNativePrinter::setFont(FXFont* fnt) {
  font = fnt;
  if (inner) inner->setFont(fnt);
}
