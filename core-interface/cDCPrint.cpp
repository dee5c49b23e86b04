#include "cDCPrint.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include "kvStandIn.h"
#include "kvUnicode.h"

namespace {

FILE* fileOf(void* p) { return static_cast<FILE*>(p); }

// One channel as a PostScript colour component.
double channel(FXuint v) { return v / 255.0; }

// Glyph names of the Latin-1 encoding the printed fonts are re-encoded with,
// from 32 on: PostScript's ISOLatin1Encoding with the ASCII characters it
// prints as others put back (see latin1Fixes).
const char* const latin1Names[224] = {
    "space", "exclam", "quotedbl", "numbersign", "dollar", "percent", "ampersand", "quotesingle", "parenleft",
    "parenright", "asterisk", "plus", "comma", "hyphen", "period", "slash", "zero", "one", "two", "three", "four",
    "five", "six", "seven", "eight", "nine", "colon", "semicolon", "less", "equal", "greater", "question", "at", "A",
    "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X",
    "Y", "Z", "bracketleft", "backslash", "bracketright", "asciicircum", "underscore", "grave", "a", "b", "c",
    "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o", "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z",
    "braceleft", "bar", "braceright", "asciitilde", nullptr,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr, nullptr,
    "dotlessi", "grave", "acute", "circumflex", "tilde", "macron", "breve", "dotaccent", "dieresis", nullptr, "ring",
    "cedilla", nullptr, "hungarumlaut", "ogonek", "caron",
    "space", "exclamdown", "cent", "sterling", "currency", "yen", "brokenbar", "section", "dieresis", "copyright",
    "ordfeminine", "guillemotleft", "logicalnot", "hyphen", "registered", "macron", "degree", "plusminus",
    "twosuperior", "threesuperior", "acute", "mu", "paragraph", "periodcentered", "cedilla", "onesuperior",
    "ordmasculine", "guillemotright", "onequarter", "onehalf", "threequarters", "questiondown", "Agrave", "Aacute",
    "Acircumflex", "Atilde", "Adieresis", "Aring", "AE", "Ccedilla", "Egrave", "Eacute", "Ecircumflex", "Edieresis",
    "Igrave", "Iacute", "Icircumflex", "Idieresis", "Eth", "Ntilde", "Ograve", "Oacute", "Ocircumflex", "Otilde",
    "Odieresis", "multiply", "Oslash", "Ugrave", "Uacute", "Ucircumflex", "Udieresis", "Yacute", "Thorn",
    "germandbls", "agrave", "aacute", "acircumflex", "atilde", "adieresis", "aring", "ae", "ccedilla", "egrave",
    "eacute", "ecircumflex", "edieresis", "igrave", "iacute", "icircumflex", "idieresis", "eth", "ntilde", "ograve",
    "oacute", "ocircumflex", "otilde", "odieresis", "divide", "oslash", "ugrave", "uacute", "ucircumflex",
    "udieresis", "yacute", "thorn", "ydieresis"};

// ISOLatin1Encoding prints the hyphen-minus (45) as a minus sign, the
// apostrophe (39) and the grave accent (96) as curly quotes: the codes get the
// glyphs of the characters typed.
const char* const latin1Fixes = "dup 39 /quotesingle put dup 45 /hyphen put dup 96 /grave put";

// The URW fonts Ghostscript prints the standard fonts with (metric
// compatible with a printer's own), by the names postScriptFont gives.
const char* fontFile(const std::string& font) {
  static const std::map<std::string, const char*> files = {
      {"Helvetica", "NimbusSans-Regular"},           {"Helvetica-Bold", "NimbusSans-Bold"},
      {"Helvetica-Oblique", "NimbusSans-Italic"},    {"Helvetica-Italic", "NimbusSans-Italic"},
      {"Helvetica-BoldOblique", "NimbusSans-BoldItalic"}, {"Helvetica-BoldItalic", "NimbusSans-BoldItalic"},
      {"Times-Roman", "NimbusRoman-Regular"},        {"Times-Bold", "NimbusRoman-Bold"},
      {"Times-Italic", "NimbusRoman-Italic"},        {"Times-Oblique", "NimbusRoman-Italic"},
      {"Times-BoldItalic", "NimbusRoman-BoldItalic"}, {"Times-BoldOblique", "NimbusRoman-BoldItalic"},
      {"Courier", "NimbusMonoPS-Regular"},           {"Courier-Bold", "NimbusMonoPS-Bold"},
      {"Courier-Oblique", "NimbusMonoPS-Italic"},    {"Courier-Italic", "NimbusMonoPS-Italic"},
      {"Courier-BoldOblique", "NimbusMonoPS-BoldItalic"}, {"Courier-BoldItalic", "NimbusMonoPS-BoldItalic"}};
  auto it = files.find(font);
  return it == files.end() ? nullptr : it->second;
}

// Draws the box a character no font carries prints as (kvBoxWidth wide, an
// outline from the baseline to about the capitals' height) and moves past
// it; also for a glyph the printer's own font lacks.
const char* const glyphProcs =
    "/noGlyph { gsave currentpoint translate currentfont /FontMatrix get concat newpath [] 0 setdash\n"
    "50 setlinewidth 80 25 %d 650 rectstroke grestore %d 0 currentfont /FontMatrix get dtransform rmoveto } def\n"
    "/showPieces { { dup type /arraytype eq { showPieces } { dup type /stringtype eq { show }\n"
    "{ dup type /nametype eq { currentfont dup /CharStrings known { /CharStrings get 1 index known }\n"
    "{ pop false } ifelse } { false } ifelse { glyphshow } { pop noGlyph } ifelse } ifelse } ifelse } forall } def\n"
    "/drawGlyphs { gsave findfont exch scalefont setfont moveto showPieces grestore } def\n";

// A printed font's glyphs as the font file has them: widths in thousandths
// of the size, names by character (FreeType reads the characters from the
// glyph names).
struct PrintedGlyphs {
  FT_Face face = nullptr;
  std::vector<int> latin1;  // widths of the codes of the Latin-1 encoding
  struct Glyph {
    std::string name;  // empty: the font has none
    int width = 0;
  };
  std::map<FXuint, Glyph> beyond;  // characters past Latin-1, as looked up

  int widthOf(FT_UInt index) const {
    FT_Fixed advance = 0;
    if (index == 0 || FT_Get_Advance(face, index, FT_LOAD_NO_SCALE, &advance) != 0) return 0;
    return static_cast<int>(advance * 1000 / face->units_per_EM);
  }

  const Glyph& glyph(FXuint c) {
    auto found = beyond.find(c);
    if (found != beyond.end()) return found->second;
    Glyph& g = beyond[c];
    const FT_UInt index = FT_Get_Char_Index(face, c);
    char name[64] = "";
    if (index == 0 || FT_Get_Glyph_Name(face, index, name, sizeof name) != 0) return g;
    // Written into the PostScript as a name: letters, digits, '.' and '_' only.
    for (const char* n = name; *n; n++)
      if (!isalnum(static_cast<unsigned char>(*n)) && *n != '.' && *n != '_') return g;
    g.name = name;
    g.width = widthOf(index);
    return g;
  }
};

std::mutex glyphsLock;

// The glyphs of a printed font, read once; null when its file is missing.
// Call with glyphsLock held.
PrintedGlyphs* printedGlyphs(const std::string& font) {
  static FT_Library library = nullptr;
  static std::map<std::string, PrintedGlyphs> known;
  auto found = known.find(font);
  if (found != known.end()) return found->second.face ? &found->second : nullptr;
  PrintedGlyphs& g = known[font];
  const char* file = fontFile(font);
  if (!file || (!library && FT_Init_FreeType(&library) != 0)) return nullptr;
  const std::string path = std::string("/usr/share/fonts/type1/urw-base35/") + file + ".t1";
  if (FT_New_Face(library, path.c_str(), 0, &g.face) != 0) {
    g.face = nullptr;
    return nullptr;
  }
  if (FT_Select_Charmap(g.face, FT_ENCODING_UNICODE) != 0 || !FT_HAS_GLYPH_NAMES(g.face)) {
    FT_Done_Face(g.face);
    g.face = nullptr;
    return nullptr;
  }
  g.latin1.assign(256, 0);
  for (int c = 32; c < 256; c++)
    if (const char* name = latin1Names[c - 32])
      g.latin1[c] = g.widthOf(FT_Get_Name_Index(g.face, const_cast<FT_String*>(name)));
  return &g;
}

// A printer holds strings of 65,535 bytes at most: a longer run of Latin-1
// goes on in another.
const size_t longestString = 65535;

// A text as it prints in a font: runs of Latin-1 codes shown as strings,
// glyphs past Latin-1 by name, and the box for a character the font lacks.
struct PrintedText {
  struct Piece {
    std::string codes;  // Latin-1 codes; empty: a glyph
    std::string glyph;  // its name; empty too: the box
  };
  std::vector<Piece> pieces;
  long width = 0;         // thousandths of the size
  bool measured = false;  // the font's widths are known

  static bool latin1(FXuint c) { return (c >= 0x20 && c < 0x7F) || (c >= 0xA0 && c <= 0xFF); }

  // Adds one character as it prints; false, adding nothing, when the font
  // lacks it.
  bool add(PrintedGlyphs* glyphs, FXuint c) {
    if (latin1(c)) {
      if (pieces.empty() || pieces.back().codes.empty() || pieces.back().codes.size() == longestString)
        pieces.emplace_back();
      pieces.back().codes += static_cast<char>(c);
      if (glyphs) width += glyphs->latin1[c];
      return true;
    }
    const PrintedGlyphs::Glyph* g = glyphs ? &glyphs->glyph(c) : nullptr;
    if (!g || g->name.empty()) return false;
    pieces.push_back(Piece{std::string(), g->name});
    width += g->width;
    return true;
  }
};

PrintedText printedText(const std::string& font, const FXchar* text, FXuint length) {
  PrintedText out;
  // Letters with separate accents print as the one letter they make.
  const std::string composed = kvComposed(text, length);
  const unsigned char* s = reinterpret_cast<const unsigned char*>(composed.data());
  const FXuint n = static_cast<FXuint>(composed.size());
  std::lock_guard<std::mutex> hold(glyphsLock);
  PrintedGlyphs* glyphs = printedGlyphs(font);
  out.measured = glyphs != nullptr;
  auto has = [&](FXuint c) { return PrintedText::latin1(c) || (glyphs && !glyphs->glyph(c).name.empty()); };
  for (FXuint i = 0; i < n;) {
    const FXuint c = kvNextChar(s, n, i);
    if (out.add(glyphs, c)) continue;
    const sStandIn standIn = kvStandIn(c, has);
    if (standIn.kind == sStandIn::TEXT) {
      const unsigned char* t = reinterpret_cast<const unsigned char*>(standIn.text.data());
      const FXuint m = static_cast<FXuint>(standIn.text.size());
      for (FXuint j = 0; j < m;) out.add(glyphs, kvNextChar(t, m, j));
    } else if (standIn.kind == sStandIn::BOX) {
      out.pieces.emplace_back();
      out.width += kvBoxWidth;
    }
  }
  return out;
}

// An operand of drawText written as a spooler reads a file (DSC): in lines
// of 255 characters at most with the place, size, font and operator after
// it, none of them starting with '%' (read as a comment, "%%Page:" among
// them, even inside a string).
struct Operand {
  static const size_t lineRoom = 128;
  FXString text;
  size_t column = 0;  // characters on the last line

  void put(const FXString& s) {
    text += s;
    column += s.length();
  }
  void put(FXchar c) {
    text += c;
    column++;
  }
  // Between two elements of an array: a blank, or a line break once the line is long.
  void separate() {
    if (column < lineRoom) {
      put(' ');
    } else {
      text += '\n';
      column = 0;
    }
  }
  // A run of printable Latin-1 codes as a string: backslash and parentheses
  // escaped, codes outside ASCII in octal, a long one in lines ended by a
  // backslash (which the string leaves out).
  void string(const std::string& codes) {
    put('(');
    for (const char code : codes) {
      if (column >= lineRoom) {
        text += "\\\n";
        column = 0;
      }
      const FXuint c = static_cast<unsigned char>(code);
      if (c == '\\' || c == '(' || c == ')') {
        put('\\');
        put(static_cast<FXchar>(c));
      } else if (c >= 0x7F || (c == '%' && column == 0)) {
        put(FXStringFormat("\\%03o", c));
      } else {
        put(static_cast<FXchar>(c));
      }
    }
    put(')');
  }
  void piece(const PrintedText::Piece& p) {
    if (!p.codes.empty())
      string(p.codes);
    else if (!p.glyph.empty())
      put(FXString("/") + p.glyph.c_str());
    else
      put("null");
  }
};

// A printer holds 500 operands at most, and each element of an array is one
// until the array is made: more pieces than fit in one array go in arrays of
// arrays.
const size_t piecesPerArray = 100;

void piecesArray(Operand& out, const std::vector<PrintedText::Piece>& pieces, size_t begin, size_t end) {
  size_t step = 1;
  while ((end - begin + step - 1) / step > piecesPerArray) step *= piecesPerArray;
  out.put('[');
  for (size_t i = begin; i < end; i += step) {
    if (i > begin) out.separate();
    if (step == 1)
      out.piece(pieces[i]);
    else
      piecesArray(out, pieces, i, std::min(end, i + step));
  }
  out.put(']');
}

}  // namespace

cDCPrint::cDCPrint(FXApp* app) : FXDCPrint(app) {}

cDCPrint::~cDCPrint() {
  // Abandoned: close what was begun; the toolkit's destructor does not.
  if (open && psout) fclose(fileOf(psout));
  psout = nullptr;
}

FXbool cDCPrint::beginPrint(FXPrinter& job) {
  // Always the toolkit's file branch: its printer branch runs a shell command.
  FXPrinter frame = job;
  // Without a range the toolkit counts the pages at the end ("(atend)"): the
  // caller's order, copies and skipped pages decide how many are written.
  frame.flags = (job.flags | PRINT_DEST_FILE) & ~(PRINT_LANDSCAPE | PRINT_PAGES_RANGE | PRINT_NOBOUNDS);
  // The bounding box is the whole paper (in whole points, enclosing its
  // fractions): drawing is placed by the caller.
  frame.leftmargin = frame.rightmargin = frame.topmargin = frame.bottommargin = 0;
  frame.mediawidth = std::ceil(job.mediawidth);
  frame.mediaheight = std::ceil(job.mediaheight);
  // Copies are printed one by one by the caller; a count in the file would
  // multiply with them.
  frame.numcopies = 1;
  if (!FXDCPrint::beginPrint(frame)) {
    psout = nullptr;
    return FALSE;
  }
  open = true;
  onPage = false;
  pagesWritten = 0;
  writeFailed = false;
  // Whole points, so that fills meet the device's pixel rows exactly at 72 dpi.
  top = std::floor(job.mediaheight - job.topmargin + 0.5);
  return TRUE;
}

bool cDCPrint::failed() const { return writeFailed || (open && psout && ferror(fileOf(psout))); }

// The toolkit's trailer counts no pages, and its ending closes the file
// without looking at errors: both are done here.
FXbool cDCPrint::endPrint() {
  if (!open) return FALSE;
  if (onPage) endPage();
  outf("%%%%Trailer\n%%%%Pages: %d\n%%%%EOF\n", pagesWritten);
  FILE* f = fileOf(psout);
  if (fflush(f) != 0 || ferror(f)) writeFailed = true;
  if (fclose(f) != 0) writeFailed = true;
  open = false;
  psout = nullptr;
  return !writeFailed;
}

// Each page stands alone, as a spooler that takes pages out of order, picks
// a range or prints one page expects: numbered in the order written, its
// state set again, and whatever it defines undone at its end, so that no page
// leans on another.
FXbool cDCPrint::beginPage(FXuint page) {
  if (!open) return FALSE;
  if (onPage) endPage();
  outf("%%%%Page: %u %d\n%%%%BeginPageSetup\n/pageState save def\n%%%%EndPageSetup\n", page, ++pagesWritten);
  onPage = true;
  pageFonts.clear();
  pageGlyphProcs = false;
  clipOpen = false;
  emitState();
  // A clip the context holds from the page before holds here too.
  if (clip.x != 0 || clip.y != 0 || clip.w != 32767 || clip.h != 32767)
    setClipRectangle(clip.x, clip.y, clip.w, clip.h);
  return !failed();
}

FXbool cDCPrint::endPage() {
  if (!open || !onPage) return FALSE;
  closeClip();
  outf("pageState restore\nshowpage\n%%%%PageTrailer\n");
  onPage = false;
  return !failed();
}

void cDCPrint::emitColor(FXColor c) {
  outf("%g %g %g setrgbcolor\n", channel(FXREDVAL(c)), channel(FXGREENVAL(c)), channel(FXBLUEVAL(c)));
}

void cDCPrint::emitState() {
  if (!onPage) return;
  emitColor(fg);
  outf("%u setlinewidth\n", width < 1 ? 1u : width);
  outf("%d setlinecap\n", cap == CAP_ROUND ? 1 : cap == CAP_PROJECTING ? 2 : 0);
  outf("%d setlinejoin\n", join == JOIN_ROUND ? 1 : join == JOIN_BEVEL ? 2 : 0);
  if (style != LINE_SOLID && dashlen > 0) {
    outf("[");
    for (FXuint i = 0; i < dashlen; i++) outf("%d ", (int)(unsigned char)dashpat[i]);
    outf("] %u setdash\n", dashoff);
  } else {
    outf("[] 0 setdash\n");
  }
}

void cDCPrint::closeClip() {
  if (!clipOpen) return;
  outf("grestore\n");
  clipOpen = false;
  emitState();
}

double cDCPrint::strokeOffset() const { return (width <= 1 || (width & 1)) ? 0.5 : 0.0; }

void cDCPrint::drawPoint(FXint x, FXint y) { fillRectangle(x, y, 1, 1); }

void cDCPrint::drawPoints(const FXPoint* points, FXuint npoints) {
  for (FXuint i = 0; i < npoints; i++) fillRectangle(points[i].x, points[i].y, 1, 1);
}

void cDCPrint::drawPointsRel(const FXPoint* points, FXuint npoints) {
  FXint x = 0, y = 0;
  for (FXuint i = 0; i < npoints; i++) {
    x += points[i].x;
    y += points[i].y;
    fillRectangle(x, y, 1, 1);
  }
}

void cDCPrint::drawLine(FXint x1, FXint y1, FXint x2, FXint y2) {
  if (!onPage) return;
  const double o = strokeOffset();
  outf("newpath %g %g moveto %g %g lineto stroke\n", x1 + o, Y(y1 + o), x2 + o, Y(y2 + o));
}

void cDCPrint::pathOf(const FXPoint* points, FXuint npoints, bool relative, double off) {
  FXint x = 0, y = 0;
  outf("newpath");
  for (FXuint i = 0; i < npoints; i++) {
    if (relative && i > 0) {
      x += points[i].x;
      y += points[i].y;
    } else {
      x = points[i].x;
      y = points[i].y;
    }
    outf(" %g %g %s", x + off, Y(y + off), i == 0 ? "moveto" : "lineto");
    if (i % 8 == 7) outf("\n");
  }
}

void cDCPrint::drawLines(const FXPoint* points, FXuint npoints) {
  if (!onPage || npoints < 2) return;
  pathOf(points, npoints, false, strokeOffset());
  outf(" stroke\n");
}

void cDCPrint::drawLinesRel(const FXPoint* points, FXuint npoints) {
  if (!onPage || npoints < 2) return;
  pathOf(points, npoints, true, strokeOffset());
  outf(" stroke\n");
}

void cDCPrint::drawLineSegments(const FXSegment* segments, FXuint nsegments) {
  for (FXuint i = 0; i < nsegments; i++) drawLine(segments[i].x1, segments[i].y1, segments[i].x2, segments[i].y2);
}

void cDCPrint::drawRectangle(FXint x, FXint y, FXint w, FXint h) {
  if (!onPage || w < 0 || h < 0) return;
  const double o = strokeOffset();
  outf("%g %g %d %d rectstroke\n", x + o, Y(y + h + o), w, h);
}

void cDCPrint::drawRectangles(const FXRectangle* rectangles, FXuint nrectangles) {
  for (FXuint i = 0; i < nrectangles; i++) drawRectangle(rectangles[i].x, rectangles[i].y, rectangles[i].w, rectangles[i].h);
}

// Never passed on by the printer context.
void cDCPrint::drawRoundRectangle(FXint, FXint, FXint, FXint, FXint, FXint) {}
void cDCPrint::fillRoundRectangle(FXint, FXint, FXint, FXint, FXint, FXint) {}
void cDCPrint::fillChord(FXint, FXint, FXint, FXint, FXint, FXint) {}
void cDCPrint::fillChords(const FXArc*, FXuint) {}

void cDCPrint::arcPath(FXint x, FXint y, FXint w, FXint h, FXint ang1, FXint ang2, bool pie) {
  // Angles in 64ths of a degree, counter-clockwise as seen: the same turn in
  // PostScript once y points up.
  const double a1 = ang1 / 64.0, a2 = (ang1 + ang2) / 64.0;
  const double o = pie ? 0.0 : strokeOffset();
  outf("newpath matrix currentmatrix %g %g translate %g %g scale ", x + w / 2.0 + o, Y(y + h / 2.0 + o),
       w > 0 ? w / 2.0 : 0.01, h > 0 ? h / 2.0 : 0.01);
  if (pie) outf("0 0 moveto ");
  outf("0 0 1 %g %g %s ", a1, a2, ang2 >= 0 ? "arc" : "arcn");
  if (pie) outf("closepath ");
  outf("setmatrix %s\n", pie ? "fill" : "stroke");
}

void cDCPrint::drawArc(FXint x, FXint y, FXint w, FXint h, FXint ang1, FXint ang2) {
  if (!onPage) return;
  arcPath(x, y, w, h, ang1, ang2, false);
}

void cDCPrint::drawArcs(const FXArc* arcs, FXuint narcs) {
  for (FXuint i = 0; i < narcs; i++) drawArc(arcs[i].x, arcs[i].y, arcs[i].w, arcs[i].h, arcs[i].a, arcs[i].b);
}

void cDCPrint::drawEllipse(FXint x, FXint y, FXint w, FXint h) { drawArc(x, y, w, h, 0, 360 * 64); }

void cDCPrint::fillArc(FXint x, FXint y, FXint w, FXint h, FXint ang1, FXint ang2) {
  if (!onPage) return;
  arcPath(x, y, w, h, ang1, ang2, true);
}

void cDCPrint::fillArcs(const FXArc* arcs, FXuint narcs) {
  for (FXuint i = 0; i < narcs; i++) fillArc(arcs[i].x, arcs[i].y, arcs[i].w, arcs[i].h, arcs[i].a, arcs[i].b);
}

void cDCPrint::fillEllipse(FXint x, FXint y, FXint w, FXint h) { fillArc(x, y, w, h, 0, 360 * 64); }

void cDCPrint::fillRectangle(FXint x, FXint y, FXint w, FXint h) {
  // Exactly the w by h pixels from (x, y), as on the screen.
  if (!onPage || w <= 0 || h <= 0) return;
  outf("%d %g %d %d rectfill\n", x, Y(y + h), w, h);
}

void cDCPrint::fillRectangles(const FXRectangle* rectangles, FXuint nrectangles) {
  for (FXuint i = 0; i < nrectangles; i++) fillRectangle(rectangles[i].x, rectangles[i].y, rectangles[i].w, rectangles[i].h);
}

void cDCPrint::fillPath(const FXPoint* points, FXuint npoints, bool relative, bool byRule) {
  if (!onPage || npoints < 3) return;
  pathOf(points, npoints, relative, 0);
  outf(" closepath %s\n", byRule && rule == RULE_EVEN_ODD ? "eofill" : "fill");
}

void cDCPrint::fillPolygon(const FXPoint* points, FXuint npoints) { fillPath(points, npoints, false, false); }

void cDCPrint::fillConcavePolygon(const FXPoint* points, FXuint npoints) { fillPolygon(points, npoints); }

void cDCPrint::fillComplexPolygon(const FXPoint* points, FXuint npoints) { fillPath(points, npoints, false, true); }

void cDCPrint::fillPolygonRel(const FXPoint* points, FXuint npoints) { fillPath(points, npoints, true, false); }

void cDCPrint::fillConcavePolygonRel(const FXPoint* points, FXuint npoints) { fillPolygonRel(points, npoints); }

void cDCPrint::fillComplexPolygonRel(const FXPoint* points, FXuint npoints) { fillPath(points, npoints, true, true); }

void cDCPrint::drawHashBox(FXint x, FXint y, FXint w, FXint h, FXint b) {
  // The screen's stippled border, as solid strips.
  if (w <= 0 || h <= 0 || b <= 0) return;
  fillRectangle(x, y, w - b, b);
  fillRectangle(x + w - b, y, b, h - b);
  fillRectangle(x + b, y + h - b, w - b, b);
  fillRectangle(x, y + b, b, h - b);
}

// Pixels of another drawable live on the display; they are not printed.
void cDCPrint::drawArea(const FXDrawable*, FXint, FXint, FXint, FXint, FXint, FXint) {}
void cDCPrint::drawArea(const FXDrawable*, FXint, FXint, FXint, FXint, FXint, FXint, FXint, FXint) {}

const FXColor* cDCPrint::pixelsOf(const FXImage* image) {
  if (!image || image->getWidth() <= 0 || image->getHeight() <= 0) return nullptr;
  if (!image->getData() && image->id()) const_cast<FXImage*>(image)->restore();
  return image->getData();
}

// Runs of equal colour, row by row: exact at any resolution and needs no
// image operators with transparency.
void cDCPrint::pixels(const FXColor* data, FXint w, FXint h, FXint dx, FXint dy, FXColor transparent, bool keyed,
                      bool useAlpha, bool shapeOnly, FXColor shapeColor) {
  if (!onPage || !data) return;
  const FXColor rgb = FXRGB(255, 255, 255);
  bool any = false;
  FXColor current = 0;
  for (FXint y = 0; y < h; y++) {
    FXint x = 0;
    while (x < w) {
      const FXColor p = data[y * w + x];
      const bool clear = (keyed && (p & rgb) == (transparent & rgb)) || (useAlpha && FXALPHAVAL(p) == 0);
      if (clear) {
        x++;
        continue;
      }
      FXint e = x + 1;
      while (e < w) {
        const FXColor q = data[y * w + e];
        const bool qclear = (keyed && (q & rgb) == (transparent & rgb)) || (useAlpha && FXALPHAVAL(q) == 0);
        if (qclear || (!shapeOnly && (q & rgb) != (p & rgb))) break;
        e++;
      }
      const FXColor c = shapeOnly ? shapeColor : p;
      if (!any || (c & rgb) != (current & rgb)) {
        emitColor(c);
        current = c;
        any = true;
      }
      outf("%d %g %d 1 rectfill\n", dx + x, Y(dy + y + 1), e - x);
      x = e;
    }
  }
  if (any) emitColor(fg);
}

void cDCPrint::drawImage(const FXImage* image, FXint dx, FXint dy) {
  const FXColor* data = pixelsOf(image);
  if (data) pixels(data, image->getWidth(), image->getHeight(), dx, dy, 0, false, false, false, 0);
}

void cDCPrint::drawBitmap(const FXBitmap* bitmap, FXint dx, FXint dy) {
  if (!onPage || !bitmap || !bitmap->getData()) return;
  const FXint w = bitmap->getWidth(), h = bitmap->getHeight(), bytes = (w + 7) >> 3;
  const FXuchar* bits = bitmap->getData();
  for (FXint y = 0; y < h; y++) {
    FXint x = 0;
    while (x < w) {
      if (!(bits[y * bytes + (x >> 3)] & (1 << (x & 7)))) {
        x++;
        continue;
      }
      FXint e = x + 1;
      while (e < w && (bits[y * bytes + (e >> 3)] & (1 << (e & 7)))) e++;
      fillRectangle(dx + x, dy + y, e - x, 1);
      x = e;
    }
  }
}

void cDCPrint::drawIcon(const FXIcon* icon, FXint dx, FXint dy) {
  const FXColor* data = pixelsOf(icon);
  if (!data) return;
  const FXuint opts = icon->getOptions();
  const bool opaque = (opts & IMAGE_OPAQUE) != 0;
  const bool keyed = !opaque && (opts & (IMAGE_ALPHACOLOR | IMAGE_ALPHAGUESS));
  const bool alpha = !opaque && !keyed;
  pixels(data, icon->getWidth(), icon->getHeight(), dx, dy, icon->getTransparentColor(), keyed, alpha, false, 0);
}

void cDCPrint::drawIconShaded(const FXIcon* icon, FXint dx, FXint dy) { drawIcon(icon, dx, dy); }

void cDCPrint::drawIconSunken(const FXIcon* icon, FXint dx, FXint dy) {
  // The icon's shape embossed: highlight one point down and right, shadow on top.
  const FXColor* data = pixelsOf(icon);
  if (!data) return;
  const FXuint opts = icon->getOptions();
  const bool opaque = (opts & IMAGE_OPAQUE) != 0;
  const bool keyed = !opaque && (opts & (IMAGE_ALPHACOLOR | IMAGE_ALPHAGUESS));
  const bool alpha = !opaque && !keyed;
  const FXint w = icon->getWidth(), h = icon->getHeight();
  const FXColor t = icon->getTransparentColor();
  pixels(data, w, h, dx + 1, dy + 1, t, keyed, alpha, true, FXRGB(255, 255, 255));
  pixels(data, w, h, dx, dy, t, keyed, alpha, true, FXRGB(128, 128, 128));
}

FXString cDCPrint::postScriptFont(const FXFont* f) {
  FXString face = f ? f->getName() : FXString("helvetica");
  FXString family;
  if (face == "times") {
    family = "Times";
  } else {
    FXString lower = face;
    for (FXint i = 0; i < lower.length(); i++)
      if (lower[i] >= 'A' && lower[i] <= 'Z') lower[i] = lower[i] - 'A' + 'a';
    if (lower == "times new roman") family = "Times";
    else if (lower == "helvetica") family = "Helvetica";
    else if (lower == "courier" || lower == "courier new") family = "Courier";
    else family = "Helvetica";
  }
  const FXuint weight = f ? f->getWeight() : (FXuint)FXFont::Normal;
  const FXuint slant = f ? f->getSlant() : (FXuint)FXFont::Straight;
  const bool bold = weight >= FXFont::Bold;
  const bool italic = slant == FXFont::Italic, oblique = slant == FXFont::Oblique;
  FXString name = family;
  if (bold && italic) name += "-BoldItalic";
  else if (bold && oblique) name += "-BoldOblique";
  else if (bold) name += "-Bold";
  else if (italic) name += "-Italic";
  else if (oblique) name += "-Oblique";
  if (name == "Times") name += "-Roman";
  return name;
}

FXString cDCPrint::postScriptText(const FXFont* f, const FXchar* text, FXuint length) {
  const PrintedText printed = printedText(postScriptFont(f).text(), text, length);
  Operand out;
  // Latin-1 alone, as long as a string holds: one string, as the prolog's
  // drawText shows it.
  if (printed.pieces.empty())
    out.string(std::string());
  else if (printed.pieces.size() == 1 && !printed.pieces[0].codes.empty())
    out.string(printed.pieces[0].codes);
  else
    piecesArray(out, printed.pieces, 0, printed.pieces.size());
  return out.text;
}

// The standard fonts know only ASCII by default: each is defined once per
// page again with the Latin-1 encoding.
FXString cDCPrint::latinFont(const FXString& name) {
  const FXString latin = name + "-Latin1";
  if (pageFonts.insert(name.text()).second) {
    outf(
        "/%s /%s findfont dup length dict begin\n{1 index /FID ne {def} {pop pop} ifelse} forall\n"
        "/Encoding ISOLatin1Encoding 256 array copy %s def\ncurrentdict end definefont pop\n",
        latin.text(), name.text(), latin1Fixes);
  }
  return latin;
}

void cDCPrint::drawText(FXint x, FXint y, const FXString& string) { drawText(x, y, string.text(), string.length()); }

int cDCPrint::pointSize(const FXFont* f) {
  int size = f ? (int)(f->getSize() * 0.1) : 10;
  if (size < 1 && f) size = (int)(f->getActualSize() * 0.1);
  return size < 1 ? 1 : size;
}

double cDCPrint::textWidth(const FXFont* f, const FXchar* text, FXuint length) {
  const PrintedText printed = printedText(postScriptFont(f).text(), text, length);
  if (!printed.measured) return -1;
  return printed.width * pointSize(f) / 1000.0;
}

void cDCPrint::drawText(FXint x, FXint y, const FXchar* string, FXuint length) { drawText(x, y, string, length, 1); }

void cDCPrint::drawText(FXint x, FXint y, const FXchar* string, FXuint length, double scale) {
  if (!onPage || !string || length == 0) return;
  FXFont* f = FXDC::font;
  const int size = pointSize(f);
  const FXString name = latinFont(postScriptFont(f));
  const FXString operand = postScriptText(f, string, length);
  // Glyphs past Latin-1 are shown by name, with what that takes defined once a page.
  const bool byName = operand[0] == '[';
  if (byName && !pageGlyphProcs) {
    outf(glyphProcs, kvBoxWidth - 160, kvBoxWidth);
    pageGlyphProcs = true;
  }
  const bool narrowed = scale < 1;
  double at = x, baseline = Y(y);
  if (narrowed) {
    outf("gsave %g %g translate %g 1 scale\n", at, baseline, scale);
    at = baseline = 0;
  }
  outf("%s %g %g %d /%s %s\n", operand.text(), at, baseline, size, name.text(), byName ? "drawGlyphs" : "drawText");
  if (narrowed) outf("grestore\n");
}

void cDCPrint::drawImageText(FXint x, FXint y, const FXString& string) {
  drawImageText(x, y, string.text(), string.length());
}

void cDCPrint::drawImageText(FXint x, FXint y, const FXchar* string, FXuint length) {
  if (!onPage || !string) return;
  FXFont* f = FXDC::font;
  if (f) {
    const FXColor keep = fg;
    setForeground(bg);
    // Behind the text as printed, not as the screen's font would be.
    const double printed = textWidth(f, string, length);
    const FXint w = printed < 0 ? f->getTextWidth(string, length) : static_cast<FXint>(std::ceil(printed));
    fillRectangle(x, y - f->getFontAscent(), w, f->getFontHeight());
    setForeground(keep);
  }
  drawText(x, y, string, length);
}

void cDCPrint::setForeground(FXColor clr) {
  fg = clr;
  if (onPage) emitColor(clr);
}

void cDCPrint::setBackground(FXColor clr) { bg = clr; }

void cDCPrint::setDashes(FXuint dashoffset, const FXchar* dashlist, FXuint n) {
  dashlen = n < sizeof(dashpat) ? n : sizeof(dashpat);
  for (FXuint i = 0; i < dashlen; i++) dashpat[i] = dashlist[i];
  dashoff = dashoffset;
  if (onPage) emitState();
}

void cDCPrint::setLineWidth(FXuint linewidth) {
  width = linewidth;
  if (onPage) outf("%u setlinewidth\n", width < 1 ? 1u : width);
}

void cDCPrint::setLineCap(FXCapStyle capstyle) {
  cap = capstyle;
  if (onPage) emitState();
}

void cDCPrint::setLineJoin(FXJoinStyle joinstyle) {
  join = joinstyle;
  if (onPage) emitState();
}

void cDCPrint::setLineStyle(FXLineStyle linestyle) {
  style = linestyle;
  if (onPage) emitState();
}

void cDCPrint::setFillStyle(FXFillStyle fillstyle) { fill = fillstyle; }
void cDCPrint::setFillRule(FXFillRule fillrule) { rule = fillrule; }
void cDCPrint::setFunction(FXFunction func) { rop = func; }

void cDCPrint::setTile(FXImage* image, FXint dx, FXint dy) {
  tile = image;
  tx = dx;
  ty = dy;
}

void cDCPrint::setStipple(FXBitmap* bitmap, FXint dx, FXint dy) {
  stipple = bitmap;
  tx = dx;
  ty = dy;
}

void cDCPrint::setStipple(FXStipplePattern pat, FXint dx, FXint dy) {
  pattern = pat;
  tx = dx;
  ty = dy;
}

void cDCPrint::setClipRectangle(FXint x, FXint y, FXint w, FXint h) {
  clip.x = x;
  clip.y = y;
  clip.w = w;
  clip.h = h;
  if (!onPage) return;
  // A clip only narrows in PostScript: go back to the page's state first.
  if (clipOpen) outf("grestore\n");
  outf("gsave %d %g %d %d rectclip\n", x, Y(y + (h > 0 ? h : 0)), w > 0 ? w : 0, h > 0 ? h : 0);
  clipOpen = true;
  emitState();
}

void cDCPrint::setClipRectangle(const FXRectangle& r) { setClipRectangle(r.x, r.y, r.w, r.h); }

void cDCPrint::clearClipRectangle() {
  clip.x = clip.y = 0;
  clip.w = clip.h = 32767;
  closeClip();
}

void cDCPrint::setClipMask(FXBitmap* bitmap, FXint dx, FXint dy) {
  mask = bitmap;
  cx = dx;
  cy = dy;
}

void cDCPrint::clearClipMask() {
  mask = nullptr;
  cx = cy = 0;
}

void cDCPrint::setFont(FXFont* fnt) {
  FXDC::font = fnt;
  FXDCPrint::font = fnt;
}

void cDCPrint::clipChildren(FXbool) {}
