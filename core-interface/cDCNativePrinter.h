#pragma once
// Device context of a print job. Widgets draw into it in report units as on
// the screen; it adds the widget's place on the page (originX, originY),
// scales to the device and hands everything to a PostScript context. A job
// goes to a PostScript file, or to a printer: then the PostScript is written
// to a private temporary file and handed to the print system at the end; a
// file job is written beside its file and takes the file's place at the end.
#include <fx.h>

#include "cDCPrint.h"

class cDCNativePrinter : public FXDC {
public:
  explicit cDCNativePrinter(FXApp* app);
  // A job not ended is abandoned: its file is closed, a printer job's
  // temporary file removed, nothing printed.
  virtual ~cDCNativePrinter();

  virtual void drawPoint(FXint x, FXint y);
  virtual void drawPoints(const FXPoint* points, FXuint npoints);
  virtual void drawPointsRel(const FXPoint* points, FXuint npoints);
  virtual void drawLine(FXint x1, FXint y1, FXint x2, FXint y2);
  virtual void drawLines(const FXPoint* points, FXuint npoints);
  virtual void drawLinesRel(const FXPoint* points, FXuint npoints);
  virtual void drawLineSegments(const FXSegment* segments, FXuint nsegments);
  virtual void drawRectangle(FXint x, FXint y, FXint w, FXint h);
  virtual void drawRectangles(const FXRectangle* rectangles, FXuint nrectangles);
  virtual void drawRoundRectangle(FXint x, FXint y, FXint w, FXint h, FXint ew, FXint eh);
  virtual void drawArc(FXint x, FXint y, FXint w, FXint h, FXint ang1, FXint ang2);
  virtual void drawArcs(const FXArc* arcs, FXuint narcs);
  virtual void drawEllipse(FXint x, FXint y, FXint w, FXint h);
  virtual void fillRectangle(FXint x, FXint y, FXint w, FXint h);
  virtual void fillRectangles(const FXRectangle* rectangles, FXuint nrectangles);
  virtual void fillRoundRectangle(FXint x, FXint y, FXint w, FXint h, FXint ew, FXint eh);
  virtual void fillChord(FXint x, FXint y, FXint w, FXint h, FXint ang1, FXint ang2);
  virtual void fillChords(const FXArc* chords, FXuint nchords);
  virtual void fillArc(FXint x, FXint y, FXint w, FXint h, FXint ang1, FXint ang2);
  virtual void fillArcs(const FXArc* arcs, FXuint narcs);
  virtual void fillEllipse(FXint x, FXint y, FXint w, FXint h);
  virtual void fillPolygon(const FXPoint* points, FXuint npoints);
  virtual void fillConcavePolygon(const FXPoint* points, FXuint npoints);
  virtual void fillComplexPolygon(const FXPoint* points, FXuint npoints);
  virtual void fillPolygonRel(const FXPoint* points, FXuint npoints);
  virtual void fillConcavePolygonRel(const FXPoint* points, FXuint npoints);
  virtual void fillComplexPolygonRel(const FXPoint* points, FXuint npoints);
  virtual void drawHashBox(FXint x, FXint y, FXint w, FXint h, FXint b = 1);
  virtual void drawFocusRectangle(FXint x, FXint y, FXint w, FXint h);
  virtual void drawArea(const FXDrawable* source, FXint sx, FXint sy, FXint sw, FXint sh, FXint dx, FXint dy);
  virtual void drawArea(const FXDrawable* source, FXint sx, FXint sy, FXint sw, FXint sh, FXint dx, FXint dy,
                        FXint dw, FXint dh);
  virtual void drawImage(const FXImage* image, FXint dx, FXint dy);
  virtual void drawBitmap(const FXBitmap* bitmap, FXint dx, FXint dy);
  virtual void drawIcon(const FXIcon* icon, FXint dx, FXint dy);
  virtual void drawIconShaded(const FXIcon* icon, FXint dx, FXint dy);
  virtual void drawIconSunken(const FXIcon* icon, FXint dx, FXint dy);
  virtual void drawText(FXint x, FXint y, const FXString& string);
  virtual void drawText(FXint x, FXint y, const FXchar* string, FXuint length);
  virtual void drawImageText(FXint x, FXint y, const FXString& string);
  virtual void drawImageText(FXint x, FXint y, const FXchar* string, FXuint length);
  virtual FXColor readPixel(FXint x, FXint y);
  virtual void setForeground(FXColor clr);
  virtual void setBackground(FXColor clr);
  virtual void setDashes(FXuint dashoffset, const FXchar* dashlist, FXuint n);
  virtual void setLineWidth(FXuint linewidth = 0);
  virtual void setLineCap(FXCapStyle capstyle = CAP_BUTT);
  virtual void setLineJoin(FXJoinStyle joinstyle = JOIN_MITER);
  virtual void setLineStyle(FXLineStyle linestyle = LINE_SOLID);
  virtual void setFillStyle(FXFillStyle fillstyle = FILL_SOLID);
  virtual void setFillRule(FXFillRule fillrule = RULE_EVEN_ODD);
  virtual void setFunction(FXFunction func = BLT_SRC);
  virtual void setTile(FXImage* tile, FXint dx = 0, FXint dy = 0);
  virtual void setStipple(FXBitmap* stipple, FXint dx = 0, FXint dy = 0);
  virtual void setStipple(FXStipplePattern stipple, FXint dx = 0, FXint dy = 0);
  virtual void setClipRegion(const FXRegion& region);
  virtual void setClipRectangle(FXint x, FXint y, FXint w, FXint h);
  virtual void setClipRectangle(const FXRectangle& rectangle);
  virtual void clearClipRectangle();
  virtual void setClipMask(FXBitmap* mask, FXint dx = 0, FXint dy = 0);
  virtual void clearClipMask();
  virtual void setFont(FXFont* fnt);
  virtual void clipChildren(FXbool yes);

  // The job: true when it has started.
  virtual bool beginPrint(FXPrinter& job);
  // True when the job was completed: the file written, or a printer job
  // written and accepted by the print system.
  virtual bool endPrint();
  // False when the job has ended (a failed write): print nothing more.
  virtual bool beginPage(FXuint page = 1);
  virtual bool endPage();
  virtual FXFont* getFont();

  // The width in report units of a text printed in `font`, measured in the
  // font it is printed in (narrower than the screen's) and not rounded: a
  // text drawn in pieces adds them up before it rounds. Below 0 when the
  // printed font's widths are not known.
  double printedWidth(FXFont* font, const FXchar* text, FXuint length) const;

  // Draws a text as drawText does, narrowed across where its font prints it
  // wider than `width` report units, so that it takes no more than that.
  void drawTextWithin(FXint x, FXint y, const FXchar* string, FXuint length, double width);

  // A report's page is this many units across and down on any paper, which
  // printing scales to the sheet; the screen shows a unit as a pixel.
  static constexpr double pageUnitsAcross = 770, pageUnitsDown = 1050;
  // The most units a printed point takes: on A4, the narrowest paper.
  static constexpr double unitsPerPoint = pageUnitsAcross / 595.27559;

  // Report units per inch across and down.
  void setHorzUnitsInch(float units);
  void setVertUnitsInch(float units);

  // Why the last job failed: a file or the spool could not be written, the
  // print system offers no printer at all, it does not answer, or it refused
  // the job.
  enum Failure { NO_FAILURE, WRITE_FAILED, NO_PRINTER, REFUSED, NO_PRINT_SYSTEM };
  Failure failure() const { return failed; }
  // The reason in words: for a refused job the print system's own.
  const FXString& lastError() const { return error; }

  bool color = false;
  bool toFile = false;
  bool monochrome = false;
  double scaleX = 1.0;
  double scaleY = 1.0;
  int originX = 0;
  int originY = 0;
  int dpiX = 72;
  int dpiY = 72;

  // The grey a colour prints as on a black-and-white job.
  static FXColor greyOf(FXColor c);

private:
  cDCNativePrinter(const cDCNativePrinter&);
  cDCNativePrinter& operator=(const cDCNativePrinter&);

  FXint mx(FXint x) const;
  FXint my(FXint y) const;
  FXint sw(FXint w) const;
  FXint sh(FXint h) const;
  // A rectangle mapped by its edges (whole numbers: FXRectangle is short).
  struct Box {
    FXint x, y, w, h;
    operator FXRectangle() const { return FXRectangle(x, y, w, h); }
  };
  Box mr(FXint x, FXint y, FXint w, FXint h) const;
  // Draws points mapped to the printer, each a position or, relative, the
  // first a position and the others offsets.
  void drawMapped(const FXPoint* points, FXuint npoints, bool relative, void (FXDC::*draw)(const FXPoint*, FXuint));
  // Releases the PostScript context and a printer job's temporary file.
  void release();
  void fail(Failure why, const FXString& text);

  cDCPrint* inner = nullptr;
  FXString tempFile;  // the PostScript written so far, until it is handed on
  FXString target;    // file job: the file it then replaces
  int tempFd = -1;
  FXString printerName;
  FXString media;
  FXString error;
  Failure failed = NO_FAILURE;
  double narrowing = 1;  // of the text drawn now, across (drawTextWithin)
};
