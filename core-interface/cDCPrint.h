#pragma once
// PostScript device context of every print job. The toolkit's FXDCPrint
// writes the document's header and prolog; pages, trailer and the drawing
// are written here, because the toolkit numbers no pages in order, counts
// them wrong, skips clipping, fills one point short, draws no icons and
// writes text unescaped and in ASCII only.
// Device units are points: x from the paper's left edge, y from one top
// margin below the paper's top edge.
#include <fx.h>
#include <FXDCPrint.h>

#include <set>
#include <string>

class cDCPrint : public FXDCPrint {
public:
  explicit cDCPrint(FXApp* app);
  virtual ~cDCPrint();

  // Begins the document on the file named in the job (always a file).
  FXbool beginPrint(FXPrinter& job);
  // Ends the document and closes the file; false when anything written was lost.
  FXbool endPrint();
  FXbool beginPage(FXuint page = 1);
  FXbool endPage();
  // A write to the file has failed.
  bool failed() const;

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
  // The text narrowed across to `scale` (below 1) of its printed width.
  void drawText(FXint x, FXint y, const FXchar* string, FXuint length, double scale);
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
  virtual void setClipRectangle(FXint x, FXint y, FXint w, FXint h);
  virtual void setClipRectangle(const FXRectangle& rectangle);
  virtual void clearClipRectangle();
  virtual void setClipMask(FXBitmap* mask, FXint dx = 0, FXint dy = 0);
  virtual void clearClipMask();
  virtual void setFont(FXFont* fnt);
  virtual void clipChildren(FXbool yes);

  // The PostScript font of a toolkit font: family from the face name, style
  // from weight and slant (e.g. "Times-BoldItalic", "Helvetica").
  static FXString postScriptFont(const FXFont* font);
  // A UTF-8 text as drawText writes it for `font`: letters and their
  // separate accents put together; a string of Latin-1 codes, backslash and
  // parentheses escaped, codes outside ASCII in octal; past Latin-1 or
  // 65,535 codes, an array (of arrays, past 100 pieces) of such strings, the
  // names of the font's glyphs and null for a character the font lacks
  // (printed as a box). Long ones in lines of a spooler's length.
  // Blanks, dashes and compatibility forms the font lacks are written as
  // what they stand for, characters that show nothing left out.
  static FXString postScriptText(const FXFont* font, const FXchar* text, FXuint length);
  // The size in points a font is printed at.
  static int pointSize(const FXFont* font);
  // The width in points of a UTF-8 text as drawText prints it in `font`,
  // from the metrics of the printed font; negative when they are unknown.
  static double textWidth(const FXFont* font, const FXchar* text, FXuint length);

private:
  cDCPrint(const cDCPrint&);
  cDCPrint& operator=(const cDCPrint&);

  double Y(double y) const { return top - y; }
  // Half a point when strokes of this width must sit on device pixel centres.
  double strokeOffset() const;
  void emitState();
  void closeClip();
  void pathOf(const FXPoint* points, FXuint npoints, bool relative, double off);
  // Fills a closed path; byRule: the fill rule decides (even-odd or winding).
  void fillPath(const FXPoint* points, FXuint npoints, bool relative, bool byRule);
  void arcPath(FXint x, FXint y, FXint w, FXint h, FXint ang1, FXint ang2, bool pie);
  void pixels(const FXColor* data, FXint w, FXint h, FXint dx, FXint dy, FXColor transparent, bool keyed,
              bool useAlpha, bool shapeOnly, FXColor shapeColor);
  const FXColor* pixelsOf(const FXImage* image);
  FXString latinFont(const FXString& name);
  void emitColor(FXColor c);

  double top = 0;          // paper height less the top margin
  bool open = false;       // between beginPrint and endPrint
  bool onPage = false;     // between beginPage and endPage: drawing goes only there
  int pagesWritten = 0;
  bool clipOpen = false;   // a gsave of a clip rectangle is pending
  bool writeFailed = false;
  std::set<std::string> pageFonts;  // Latin-1 fonts defined on this page
  bool pageGlyphProcs = false;      // drawGlyphs is defined on this page
};
