#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <dirent.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "cColorTable.h"
#include "cDCNativePrinter.h"
#include "cHorizontalSeparator.h"
#include "cLabel.h"
#include "cLanguage.h"
#include "cPrintDialog.h"
#include "cText.h"
#include "cTextField.h"
#include "cVChart.h"
#include "core.h"
#include "kvDraw.h"
#include "kvGhostscript.h"
#include "kvMessage.h"
#include "kvPrintServer.h"
#include "kvPrintSystem.h"
#include "kvTest.h"
#include "kvTextLines.h"
#include "kvXInput.h"

namespace {

const double A4_W = 595.27559, A4_H = 841.88976;

// A page rendered at 72 dpi: one pixel per point, row 0 at the paper's top.
struct Raster {
  int w = 0, h = 0;
  std::vector<unsigned char> rgb;
  FXColor at(int x, int y) const {
    if (x < 0 || y < 0 || x >= w || y >= h) return 0;
    const unsigned char* p = &rgb[(y * w + x) * 3];
    return FXRGB(p[0], p[1], p[2]);
  }
};

Raster render(const std::string& ps, const std::string& png = std::string()) {
  Raster r;
  const std::string ppm = ps + ".ppm";
  auto args = kvGs("ppmraw");
  args.push_back("-r72");
  args.push_back("-sOutputFile=" + ppm);
  args.push_back(ps);
  if (kvRunProgram(args) != 0) return r;
  if (!png.empty()) {
    auto pargs = kvGs("png16m");
    pargs.push_back("-r72");
    pargs.push_back("-sOutputFile=" + kvPicturePath(png));
    pargs.push_back(ps);
    kvRunProgram(pargs);
  }
  std::string data = kvReadFile(ppm);
  size_t pos = 0;
  auto token = [&]() {
    while (pos < data.size()) {
      if (data[pos] == '#') {
        while (pos < data.size() && data[pos] != '\n') pos++;
      } else if (isspace((unsigned char)data[pos])) {
        pos++;
      } else {
        break;
      }
    }
    size_t start = pos;
    while (pos < data.size() && !isspace((unsigned char)data[pos])) pos++;
    return data.substr(start, pos - start);
  };
  if (token() != "P6") return r;
  r.w = std::stoi(token());
  r.h = std::stoi(token());
  token();
  pos++;
  r.rgb.assign(data.begin() + pos, data.end());
  if ((int)r.rgb.size() < r.w * r.h * 3) r.w = r.h = 0;
  return r;
}

bool isRed(FXColor c) { return FXREDVAL(c) > 200 && FXGREENVAL(c) < 60 && FXBLUEVAL(c) < 60; }
bool isWhite(FXColor c) { return FXREDVAL(c) > 250 && FXGREENVAL(c) > 250 && FXBLUEVAL(c) > 250; }
bool isGrey(FXColor c, int level, int tolerance = 3) {
  return abs((int)FXREDVAL(c) - level) <= tolerance && abs((int)FXGREENVAL(c) - level) <= tolerance &&
         abs((int)FXBLUEVAL(c) - level) <= tolerance;
}

FXPrinter a4Job(const std::string& file, bool colour) {
  FXPrinter p;
  p.name = file.c_str();
  p.firstpage = p.lastpage = p.currentpage = p.frompage = p.topage = 1;
  p.mediasize = 0;
  p.mediawidth = A4_W;
  p.mediaheight = A4_H;
  p.leftmargin = p.rightmargin = p.topmargin = p.bottommargin = 80;
  p.numcopies = 1;
  p.flags = PRINT_DEST_FILE | (colour ? PRINT_COLOR : 0);
  return p;
}

// As the report does: 770 report units across the paper, 1050 down.
void reportUnits(cDCNativePrinter& dc, const FXPrinter& p) {
  dc.setHorzUnitsInch((float)(770 / p.mediawidth * 72));
  dc.setVertUnitsInch((float)(1050 / p.mediaheight * 72));
}

// The report's walk: printable widgets paint themselves, frames are entered.
void printObject(cDCNativePrinter& dc, FXWindow* w, int x, int y) {
  dc.originX = x;
  dc.originY = y;
  const FXString name = w->getClassName();
  if (name == "cVChart") {
    static_cast<cVChart*>(w)->onPaint(nullptr, 0, &dc);
  } else if (name == "cColorTable") {
    static_cast<cColorTable*>(w)->onPaint(nullptr, 0, &dc);
  } else if (name == "cLabel") {
    static_cast<cLabel*>(w)->onPaint(nullptr, 0, &dc);
  } else if (name == "cText") {
    static_cast<cText*>(w)->onPaint(nullptr, 0, &dc);
  } else if (name == "cTextField") {
    static_cast<cTextField*>(w)->onPaint(nullptr, 0, &dc);
  } else if (name == "cHorizontalSeparator") {
    static_cast<cHorizontalSeparator*>(w)->onPaint(nullptr, 0, &dc);
  } else if (name == "FXPacker" || name == "FXHorizontalFrame" || name == "FXVerticalFrame") {
    for (FXWindow* c = w->getFirst(); c; c = c->getNext()) printObject(dc, c, x + c->getX(), y + c->getY());
  }
}

// Where a point of the page (report units) lands in the rendering.
struct Placement {
  double sx, sy;
  int ox, oy;
  double top;
  int px(int x) const { return (int)std::lround((x + ox) * sx); }
  int py(int y) const { return (int)std::lround((y + oy) * sy + top); }
};

class PrintTest : public kvWindowTest {
protected:
  void SetUp() override {
    kvWindowTest::SetUp();
    win = new FXMainWindow(app, "page", nullptr, nullptr, DECOR_ALL, 0, 0, 760, 960);
    page = new FXVerticalFrame(win, LAYOUT_FIX_WIDTH | LAYOUT_FIX_HEIGHT, 0, 0, 700, 900, 0, 0, 0, 0, 0, 0);
    label = new cLabel(page, "Plate check (A1 \\ B2 \xC3\x84", nullptr, LABEL_NORMAL | JUSTIFY_LEFT | LAYOUT_FIX_WIDTH,
                       0, 0, 500, 0);
    table = new cColorTable(page, nullptr, 0, LAYOUT_FIX_WIDTH | LAYOUT_FIX_HEIGHT, 0, 0, 420, 120);
    table->setTableSize(3, 3);
    for (int c = 0; c < 3; c++) table->setColumnWidth(c, 90);
    for (int r = 0; r < 3; r++)
      for (int c = 0; c < 3; c++) table->setItemText(r, c, FXStringFormat("%c%d", 'A' + r, c + 1));
    table->setCellColor(1, 1, FXRGB(255, 0, 0));
    table->setItemText(0, 2, "WWWWWWWWWWWWWWWWWWWWWWWWWWWW");
    table->setItemJustify(0, 2, FXTableItem::LEFT | FXTableItem::CENTER_Y);
    separator = new cHorizontalSeparator(page, SEPARATOR_GROOVE | LAYOUT_FIX_WIDTH, 0, 0, 600, 0);
    field = new cTextField(page, 20, nullptr, 0, TEXTFIELD_NORMAL | LAYOUT_FIX_WIDTH, 0, 0, 300, 0);
    field->setText("Field text");
    text = new cText(page, nullptr, 0, LAYOUT_FIX_WIDTH | LAYOUT_FIX_HEIGHT, 0, 0, 400, 80);
    // A name with a separate accent, as text pasted from some programs holds it.
    text->setText("First comment line\nSecond comment line by Mu\xCC\x88ller");
    chart = new cVChart(page, CHART_BARS, LAYOUT_FIX_WIDTH | LAYOUT_FIX_HEIGHT, 0, 0, 420, 260);
    chart->setTitle("Titers");
    const double values[] = {2.5, 4.0, 1.5};
    for (int i = 0; i < 3; i++) {
      sChartObject* it = new sChartObject;
      it->label = FXStringFormat("S%d", i + 1);
      it->value = values[i];
      it->color = FXRGB(0, 0, 200);
      chart->dataSet()->insert(FXStringVal(i).text(), it);
    }
    win->create();
    win->show(PLACEMENT_DEFAULT);
    kvPump();
  }
  void TearDown() override {
    delete win;
    kvWindowTest::TearDown();
  }

  // Prints the page (or another frame of the window) as one job; returns
  // where it was placed.
  Placement print(const FXPrinter& job, bool* ok = nullptr, FXWindow* sheet = nullptr) {
    FXPrinter settings = job;
    cDCNativePrinter dc(app);
    bool began = dc.beginPrint(settings);
    EXPECT_TRUE(began);
    reportUnits(dc, settings);
    Placement at{dc.scaleX, dc.scaleY, 40, 10, settings.topmargin};
    EXPECT_TRUE(dc.beginPage(1));
    printObject(dc, sheet ? sheet : page, at.ox, at.oy);
    EXPECT_TRUE(dc.endPage());
    const bool ended = dc.endPrint();
    if (ok) *ok = ended;
    EXPECT_TRUE(ended);
    return at;
  }

  // The centre of a table cell in page units.
  void cellCentre(int r, int c, int& x, int& y) {
    x = table->getX() + table->getRowHeader()->getWidth() + table->getColumnHeader()->getItemOffset(c) + 45;
    y = table->getY() + table->getColumnHeader()->getHeight() + table->getRowHeader()->getItemOffset(r) +
        table->getRowHeader()->getItemSize(r) / 2;
  }

  FXMainWindow* win = nullptr;
  FXVerticalFrame* page = nullptr;
  cLabel* label = nullptr;
  cColorTable* table = nullptr;
  cHorizontalSeparator* separator = nullptr;
  cTextField* field = nullptr;
  cText* text = nullptr;
  cVChart* chart = nullptr;
  std::vector<std::unique_ptr<FXFont>> fonts;  // outlive the window
  kvTempDir tmp;
};

TEST_F(PrintTest, ColourPageIsValidPostScriptWithTheTextsAndTheRedCell) {
  const std::string ps = tmp.file("page.ps");
  const Placement at = print(a4Job(ps, true));
  ASSERT_TRUE(kvGsAccepts(ps)) << "Ghostscript rejects the file";

  const std::string words = kvGsText(ps);
  EXPECT_NE(words.find("Plate check (A1 \\ B2 \xC3\x84"), std::string::npos) << words;
  EXPECT_NE(words.find("Field text"), std::string::npos) << words;
  EXPECT_NE(words.find("Second comment line by M\xC3\xBCller"), std::string::npos) << words;
  EXPECT_NE(words.find("Titers"), std::string::npos) << words;

  const Raster page = render(ps, "print-page.png");
  ASSERT_EQ(page.w, 595);
  ASSERT_EQ(page.h, 842);
  int x, y;
  cellCentre(1, 1, x, y);
  EXPECT_TRUE(isRed(page.at(at.px(x), at.py(y)))) << std::hex << page.at(at.px(x), at.py(y));
  cellCentre(1, 0, x, y);
  EXPECT_TRUE(isWhite(page.at(at.px(x) + 20, at.py(y)))) << "a plain cell stays white";

  // The chart's bars are drawn in their colour somewhere in the chart.
  bool blue = false;
  for (int cy = chart->getY(); cy < chart->getY() + chart->getHeight() && !blue; cy++)
    for (int cx = chart->getX(); cx < chart->getX() + chart->getWidth() && !blue; cx++) {
      FXColor p = page.at(at.px(cx), at.py(cy));
      blue = FXBLUEVAL(p) > 150 && FXREDVAL(p) < 120 && FXGREENVAL(p) < 120;
    }
  EXPECT_TRUE(blue) << "no bar printed";
}

// Texts stored with a TAB (names pasted from a spreadsheet) print it as a
// blank: PostScript fonts print nothing for it, which ran the words together.
TEST_F(PrintTest, StoredTabsPrintAsBlanks) {
  label->setText("Owner Smith\tJones");
  table->setItemText(1, 0, "Flock\tNorth");
  table->setItemJustify(1, 0, FXTableItem::LEFT | FXTableItem::CENTER_Y);
  chart->setTitle("A\t7 - Flock\tNorth");
  kvPump();
  const std::string ps = tmp.file("tabs.ps");
  print(a4Job(ps, true));
  ASSERT_TRUE(kvGsAccepts(ps));
  const std::string words = kvGsText(ps);
  for (const char* printed : {"Owner Smith Jones", "Flock North", "A 7 - Flock North"})
    EXPECT_NE(words.find(printed), std::string::npos) << printed << " not printed in\n" << words;
}

// A text cut to its cell as a report cuts it (by the screen's measure, with
// "...") shows and prints its beginning and the mark, centred or to the
// right, in any script: an id of 5 Latin and 15 Chinese letters measured
// 75 pixels on the screen, fitted its 90-pixel cell uncut, and printed 141
// units wide centred on the cell, its middle showing, without "...".
TEST_F(PrintTest, ACutCellPrintsItsBeginningAndTheMark) {
  const struct {
    const char* name;
    const char* id;
  } ids[] = {
      {"Latin", "North001 line North002 line"},
      {"Chinese", "North\u4E2D\u6587\u5B57\u4F8B\u6E2C\u8A66\u8CC7\u6599\u5831\u544A\u7D50\u679C\u4E2D\u6587\u5B57"},
      {"Devanagari and Thai", "North\u0928\u092E\u0938\u094D\u0924\u0947\u0915\u0916\u0E2A\u0E27\u0E31\u0E2A\u0E14"},
  };
  // In a font of the reports' tables.
  fonts.emplace_back(new FXFont(app, "Helvetica", 8));
  FXFont* font = fonts.back().get();
  font->create();
  table->setFont(font);
  const int room = table->getColumnWidth(0) - table->getMarginLeft() - table->getMarginRight() - 1;
  for (const auto& id : ids) {
    SCOPED_TRACE(id.name);
    const FXString cut = kvCutToWidth(id.id, room, kvDraw::screenMeasure(font));
    ASSERT_STREQ(cut.right(3).text(), "...") << "not cut: " << cut.text();
    table->setItemText(0, 0, cut);
    table->setItemJustify(0, 0, FXTableItem::CENTER_X | FXTableItem::CENTER_Y);
    table->setItemText(1, 0, cut);
    table->setItemJustify(1, 0, FXTableItem::RIGHT | FXTableItem::CENTER_Y);
    kvPump();
    const std::string ps = tmp.file("cut.ps"), pdf = tmp.file("cut.pdf");
    const Placement at = print(a4Job(ps, true));
    ASSERT_TRUE(kvGsPdf(ps, pdf));
    const std::vector<kvPrintedWord> words = kvPdfWords(pdf);
    const int left = table->getX() + table->getRowHeader()->getWidth();
    const int right = left + table->getColumnWidth(0);
    for (int row = 0; row < 2; row++) {
      int x, y;
      cellCentre(row, 0, x, y);
      std::vector<kvPrintedWord> cell;
      for (const kvPrintedWord& w : words)
        if (w.yMin < at.py(y) && w.yMax > at.py(y) && w.xMin < at.px(right)) cell.push_back(w);
      std::sort(cell.begin(), cell.end(),
                [](const kvPrintedWord& a, const kvPrintedWord& b) { return a.xMin < b.xMin; });
      ASSERT_FALSE(cell.empty()) << "row " << row << ": nothing printed";
      EXPECT_EQ(cell.front().text.compare(0, 5, "North"), 0) << "row " << row << ": begins " << cell.front().text;
      EXPECT_GE(cell.front().xMin, at.px(left) - 0.5) << "row " << row << ": the beginning is cut off";
      EXPECT_EQ(cell.back().text.substr(cell.back().text.size() - 3), "...") << "row " << row << ": no mark";
      EXPECT_LE(cell.back().xMax, at.px(right) + 0.5) << "row " << row << ": the mark is cut off";
    }
  }
}

TEST_F(PrintTest, BlackAndWhiteJobPrintsGreysOnly) {
  const std::string ps = tmp.file("bw.ps");
  const Placement at = print(a4Job(ps, false));
  ASSERT_TRUE(kvGsAccepts(ps));
  const Raster page = render(ps, "print-page-bw.png");
  ASSERT_GT(page.w, 0);
  int x, y;
  cellCentre(1, 1, x, y);
  EXPECT_TRUE(isGrey(page.at(at.px(x), at.py(y)), 80)) << std::hex << page.at(at.px(x), at.py(y));
  int coloured = 0;
  for (int py = 0; py < page.h; py++)
    for (int px = 0; px < page.w; px++) {
      FXColor c = page.at(px, py);
      if (FXREDVAL(c) != FXGREENVAL(c) || FXGREENVAL(c) != FXBLUEVAL(c)) coloured++;
    }
  EXPECT_EQ(coloured, 0) << "coloured pixels on a black-and-white job";
}

TEST_F(PrintTest, NothingIsDrawnOutsideAClippedCell) {
  const std::string ps = tmp.file("clip.ps");
  const Placement at = print(a4Job(ps, true));
  const Raster page = render(ps);
  ASSERT_GT(page.w, 0);
  // The long text of the last cell ends at its right edge: the table's empty
  // part to the right of it stays white.
  const int right = table->getX() + table->getRowHeader()->getWidth() + table->getColumnHeader()->getTotalSize();
  int x, y;
  cellCentre(0, 2, x, y);
  bool inked = false;
  for (int px = at.px(x) - 20; px < at.px(x) + 20; px++)
    for (int dy = -3; dy <= 3; dy++) inked = inked || !isWhite(page.at(px, at.py(y) + dy));
  EXPECT_TRUE(inked) << "the cell's text is printed";
  for (int px = at.px(right) + 3; px < at.px(table->getX() + table->getWidth()) - 3; px++)
    for (int dy = -3; dy <= 3; dy++)
      ASSERT_TRUE(isWhite(page.at(px, at.py(y) + dy))) << "ink right of the cell at x=" << px;

  // The same with a plain fill through a clip rectangle.
  const std::string plain = tmp.file("plain.ps");
  {
    FXPrinter job = a4Job(plain, true);
    cDCNativePrinter dc(app);
    ASSERT_TRUE(dc.beginPrint(job));
    ASSERT_TRUE(dc.beginPage(1));
    dc.setForeground(FXRGB(0, 0, 0));
    dc.setClipRectangle(100, 100, 50, 40);
    dc.fillRectangle(0, 0, 400, 400);
    dc.clearClipRectangle();
    dc.fillRectangle(300, 300, 10, 10);
    ASSERT_TRUE(dc.endPage());
    ASSERT_TRUE(dc.endPrint());
  }
  const Raster r = render(plain);
  ASSERT_GT(r.w, 0);
  const int t = 80;
  struct Probe {
    int x, y;
    bool black;
  } probes[] = {{100, 100 + t, true},  {149, 139 + t, true},  {99, 120 + t, false}, {150, 120 + t, false},
                {120, 99 + t, false},  {120, 140 + t, false}, {10, 10 + t, false},  {305, 305 + t, true},
                {310, 305 + t, false}, {305, 310 + t, false}};
  for (const Probe& p : probes)
    EXPECT_EQ(isGrey(r.at(p.x, p.y), 0, 0), p.black) << p.x << "," << p.y << " " << std::hex << r.at(p.x, p.y);
}

// A label narrower than its text prints the text's beginning and ends at its
// sides, as its window cuts it on the screen: a technician's long name ran on
// over the page label beside it and off the paper. A label as wide as its
// text prints as before, uncut. Cut at its sides only: the accents and
// descenders a lower label prints above and below it stay, as beside a twin
// as wide as its text.
TEST_F(PrintTest, ALabelNarrowerThanItsTextEndsAtItsSides) {
  FXVerticalFrame* sheet =
      new FXVerticalFrame(win, LAYOUT_FIX_WIDTH | LAYOUT_FIX_HEIGHT, 0, 0, 700, 300, 0, 0, 0, 0, 0, 0);
  cLabel* cut = new cLabel(sheet, FXString('W', 200), nullptr, JUSTIFY_LEFT | LAYOUT_FIX_WIDTH, 0, 0, 150, 0);
  fonts.emplace_back(new FXFont(app, "Arial", 8, FXFont::Bold));
  cLabel* whole =
      new cLabel(sheet, "Events by age", nullptr, JUSTIFY_BOTTOM | LAYOUT_FIX_HEIGHT, 0, 0, 0, 15, 0, 0, 0, 0);
  whole->setFont(fonts.back().get());
  FXString accented;
  for (int i = 0; i < 6; i++) accented += "\xC3\x85\xC3\x89gjpq\xC3\x87 ";
  cLabel* low[2];
  for (int i = 0; i < 2; i++) {
    new FXFrame(sheet, LAYOUT_FIX_HEIGHT, 0, 0, 0, 30);
    low[i] = new cLabel(sheet, accented, nullptr, JUSTIFY_LEFT | LAYOUT_FIX_HEIGHT | (i ? 0 : LAYOUT_FIX_WIDTH), 0, 0,
                        150, 4, 0, 0, 0, 0);
    low[i]->setFont(fonts.back().get());
  }
  sheet->create();
  sheet->resize(700, 300);
  sheet->layout();
  ASSERT_EQ(cut->getWidth(), 150);
  ASSERT_EQ(whole->getWidth(), whole->getDefaultWidth());
  ASSERT_EQ(low[0]->getWidth(), 150);
  ASSERT_GT(low[1]->getWidth(), 150);
  const std::string ps = tmp.file("label.ps");
  const Placement at = print(a4Job(ps, true), nullptr, sheet);
  const Raster page = render(ps);
  ASSERT_GT(page.w, 0);
  int inside = 0, beyond = 0;
  for (int y = at.py(cut->getY()) - 2; y <= at.py(cut->getY() + cut->getHeight()) + 2; y++)
    for (int x = 0; x < page.w; x++) {
      if (isWhite(page.at(x, y))) continue;
      if (x <= at.px(cut->getX() + cut->getWidth()) + 1)
        inside++;
      else
        beyond++;
    }
  EXPECT_GT(inside, 100) << "the text's beginning is not printed";
  EXPECT_EQ(beyond, 0) << "the text runs on past the label";
  // Ink above and below each low label, over the cut one's width.
  auto ink = [&](int from, int to) {
    int n = 0;
    for (int y = from; y <= to; y++)
      for (int x = at.px(0) + 1; x < at.px(150) - 1; x++) n += !isWhite(page.at(x, y));
    return n;
  };
  int above[2], below[2];
  for (int i = 0; i < 2; i++) {
    const int top = at.py(low[i]->getY()), bottom = at.py(low[i]->getY() + low[i]->getHeight());
    above[i] = ink(top - 8, top - 1);
    below[i] = ink(bottom + 1, bottom + 8);
  }
  ASSERT_GT(above[1], 10) << "the twin prints nothing above its label";
  ASSERT_GT(below[1], 10) << "the twin prints nothing below its label";
  EXPECT_GT(above[0], above[1] / 2) << "the cut label loses its accents";
  EXPECT_GT(below[0], below[1] / 2) << "the cut label loses its descenders";
  // Only the narrow labels are cut on paper.
  const std::string text = kvReadFile(ps);
  size_t clips = 0;
  for (size_t p = text.find("rectclip"); p != std::string::npos; p = text.find("rectclip", p + 1)) clips++;
  EXPECT_EQ(clips, 2u);
}

// The words of one printed line that begins with `first`, left to right.
std::vector<kvPrintedWord> printedLine(const std::vector<kvPrintedWord>& words, const std::string& first) {
  std::vector<kvPrintedWord> line;
  for (const kvPrintedWord& w : words)
    if (w.text == first) line.push_back(w);
  if (line.size() != 1) return {};
  const kvPrintedWord start = line[0];
  for (const kvPrintedWord& w : words)
    if (&w != &start && w.text != first && std::fabs(w.yMax - start.yMax) < 1 && w.xMin > start.xMin) line.push_back(w);
  std::sort(line.begin(), line.end(), [](const kvPrintedWord& a, const kvPrintedWord& b) { return a.xMin < b.xMin; });
  return line;
}

// Lines of a dozen words in every printable widget that prints text, left,
// centred and right: on paper the words stand one space apart, and justified
// lines end (or centre) where the widget puts them, although the printed
// font is narrower than the screen's.
TEST_F(PrintTest, PrintedLinesKeepEvenGapsAndTheirJustification) {
  // Names past Latin-1 too: their glyphs are measured as they print.
  const char* words = "Northfield Poultry Health Laboratory, Mill Lane 14, \xC5\x81\xC3\xB3" "d\xC5\xBA, "
                      "\xC5\xBD\xC3\xA1k O\xE2\x80\x99" "Brien serology";
  auto line = [&](const char* marker) { return FXString(marker) + " " + words; };
  cText* wide = new cText(page, nullptr, 0, LAYOUT_FIX_WIDTH | LAYOUT_FIX_HEIGHT, 0, 0, 690, 44);
  wide->setText(line("Text\tTabbed") + "\n" + line("Next"));
  cLabel* left = new cLabel(page, line("Label"), nullptr, JUSTIFY_LEFT | LAYOUT_FIX_WIDTH, 0, 0, 690, 0);
  cLabel* centred = new cLabel(page, line("Centred"), nullptr, LAYOUT_FIX_WIDTH, 0, 0, 690, 0);
  cLabel* right = new cLabel(page, line("Right"), nullptr, JUSTIFY_RIGHT | LAYOUT_FIX_WIDTH, 0, 0, 690, 0);
  cTextField* field = new cTextField(page, 20, nullptr, 0, TEXTFIELD_NORMAL | JUSTIFY_RIGHT | LAYOUT_FIX_WIDTH, 0, 0, 690, 0);
  field->setText(line("Entry"));
  cColorTable* cells = new cColorTable(page, nullptr, 0, LAYOUT_FIX_WIDTH | LAYOUT_FIX_HEIGHT, 0, 0, 690, 40);
  cells->setTableSize(1, 1);
  cells->setColumnWidth(0, 560);
  cells->setItemText(0, 0, line("Cell"));
  cells->setItemJustify(0, 0, FXTableItem::RIGHT | FXTableItem::CENTER_Y);
  page->create();
  win->layout();
  kvPump();

  const std::string ps = tmp.file("lines.ps"), pdf = tmp.file("lines.pdf");
  const Placement at = print(a4Job(ps, true));
  ASSERT_TRUE(kvGsPdf(ps, pdf));
  render(ps, "print-lines.png");
  const std::vector<kvPrintedWord> printed = kvPdfWords(pdf);

  const int cellLeft = cells->getX() + cells->getRowHeader()->getWidth();
  struct Case {
    const char* marker;
    FXWindow* widget;
    int right;   // where the line ends, in the widget; 0: not justified right
    int centre;  // where its middle is; 0: not centred
  } cases[] = {
      {"Text", wide, 0, 0},
      {"Next", wide, 0, 0},
      {"Label", left, 0, 0},
      {"Centred", centred, 0, centred->getWidth() / 2},
      {"Right", right, right->getWidth() - right->getPadRight() - right->getBorderWidth(), 0},
      {"Entry", field, field->getWidth() - field->getPadRight() - field->getBorderWidth(), 0},
      {"Cell", cells, cellLeft - cells->getX() + 560 - cells->getMarginRight(), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.marker);
    std::vector<kvPrintedWord> found = printedLine(printed, c.marker);
    ASSERT_GE(found.size(), 12u) << "the line is not printed whole";
    // Tabbed: the tab keeps its stop; the words after it are the line.
    if (std::string(c.marker) == "Text") found.erase(found.begin());
    double narrowest = 1e9, widest = 0;
    for (size_t i = 1; i < found.size(); i++) {
      const double gap = found[i].xMin - found[i - 1].xMax;
      narrowest = std::min(narrowest, gap);
      widest = std::max(widest, gap);
    }
    EXPECT_GT(narrowest, 0.5) << "words run together";
    EXPECT_LT(widest - narrowest, 0.6) << "uneven gaps between words: " << narrowest << " to " << widest;
    const int x = c.widget->getX();
    if (c.right) {
      EXPECT_NEAR(found.back().xMax, at.px(x + c.right), 1.5) << "a right-justified line ends elsewhere";
    }
    if (c.centre) {
      EXPECT_NEAR((found.front().xMin + found.back().xMax) / 2, at.px(x + c.centre), 1.5) << "a centred line is off centre";
    }
  }
}

// A report page as the reports build it: headings, lines and indented text
// in labels as wide as their text, and a table of shaded column groups. On
// paper every kind of line starts at one left edge, the screen's, however
// long it is; hyphens are hyphens; neighbouring cells leave no white between
// them.
TEST_F(PrintTest, ReportLinesKeepTheirLeftEdgeHyphensAndTouchingCells) {
  page->hide();
  FXVerticalFrame* sheet =
      new FXVerticalFrame(win, LAYOUT_FIX_WIDTH | LAYOUT_FIX_HEIGHT, 0, 0, 700, 900, 4, 4, 4, 4, 4, 4);
  auto font = [&](const char* face, FXuint points, FXuint weight) {
    fonts.emplace_back(new FXFont(app, face, points, weight));
    fonts.back()->create();
    return fonts.back().get();
  };
  FXFont* title = font("Arial Black", 9, FXFont::Normal);
  FXFont* bold = font("Arial", 8, FXFont::Bold);
  FXFont* small = font("Helvetica", 7, FXFont::Normal);
  struct Line {
    const char* kind;
    const char* text;
    FXuint options;
    FXFont* font;
    int indent;
  } lines[] = {
      {"title", "Case", 0, title, 0},
      {"title", "Case C-0042 of 2026-12-15", 0, title, 0},
      {"title", "Case C-0042 of 2026-12-15, Northfield Poultry Health, house 4, broilers", 0, title, 0},
      {"subtitle", "Case", 0, bold, 0},
      {"subtitle", "Population", 0, bold, 0},
      {"subtitle", "Population, vaccination program and the kit's lot LOT-4711", 0, bold, 0},
      {"valid", "Valid", 0, bold, 0},
      {"valid", "Valid case: every rule of the kit LOT-4711 is met on plate 3-1", 0, bold, 0},
      {"text", "Age: 4-0", JUSTIFY_LEFT, small, 40},
      {"text", "Sampled: 2026-12-15, received 2026-12-16", JUSTIFY_LEFT, small, 40},
      {"text", "Kit: LOT-4711, expires 2027-03-01, plates 1-4 of the reading of 2026-12-15", JUSTIFY_LEFT, small, 40},
  };
  std::vector<cLabel*> labels;
  for (const Line& l : lines) {
    cLabel* label = new cLabel(sheet, l.text, nullptr, l.options | JUSTIFY_BOTTOM | LAYOUT_FIX_HEIGHT, 0, 0, 0, 20,
                               l.indent, 0, 0, 0);
    label->setFont(l.font);
    if (std::string(l.kind) == "valid") label->setTextColor(FXRGB(0, 150, 0));
    labels.push_back(label);
  }
  // Hyphens are measured as hyphens: a right-justified line of them ends at
  // the label's right edge.
  cLabel* dashes = new cLabel(sheet, "Lots LOT-4711-A-B-C-D-E-F-G-H, 2026-12-15, 4-0-1-2-3-4-5", nullptr,
                              JUSTIFY_RIGHT | LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0);
  dashes->setFont(small);
  // Column groups of different widths, each shaded in its own colour.
  const int widths[] = {50, 50, 50, 37, 37, 37, 37, 61, 61, 61};
  const FXColor shades[] = {FXRGB(225, 225, 225), FXRGB(200, 220, 255), FXRGB(255, 230, 200)};
  const int groupOf[] = {0, 0, 0, 1, 1, 1, 1, 2, 2, 2};
  const int columns = 10, rows = 4;
  cColorTable* grid = new cColorTable(sheet, nullptr, 0, LAYOUT_FIX_WIDTH | LAYOUT_FIX_HEIGHT, 0, 0, 640, 120);
  grid->setTableSize(rows, columns);
  grid->showHorzGrid(TRUE);
  grid->showVertGrid(TRUE);
  for (int c = 0; c < columns; c++) {
    grid->setColumnWidth(c, widths[c]);
    for (int r = 0; r < rows; r++) {
      if (r != 2) grid->setItemText(r, c, r == 0 ? FXStringFormat("G%d-%d", groupOf[c] + 1, c) : FXString("0.42"));
      grid->setCellColor(r, c, shades[groupOf[c]]);
    }
  }
  sheet->create();
  win->layout();
  kvPump();

  const std::string ps = tmp.file("report.ps"), pdf = tmp.file("report.pdf");
  const Placement at = print(a4Job(ps, true), nullptr, sheet);
  ASSERT_TRUE(kvGsPdf(ps, pdf));
  kvWriteFile(kvPicturePath("print-report-lines.pdf"), kvReadFile(pdf));
  const Raster paper = render(ps, "print-report-lines.png");
  ASSERT_GT(paper.w, 0);
  const std::vector<kvPrintedWord> printed = kvPdfWords(pdf);

  // The left edge of each line: its leftmost word within the label's band.
  std::map<std::string, std::vector<double>> edges;
  for (size_t i = 0; i < labels.size(); i++) {
    SCOPED_TRACE(lines[i].text);
    const double top = at.py(labels[i]->getY()), bottom = at.py(labels[i]->getY() + labels[i]->getHeight());
    double left = 1e9;
    for (const kvPrintedWord& w : printed)
      if ((w.yMin + w.yMax) / 2 > top && (w.yMin + w.yMax) / 2 < bottom) left = std::min(left, w.xMin);
    ASSERT_LT(left, 1e9) << "the line is not printed";
    EXPECT_NEAR(left, at.px(labels[i]->getX() + lines[i].indent), 1.0) << "not at the screen's left edge";
    edges[lines[i].kind].push_back(left);
  }
  for (const auto& kind : edges) {
    const auto range = std::minmax_element(kind.second.begin(), kind.second.end());
    EXPECT_LE(*range.second - *range.first, 1.0) << kind.first << " lines start at different edges";
  }

  double dashesEnd = 0;
  for (const kvPrintedWord& w : printed)
    if (w.text == "4-0-1-2-3-4-5") dashesEnd = w.xMax;
  EXPECT_NEAR(dashesEnd, at.px(dashes->getX() + dashes->getWidth()), 1.0) << "hyphens measured as another glyph";

  // Hyphens are extracted as typed, never as minus signs.
  std::string all;
  for (const kvPrintedWord& w : printed) all += w.text + " ";
  EXPECT_EQ(all.find("\xE2\x88\x92"), std::string::npos) << all;
  for (const char* word : {"2026-12-15", "4-0", "LOT-4711", "3-1", "kit's"})
    EXPECT_NE(all.find(word), std::string::npos) << word << " in " << all;

  // Across the empty row and down every column: shading and rules without a
  // white gap from the first cell's edge to the last one's.
  const int cellLeft = grid->getX() + grid->getRowHeader()->getWidth();
  const int cellTop = grid->getY() + grid->getColumnHeader()->getHeight();
  const int across = grid->getColumnHeader()->getTotalSize(), down = grid->getRowHeader()->getTotalSize();
  const int emptyRow = cellTop + grid->getRowHeader()->getItemOffset(2) + grid->getRowHeader()->getItemSize(2) / 2;
  auto firstWhite = [&](int x, int y, int dx, int dy, int n) {
    for (int i = 0; i < n; i++)
      if (isWhite(paper.at(x + i * dx, y + i * dy))) return i;
    return -1;
  };
  const int x0 = at.px(cellLeft), y0 = at.py(cellTop);
  EXPECT_EQ(firstWhite(x0, at.py(emptyRow), 1, 0, at.px(cellLeft + across) - x0), -1) << "white between cells";
  for (int c = 0; c < columns; c++) {
    const int x = cellLeft + grid->getColumnHeader()->getItemOffset(c) + widths[c] - 3;
    EXPECT_EQ(firstWhite(at.px(x), y0, 0, 1, at.py(cellTop + down) - y0), -1) << "white between rows of column " << c;
  }

  // Every rule between rows and between columns reaches paper, none hidden
  // under the background of the cell beside it.
  const FXColor rule = grid->getGridColor();
  auto ruleNear = [&](int x, int y, int dx, int dy) {
    for (int d = -1; d <= 1; d++) {
      const FXColor c = paper.at(x + d * dx, y + d * dy);
      if (abs((int)FXREDVAL(c) - (int)FXREDVAL(rule)) <= 12 && abs((int)FXGREENVAL(c) - (int)FXGREENVAL(rule)) <= 12 &&
          abs((int)FXBLUEVAL(c) - (int)FXBLUEVAL(rule)) <= 12)
        return true;
    }
    return false;
  };
  FXHeader* rowHeads = grid->getRowHeader();
  FXHeader* columnHeads = grid->getColumnHeader();
  for (int r = 1; r < rows; r++)
    for (int c = 0; c < columns; c++) {
      const int x = cellLeft + columnHeads->getItemOffset(c) + widths[c] / 2, y = cellTop + rowHeads->getItemOffset(r);
      EXPECT_TRUE(ruleNear(at.px(x), at.py(y), 0, 1)) << "no rule above row " << r << " in column " << c;
    }
  for (int c = 1; c < columns; c++)
    for (int r = 0; r < rows; r++) {
      const int x = cellLeft + columnHeads->getItemOffset(c);
      const int y = cellTop + rowHeads->getItemOffset(r) + rowHeads->getItemSize(r) / 2;
      EXPECT_TRUE(ruleNear(at.px(x), at.py(y), 1, 0)) << "no rule left of column " << c << " in row " << r;
    }
}

class PrintContext : public kvWindowTest {};

TEST_F(PrintContext, GreyConversionOfBlackAndWhiteJobs) {
  struct Case {
    FXColor in, out;
  } cases[] = {
      {FXRGB(255, 0, 0), FXRGB(80, 80, 80)},      {FXRGB(251, 251, 251), FXRGB(255, 255, 255)},
      {FXRGB(250, 250, 250), FXRGB(240, 240, 240)}, {FXRGB(0, 0, 0), FXRGB(0, 0, 0)},
      {FXRGB(255, 255, 250), FXRGB(240, 240, 240)}, {FXRGB(29, 59, 89), FXRGB(30, 30, 30)},
  };
  for (const Case& c : cases) EXPECT_EQ(cDCNativePrinter::greyOf(c.in), c.out) << std::hex << c.in;
}

TEST_F(PrintContext, FontsMapToPostScriptFamiliesAndSizes) {
  FXApp* app = kvTestApp(true);
  struct Case {
    const char* face;
    FXuint weight, slant, size;
    const char* name;
    const char* sizeText;
  } cases[] = {
      {"Times New Roman", FXFont::Bold, FXFont::Italic, 120, "Times-BoldItalic", " 12 /"},
      {"Times New Roman", FXFont::Normal, FXFont::Straight, 100, "Times-Roman", " 10 /"},
      {"times", FXFont::Normal, FXFont::Straight, 95, "Times-Roman", " 9 /"},
      {"Times", FXFont::Normal, FXFont::Straight, 100, "Helvetica", " 10 /"},
      {"Arial", FXFont::Bold, FXFont::Oblique, 80, "Helvetica-BoldOblique", " 8 /"},
      {"courier new", FXFont::Normal, FXFont::Oblique, 90, "Courier-Oblique", " 9 /"},
      {"Courier", FXFont::Bold, FXFont::Straight, 90, "Courier-Bold", " 9 /"},
      {"helvetica", FXFont::Normal, FXFont::Italic, 90, "Helvetica-Italic", " 9 /"},
  };
  kvTempDir tmp;
  for (const Case& c : cases) {
    FXFont font(app, c.face, c.size / 10, c.weight, c.slant);
    // Requested size in tenths of a point, as a font description gives it.
    FXFontDesc desc;
    font.getFontDesc(desc);
    desc.size = c.size;
    FXFont sized(app, desc);
    EXPECT_EQ(std::string(cDCPrint::postScriptFont(&sized).text()), c.name) << c.face;

    const std::string ps = tmp.file("font.ps");
    FXPrinter job = a4Job(ps, true);
    cDCNativePrinter dc(app);
    ASSERT_TRUE(dc.beginPrint(job));
    ASSERT_TRUE(dc.beginPage(1));
    dc.setFont(&sized);
    dc.drawText(10, 10, "Probe", 5);
    ASSERT_TRUE(dc.endPage());
    ASSERT_TRUE(dc.endPrint());
    const std::string body = kvReadFile(ps);
    const std::string line = std::string(c.sizeText) + c.name + "-Latin1 drawText";
    EXPECT_NE(body.find(line), std::string::npos) << c.face << ": " << line;
    EXPECT_TRUE(kvGsAccepts(ps)) << c.face;
  }
}

// The report prints each copy itself: a copy count inside the file would
// multiply with it on the printer.
TEST_F(PrintContext, FileAsksForOneCopyWhateverTheJobSays) {
  FXApp* app = kvTestApp(true);
  kvTempDir tmp;
  const std::string ps = tmp.file("copies.ps");
  FXPrinter job = a4Job(ps, true);
  job.numcopies = 3;
  cDCNativePrinter dc(app);
  ASSERT_TRUE(dc.beginPrint(job));
  ASSERT_TRUE(dc.beginPage(1));
  ASSERT_TRUE(dc.endPage());
  ASSERT_TRUE(dc.endPrint());
  const std::string body = kvReadFile(ps);
  EXPECT_EQ(body.find("/#copies 3"), std::string::npos);
  EXPECT_NE(body.find("/#copies 1 def"), std::string::npos);
}

// What a PostScript interpreter holds once a file has run: the names in
// userdict and the fonts of local VM, the operands and dictionaries left on
// its stacks, one a line.
std::set<std::string> leftAfter(const std::string& ps, const kvTempDir& tmp) {
  const std::string probe = tmp.file("probe.ps");
  kvWriteFile(probe,
              "userdict { pop == } forall\n"
              "FontDirectory { pop dup GlobalFontDirectory exch known { pop } { == } ifelse } forall\n"
              "(operands ) print count == (dictionaries ) print countdictstack ==\n");
  auto args = kvGs("nullpage");
  args.insert(args.end(), {ps, probe});
  std::string out;
  if (kvRunProgram(args, &out) != 0) return {"the file or the probe failed"};
  std::set<std::string> lines;
  for (size_t at = 0; at < out.size();) {
    const size_t end = out.find('\n', at);
    lines.insert(out.substr(at, end - at));
    at = end == std::string::npos ? out.size() : end + 1;
  }
  return lines;
}

// Each page stands alone, as a spooler that picks a range, reverses the
// pages or prints one of them takes it: numbered in the order written (its
// label the caller's), it defines the fonts and procedures it uses, ’ “ ” —
// Ł Š Ž Œ included, draws in the colour, line width and clip the context
// holds from the pages before, and whatever it defined is undone at its end,
// so that nothing piles up over a long job.
TEST_F(PrintContext, EveryPageStandsAloneAndLeavesNothingBehind) {
  FXApp* app = kvTestApp(true);
  FXFont sans(app, "helvetica", 14), serif(app, "times", 14, FXFont::Bold);
  sans.create();
  serif.create();
  const char* const glyphs = "\xE2\x80\x99 \xE2\x80\x9C \xE2\x80\x9D \xE2\x80\x94 \xC5\x81 \xC5\xA0 \xC5\xBD \xC5\x92";
  const char* const latin = "Caf\xC3\xA9 M\xC3\xBCller (A1 \\ B2)";
  const FXuint labels[] = {7, 3, 5};
  const int pages = 3, rule = 200, top = 80;
  kvTempDir tmp;
  const std::string ps = tmp.file("pages.ps");
  {
    FXPrinter job = a4Job(ps, true);
    cDCNativePrinter dc(app);
    ASSERT_TRUE(dc.beginPrint(job));
    for (int p = 0; p < pages; p++) {
      ASSERT_TRUE(dc.beginPage(labels[p]));
      if (p == 0) {
        // Set once: the pages after draw so too.
        dc.setForeground(FXRGB(255, 0, 0));
        dc.setLineWidth(5);
      }
      dc.setFont(&sans);
      dc.drawText(40, 40, glyphs, strlen(glyphs));
      dc.drawText(40, 70, latin, strlen(latin));
      dc.setFont(&serif);
      dc.drawText(40, 100, glyphs, strlen(glyphs));
      dc.drawLine(40, rule, 300, rule);
      dc.fillRectangle(450, rule, 50, 50);
      // Left set: it clips the page after.
      if (p == 1) dc.setClipRectangle(0, 0, 400, 400);
      ASSERT_TRUE(dc.endPage());
    }
    ASSERT_TRUE(dc.endPrint());
  }
  const std::string whole = kvReadFile(ps);
  const kvDscFile dsc = kvDscPages(whole);
  ASSERT_EQ(dsc.pages.size(), (size_t)pages);
  for (int p = 0; p < pages; p++) {
    const std::string line = dsc.pages[p].substr(0, dsc.pages[p].find('\n'));
    EXPECT_EQ(line, "%%Page: " + std::to_string(labels[p]) + " " + std::to_string(p + 1)) << "label and ordinal";
  }
  EXPECT_NE(dsc.head.find("\n%%Pages: (atend)\n"), std::string::npos);
  int left = -1, bottom = -1, right = -1, upper = -1;
  const size_t box = dsc.head.find("\n%%BoundingBox: ");
  ASSERT_NE(box, std::string::npos);
  EXPECT_EQ(sscanf(dsc.head.c_str() + box, "\n%%%%BoundingBox: %d %d %d %d", &left, &bottom, &right, &upper), 4);
  EXPECT_TRUE(left <= 0 && bottom <= 0 && right >= A4_W && upper >= A4_H) << "the paper is not inside its bounding box";
  EXPECT_EQ(dsc.trailer, "%%Trailer\n%%Pages: 3\n%%EOF\n");
  EXPECT_EQ(dsc.head.substr(dsc.head.find("%%EndSetup\n")), "%%EndSetup\n") << "written outside every page";

  // Alone, and in the other order, each page prints as in the whole file.
  const std::vector<kvPrintedPage> printed = kvGsPages(ps, tmp.path());
  ASSERT_EQ(printed.size(), (size_t)pages);
  auto same = [](const kvPrintedPage& a, const kvPrintedPage& b) { return a.w == b.w && a.h == b.h && a.rgb == b.rgb; };
  std::string reversed = dsc.head;
  for (int p = 0; p < pages; p++) {
    SCOPED_TRACE("page " + std::to_string(p + 1));
    const std::string alone = tmp.file("alone.ps");
    kvWriteFile(alone, dsc.head + dsc.pages[p] + dsc.trailer);
    const std::string words = kvGsText(alone);
    EXPECT_NE(words.find(glyphs), std::string::npos) << "alone, the glyphs print otherwise:\n" << words;
    EXPECT_NE(words.find(latin), std::string::npos) << words;
    const std::vector<kvPrintedPage> one = kvGsPages(alone, tmp.path());
    ASSERT_EQ(one.size(), 1u) << "Ghostscript refused the page alone";
    EXPECT_TRUE(same(one[0], printed[p])) << "alone, the page prints otherwise";
    reversed += dsc.pages[pages - 1 - p];
    // The rule in the colour and width set on the first page.
    int red = 0;
    for (int y = top + rule - 5; y <= top + rule + 5; y++) red += isRed(printed[p].at(150, y));
    EXPECT_GE(red, 5) << "the rule is not drawn red and 5 points wide";
    EXPECT_EQ(isRed(printed[p].at(475, top + rule + 25)), p < 2) << "the clip left set on page 2";
  }
  kvWriteFile(tmp.file("reversed.ps"), reversed + dsc.trailer);
  const std::vector<kvPrintedPage> back = kvGsPages(tmp.file("reversed.ps"), tmp.path());
  ASSERT_EQ(back.size(), (size_t)pages);
  for (int p = 0; p < pages; p++) EXPECT_TRUE(same(back[p], printed[pages - 1 - p])) << "reversed, page " << p + 1;

  // The interpreter after the job holds what it held before the first page.
  kvWriteFile(tmp.file("none.ps"), dsc.head + dsc.trailer);
  const std::set<std::string> before = leftAfter(tmp.file("none.ps"), tmp), after = leftAfter(ps, tmp);
  std::string changed;
  for (const std::string& line : after)
    if (!before.count(line)) changed += " +" + line;
  for (const std::string& line : before)
    if (!after.count(line)) changed += " -" + line;
  EXPECT_EQ(changed, "") << "left behind by the pages";
}

// What a PostScript file shows, as the interpreter reads it: each text drawn
// on a line of its own, each piece shown between \001 and \002 (a string's
// bytes, a glyph's /name, or "box" for a character no font carries). Only
// for files that draw text alone: the box is its outline.
std::string shownPieces(const std::string& ps, const kvTempDir& tmp) {
  const std::string recorder = tmp.file("recorder.ps");
  kvWriteFile(recorder,
              "/moveto { systemdict /moveto get exec (\\n) print } def\n"
              "/show { (\\001) print print (\\002) print } def\n"
              "/glyphshow { (\\001/) print 100 string cvs print (\\002) print } def\n"
              "/rectstroke { pop pop pop pop (\\001box\\002) print } def\n");
  auto args = kvGs("nullpage");
  args.insert(args.end(), {recorder, ps});
  std::string out;
  return kvRunProgram(args, &out) == 0 ? out : std::string("the file failed");
}

// The pieces of one line of shownPieces.
std::vector<std::string> piecesOf(const std::string& line) {
  std::vector<std::string> out;
  for (size_t at = line.find('\001'); at != std::string::npos; at = line.find('\001', at + 1))
    out.push_back(line.substr(at + 1, line.find('\002', at) - at - 1));
  return out;
}

// Any byte of a stored text, and texts of any length, reach the printer as
// written: each byte one character (old 8-bit bytes, controls and broken
// UTF-8 too), nothing taken as PostScript, no string longer than a printer
// holds (65,535 bytes), and no line longer than 255 characters, none of them
// read by a spooler as a comment of its own (a text's "%%Page:").
TEST_F(PrintContext, TextsOfAnyByteAndAnyLengthReachThePrinterAsWritten) {
  FXApp* app = kvTestApp(true);
  FXFont font(app, "helvetica", 6);
  font.create();
  std::vector<std::string> texts;
  for (int b = 0; b < 256; b++) texts.push_back(FXStringFormat("%02X[", b).text() + std::string(1, (char)b) + "]");
  // Latin-1 of 70,000 bytes, what a spooler reads among them, and glyphs past
  // it, long and short, between Latin-1.
  std::string latin, expected;
  while (latin.size() < 70000) {
    latin += "(a) \\ 100% Caf\xC3\xA9\n%%Page: 9 9\n%%EOF ";
    expected += "(a) \\ 100% Caf\xE9 %%Page: 9 9 %%EOF ";
  }
  texts.push_back(latin);
  std::string glyphs;
  for (int i = 0; i < 2000; i++) glyphs += "\u0141\u2019abc \\(%";
  texts.push_back(glyphs);
  // Runs of glyphs with nothing between them, each written by its name: a
  // row of bullets, a long Cyrillic word, a run of boxes.
  std::string bullets, cyrillic, boxes;
  for (int i = 0; i < 30; i++) bullets += "\u2022";
  for (int i = 0; i < 10; i++) cyrillic += "\u0416\u0449\u044B";
  for (int i = 0; i < 90; i++) boxes += "\u4E2D";
  texts.insert(texts.end(), {bullets, cyrillic, boxes});

  kvTempDir tmp;
  const std::string ps = tmp.file("bytes.ps");
  {
    FXPrinter job = a4Job(ps, true);
    cDCNativePrinter dc(app);
    ASSERT_TRUE(dc.beginPrint(job));
    ASSERT_TRUE(dc.beginPage(1));
    dc.setFont(&font);
    for (size_t i = 0; i < texts.size(); i++) dc.drawText(10, 10 + (int)i % 100 * 7, texts[i].data(), texts[i].size());
    ASSERT_TRUE(dc.endPage());
    ASSERT_TRUE(dc.endPrint());
  }
  const std::string file = kvReadFile(ps);
  size_t longest = 0;
  for (size_t at = 0; at < file.size();) {
    const size_t end = std::min(file.find('\n', at), file.size());
    longest = std::max(longest, end - at);
    at = end + 1;
  }
  EXPECT_LE(longest, 255u) << "a line longer than DSC allows";
  const kvDscFile dsc = kvDscPages(file);
  ASSERT_EQ(dsc.pages.size(), 1u);
  std::string comments;
  for (size_t at = 0; at != std::string::npos; at = dsc.pages[0].find("\n%", at + 1))
    comments += dsc.pages[0].substr(at + (at > 0), dsc.pages[0].find('\n', at + 1) - at - (at > 0)) + "\n";
  EXPECT_EQ(comments, "%%Page: 1 1\n%%BeginPageSetup\n%%EndPageSetup\n%%PageTrailer\n") << "a text read as a comment";

  const std::string shown = shownPieces(ps, tmp);
  std::vector<std::vector<std::string>> lines;
  for (size_t at = shown.find('\n'); at != std::string::npos; at = shown.find('\n', at + 1))
    lines.push_back(piecesOf(shown.substr(at + 1, shown.find('\n', at + 1) - at - 1)));
  ASSERT_EQ(lines.size(), texts.size()) << shown.substr(0, 2000);
  for (int b = 0; b < 256; b++) {
    SCOPED_TRACE(b);
    std::string one;
    for (const std::string& piece : lines[b]) one += piece;
    const std::string marker = texts[b].substr(0, 3);
    ASSERT_GE(one.size(), 5u);
    EXPECT_EQ(one.substr(0, 3), marker);
    EXPECT_EQ(one.back(), ']');
    const std::string middle = one.substr(3, one.size() - 4);
    EXPECT_TRUE(middle.size() == 1 || middle == "box" || (middle[0] == '/' && middle.size() > 1)) << middle;
  }
  std::string back;
  for (const std::string& piece : lines[256]) {
    EXPECT_LE(piece.size(), 65535u) << "a string longer than a printer holds";
    back += piece;
  }
  EXPECT_TRUE(back == expected) << "the long text came back otherwise, " << back.size() << " bytes of "
                                << expected.size();
  std::string names;
  for (const std::string& piece : lines[257]) names += piece;
  std::string named;
  for (int i = 0; i < 2000; i++) named += "/Lslash/quoterightabc \\(%";
  EXPECT_TRUE(names == named) << names.substr(0, 200);
  const std::pair<std::string, int> runs[] = {{"/bullet", 30}, {"/afii10024/afii10091/afii10093", 10}, {"box", 90}};
  for (size_t r = 0; r < 3; r++) {
    std::string run, wanted;
    for (const std::string& piece : lines[258 + r]) run += piece;
    for (int i = 0; i < runs[r].second; i++) wanted += runs[r].first;
    EXPECT_EQ(run, wanted) << "a run of glyphs came back otherwise";
  }
}

// What drawText writes for a text: Latin-1 as one escaped string, as ever;
// every other character the printed fonts carry by its glyph's name; one
// box (null) for each character they lack.
TEST_F(PrintContext, TextsPrintEveryCharacterTheFontsCarry) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      // Inside Latin-1.
      {"a(b", "(a\\(b)"}, {"x)y)", "(x\\)y\\))"}, {"C:\\dir", "(C:\\\\dir)"}, {"\xC3\x84rger", "(\\304rger)"},
      {"\xC4 raw", "(\\304 raw)"},  // a Latin-1 byte of an older file
      {"Mu\xCC\x88ller", "(M\\374ller)"},  // a separate accent put together
      // Past Latin-1, carried by the fonts.
      {"O\xE2\x80\x99" "Brien", "[(O) /quoteright (Brien)]"},
      {"\xC5\x81\xC3\xB3" "d\xC5\xBA", "[/Lslash (\\363d) /zacute]"},
      {"\xC5\x98" "epka \xC5\x9F" "ahin", "[/Rcaron (epka ) /scedilla (ahin)]"},
      {"\xC5\xA0t\xC4\x9Bp\xC3\xA1nek \xC5\xBD\xC3\xA1k", "[/Scaron (t) /ecaron (p\\341nek ) /Zcaron (\\341k)]"},
      {"\xE2\x80\x9Cx\xE2\x80\x9D \xE2\x80\x93 y\xE2\x80\xA6", "[/quotedblleft (x) /quotedblright ( ) /endash ( y) /ellipsis]"},
      {"\xE2\x82\xAC" "5 \xE2\x80\xB0 \xC5\x92 \xC4\xB1 \xC8\x99", "[/Euro (5 ) /perthousand ( ) /OE ( ) /dotlessi ( ) /scommaaccent]"},
      {"\xD0\x94\xCE\xB1", "[/afii10021 /alpha]"},
      // Spaces, line breaks and dashes the fonts lack print as blanks and
      // hyphens, compatibility forms as what they stand for; characters that
      // show nothing print nothing.
      {"tab\there", "(tab here)"}, {"1\xE2\x80\xAF" "000\xE2\x80\xA8x", "(1 000 x)"},
      {"Smith\xE2\x80\x91Jones", "(Smith-Jones)"}, {"\xEF\xBC\xA1\xC2\xBD", "(A\\275)"},
      {"Lab\xE2\x80\x8B" "North\xEF\xBB\xBF", "(LabNorth)"},
      // Not carried: one box each.
      {"\xE4\xB8\xAD", "[null]"}, {"A\xF0\x9F\x90\x94" "B", "[(A) null (B)]"}, {"E\xCC\x81\xCC\x81", "[(\\311) null]"},
      {"O\xC2\x92" "Brien", "[(O) null (Brien)]"}, {"\xE1\xBA\x9E", "[null]"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(std::string(cDCPrint::postScriptText(nullptr, c.in, strlen(c.in)).text()), c.out) << c.in;
}

// On paper, through Ghostscript: names past Latin-1 come back whole in the
// three printed families, each line as wide as layout measured it, Latin-1
// as before; a character no font carries prints as one box.
TEST_F(PrintContext, PrintedNamesComeBackWholeAndAsWideAsMeasured) {
  FXApp* app = kvTestApp(true);
  const char* lines[] = {
      "\xC5\x81\xC3\xB3" "d\xC5\xBA \xC5\x98" "epka \xC5\x9F" "ahin O\xE2\x80\x99" "Brien",
      "\xE2\x80\x9C\xC5\xA0t\xC4\x9Bp\xC3\xA1nek\xE2\x80\x9D \xE2\x80\x93 \xC5\xBD\xC3\xA1k\xE2\x80\xA6 \xE2\x82\xAC" "5",
      "M\xC3\xBCller Stra\xC3\x9F" "e \xC3\x86r\xC3\xB8 (A1 \\ B2)",
  };
  struct Face {
    const char* name;
    FXuint weight;
  } faces[] = {{"helvetica", FXFont::Normal}, {"times", FXFont::Bold}, {"courier", FXFont::Normal}};
  std::vector<std::unique_ptr<FXFont>> fonts;
  for (const Face& f : faces) {
    fonts.emplace_back(new FXFont(app, f.name, 12, f.weight));
    fonts.back()->create();
  }
  FXFont big(app, "helvetica", 36);
  big.create();
  const char* missing = "A\xE4\xB8\xAD" "B";  // the middle one no font carries
  const int x0 = 40, boxLine = 400;

  kvTempDir tmp;
  const std::string ps = tmp.file("glyphs.ps"), pdf = tmp.file("glyphs.pdf");
  {
    FXPrinter job = a4Job(ps, true);
    cDCNativePrinter dc(app);
    ASSERT_TRUE(dc.beginPrint(job));
    ASSERT_TRUE(dc.beginPage(1));
    dc.setForeground(FXRGB(0, 0, 0));
    for (size_t f = 0; f < fonts.size(); f++) {
      dc.setFont(fonts[f].get());
      for (size_t l = 0; l < 3; l++) dc.drawText(x0, 40 + (int)(f * 3 + l) * 30, lines[l], strlen(lines[l]));
    }
    dc.setFont(&big);
    dc.drawText(x0, boxLine, missing, strlen(missing));
    ASSERT_TRUE(dc.endPage());
    ASSERT_TRUE(dc.endPrint());
  }
  ASSERT_TRUE(kvGsAccepts(ps));
  const std::string words = kvGsText(ps);
  ASSERT_TRUE(kvGsPdf(ps, pdf));
  const std::vector<kvPrintedWord> printed = kvPdfWords(pdf);
  const double top = 80;  // the job's top margin: device y 0 on paper
  for (size_t f = 0; f < fonts.size(); f++)
    for (size_t l = 0; l < 3; l++) {
      SCOPED_TRACE(std::string(faces[f].name) + ": " + lines[l]);
      EXPECT_NE(words.find(lines[l]), std::string::npos) << "not printed whole in\n" << words;
      // The words on this line's baseline, left to right.
      const double baseline = top + 40 + (f * 3 + l) * 30;
      double left = 1e9, right = 0;
      for (const kvPrintedWord& w : printed)
        if (w.yMin < baseline && w.yMax > baseline) {
          left = std::min(left, w.xMin);
          right = std::max(right, w.xMax);
        }
      const double measured = cDCPrint::textWidth(fonts[f].get(), lines[l], strlen(lines[l]));
      ASSERT_GT(measured, 0);
      EXPECT_NEAR(left, x0, 0.6);
      EXPECT_NEAR(right - left, measured, 0.6) << "printed and measured widths differ";
    }

  // The box: an outline as wide as measured, between the letters.
  const Raster r = render(ps, "print-glyphs.png");
  ASSERT_GT(r.w, 0);
  const int boxLeft = x0 + (int)std::lround(cDCPrint::textWidth(&big, "A", 1));
  const int base = (int)top + boxLine;
  EXPECT_NEAR(cDCPrint::textWidth(&big, missing, strlen(missing)) - cDCPrint::textWidth(&big, "AB", 2), 0.6 * 36, 0.01);
  auto inkIn = [&](int x1, int x2, int y1, int y2) {
    for (int y = y1; y <= y2; y++)
      for (int x = x1; x <= x2; x++)
        if (!isWhite(r.at(x, y))) return true;
    return false;
  };
  for (int y = base - 22; y <= base - 3; y++) {
    EXPECT_TRUE(inkIn(boxLeft + 1, boxLeft + 5, y, y)) << "no left side of the box at row " << y;
    EXPECT_TRUE(inkIn(boxLeft + 16, boxLeft + 20, y, y)) << "no right side of the box at row " << y;
  }
  EXPECT_TRUE(inkIn(boxLeft + 10, boxLeft + 10, base - 26, base - 22)) << "no top of the box";
  EXPECT_FALSE(inkIn(boxLeft + 7, boxLeft + 14, base - 18, base - 6)) << "the box is not hollow";
}

// Whatever a text holds, paper prints it no wider than the screen measures
// it, in every font a report uses: the screen lays the page out, and a text
// of characters no font has (20 Chinese characters: 60 pixels on the
// screen, 93 points on paper) ran out of its line, its cell and its sheet.
// A text a font prints wider than the screen's font draws it (a run of
// narrow letters or blanks at a small size) prints narrowed to the screen's
// measure, and whole; an ordinary text prints as its font has it.
TEST_F(PrintContext, NoTextPrintsWiderThanTheScreenMeasuresIt) {
  FXApp* app = kvTestApp(true);
  const std::vector<kvReportFace>& faces = kvReportFaces;
  auto times = [](const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; i++) out += s;
    return out;
  };
  std::string chinese;
  for (FXwchar c = 0x4E2D; c < 0x4E2D + 20; c++) chinese += FXString(&c, 1).text();
  const std::string sentence = "Northfield Poultry Health Laboratory, Mill Lane 14";
  const std::vector<std::string> texts = {chinese,
                                          "Case \u4E2D\u6587\u5B57 12 \u3042\u3044\uD55C\uAD6D",
                                          "\u0928\u092E\u0938\u094D\u0924\u0947 \u0915\u0916\u0917\u0918\u0919",
                                          "\u0645\u0631\u062D\u0628\u0627 \u0628\u0643\u0645",
                                          "\u0E2A\u0E27\u0E31\u0E2A\u0E14\u0E35 \u0E01\u0E02\u0E04",
                                          times("\U0001F414\U0001F600", 8),
                                          times("i", 80),
                                          times("i ", 40),
                                          times("r", 60),
                                          times("1", 60),
                                          times("\u2022", 40),
                                          times(" ", 30) + "x",
                                          sentence};
  kvTempDir tmp;
  const std::string ps = tmp.file("measured.ps");
  const int x0 = 10, step = 30;
  double scaleX = 0, scaleY = 0;
  std::vector<std::unique_ptr<FXFont>> fonts;
  {
    FXPrinter job = a4Job(ps, true);
    cDCNativePrinter dc(app);
    ASSERT_TRUE(dc.beginPrint(job));
    reportUnits(dc, job);
    scaleX = dc.scaleX;
    scaleY = dc.scaleY;
    for (const auto& face : faces) {
      fonts.emplace_back(new FXFont(app, face.face, face.points, face.weight));
      fonts.back()->create();
      ASSERT_TRUE(dc.beginPage((FXuint)fonts.size()));
      dc.setForeground(FXRGB(0, 0, 0));
      dc.setFont(fonts.back().get());
      for (size_t t = 0; t < texts.size(); t++)
        kvDraw::text(dc, fonts.back().get(), x0, step * (int)(t + 1), texts[t].data(), (FXint)texts[t].size());
      ASSERT_TRUE(dc.endPage());
    }
    ASSERT_TRUE(dc.endPrint());
  }
  const std::vector<kvPrintedPage> pages = kvGsPages(ps, tmp.path());
  ASSERT_EQ(pages.size(), fonts.size());
  const double top = 80;  // the job's top margin: device y 0 on paper
  for (size_t f = 0; f < fonts.size(); f++) {
    FXFont* font = fonts[f].get();
    const kvPrintedPage& page = pages[f];
    for (size_t t = 0; t < texts.size(); t++) {
      SCOPED_TRACE(std::string(faces[f].face) + " " + std::to_string(faces[f].points) + ": " + texts[t]);
      const FXint shown = kvDraw::screenMeasure(font)(texts[t].data(), (FXint)texts[t].size());
      const double baseline = top + step * (t + 1) * scaleY;
      const int y1 = (int)(baseline - font->getFontAscent() * scaleY) - 2;
      const int y2 = (int)(baseline + font->getFontDescent() * scaleY) + 2;
      int left = page.w, right = -1;
      for (int y = y1; y <= y2; y++)
        for (int x = 0; x < page.w; x++)
          if (!isWhite(page.at(x, y))) {
            left = std::min(left, x);
            right = std::max(right, x);
          }
      ASSERT_GE(right, 0) << "nothing printed";
      EXPECT_GE(left + 1, x0 * scaleX) << "printed left of where it starts";
      EXPECT_LE(right, (x0 + shown) * scaleX + 0.5) << "printed wider than the screen's " << shown << " units";
    }
  }
  // Narrowed or not, every text prints whole; an ordinary one as its font has it.
  const std::string words = kvGsText(ps);
  for (const std::string& t : {times("i", 80), times("1", 60), sentence})
    EXPECT_NE(words.find(t), std::string::npos) << t;
  const std::string file = kvReadFile(ps);
  EXPECT_NE(file.find(" 1 scale\n(iiii"), std::string::npos) << "no text printed narrowed";
  EXPECT_EQ(file.find(" 1 scale\n(Northfield"), std::string::npos) << "an ordinary text printed narrowed";
  // The screen gives a box of a character it lacks the room it prints in;
  // Arabic, where the screen's font has it, shows joined, narrower than the
  // boxes it prints as, which print narrowed to it.
  const kvDscFile sheets = kvDscPages(file);
  ASSERT_EQ(sheets.pages.size(), fonts.size());
  for (size_t f = 0; f < fonts.size(); f++) {
    int narrowed = 0;
    for (size_t at = 0; (at = sheets.pages[f].find(" 1 scale\n[null null", at)) != std::string::npos; at++) narrowed++;
    EXPECT_LE(narrowed, fonts[f]->hasChar(0x645) ? 1 : 0) << faces[f].face << ": boxes printed narrowed";
  }
}

// Right-to-left text prints in the order the screen shows it: a Hebrew word
// after the English words of its line reads from the right, so on paper, where
// its letters are boxes, the English words stand at the line's start and the
// boxes after them, where the screen shows the word and as wide; Arabic
// letters print as the joined forms the screen shows (a lam and alef one
// ligature, one box). Typed order printed the boxes first.
TEST_F(PrintContext, RightToLeftTextPrintsWhereTheScreenShowsIt) {
  FXApp* app = kvTestApp(true);
  const struct {
    const char* typed;
    int boxes[2];  // in a screen font with the letters, and without
  } lines[] = {
      {"\u05E9\u05DC\u05D5\u05DD Flock 12", {4, 4}},
      {"\u0633\u0644\u0627\u0645 Flock 12", {3, 4}},
  };
  FXFont sans(app, "sans", 9), helvetica(app, "helvetica", 9);  // with Hebrew and Arabic, without
  sans.create();
  helvetica.create();
  ASSERT_TRUE(sans.hasChar(0x5E9) && sans.hasChar(0xFEFC)) << "the screen's font lacks Hebrew or Arabic";
  ASSERT_FALSE(helvetica.hasChar(0x5E9) || helvetica.hasChar(0x633));
  FXFont* fonts[] = {&sans, &helvetica};
  kvTempDir tmp;
  const std::string ps = tmp.file("rtl.ps"), pdf = tmp.file("rtl.pdf");
  const int x0 = 40, step = 40;
  double scaleX = 0, scaleY = 0;
  {
    FXPrinter job = a4Job(ps, true);
    cDCNativePrinter dc(app);
    ASSERT_TRUE(dc.beginPrint(job));
    reportUnits(dc, job);
    scaleX = dc.scaleX;
    scaleY = dc.scaleY;
    ASSERT_TRUE(dc.beginPage(1));
    dc.setForeground(FXRGB(0, 0, 0));
    int row = 1;
    for (FXFont* font : fonts) {
      dc.setFont(font);
      for (const auto& l : lines) kvDraw::text(dc, font, x0, step * row++, l.typed, (FXint)strlen(l.typed));
    }
    ASSERT_TRUE(dc.endPage());
    ASSERT_TRUE(dc.endPrint());
  }
  const std::vector<kvPrintedPage> pages = kvGsPages(ps, tmp.path());
  ASSERT_EQ(pages.size(), 1u);
  ASSERT_TRUE(kvGsPdf(ps, pdf));
  const std::vector<kvPrintedWord> words = kvPdfWords(pdf);
  const double top = 80;  // the job's top margin: device y 0 on paper
  int row = 1;
  for (FXFont* font : fonts) {
    for (const auto& l : lines) {
      SCOPED_TRACE(std::string(font->getName().text()) + ": " + l.typed);
      const kvTextMeasure measure = kvDraw::screenMeasure(font);
      const double baseline = top + step * row++ * scaleY;
      const kvPrintedWord *flock = nullptr, *twelve = nullptr;
      for (const kvPrintedWord& w : words) {
        if (std::fabs(w.yMax - baseline) > 6) continue;
        if (w.text == "Flock") flock = &w;
        if (w.text == "12") twelve = &w;
      }
      ASSERT_TRUE(flock && twelve) << "the English words did not print";
      EXPECT_NEAR(flock->xMin, x0 * scaleX, 1.5) << "the English words do not start the line";
      // The boxes: ink right of the English words, inside the room the
      // screen gives the line (the printed font's words may be narrower).
      const FXint to = x0 + measure(l.typed, (FXint)strlen(l.typed));
      int left = pages[0].w, right = -1;
      for (int y = (int)(baseline - font->getFontAscent() * scaleY); y <= (int)baseline; y++)
        for (int x = (int)twelve->xMax + 1; x < pages[0].w; x++)
          if (!isWhite(pages[0].at(x, y))) {
            left = std::min(left, x);
            right = std::max(right, x);
          }
      ASSERT_GE(right, 0) << "no boxes after the English words";
      EXPECT_GE(right - left + 1, l.boxes[font == &sans ? 0 : 1] * 3) << "fewer boxes than letters shown";
      EXPECT_LE(right, to * scaleX + 1) << "the boxes reach past the line's end on the screen";
    }
  }
  // One box a shown letter, the word after the English ones.
  const std::string file = kvReadFile(ps);
  for (int f = 0; f < 2; f++)
    for (const auto& l : lines) {
      std::string printed = "[(Flock 12 )";
      for (int k = 0; k < l.boxes[f]; k++) printed += " null";
      printed += "]";
      EXPECT_NE(file.find(printed), std::string::npos) << "no " << printed;
    }
}

// Text drawn on its own background: the background is as wide as the text
// printed, not as the screen's wider font would be.
// A PostScript printer holds 500 operands at most: a long line of glyphs
// (a table cell of Cyrillic, say) is written as arrays of at most 100
// pieces, and prints whole.
TEST_F(PrintContext, LongLinesOfGlyphsFitAPrintersOperandStack) {
  FXApp* app = kvTestApp(true);
  FXFont tiny(app, "helvetica", 2);
  std::string line;
  for (int i = 0; i < 150; i++) line += "\xD0\x94" "a";  // 300 pieces: a glyph, a string
  const std::string operand = cDCPrint::postScriptText(&tiny, line.data(), line.size()).text();
  std::vector<int> open;  // pieces so far of each array not closed yet
  size_t most = 0, pieces = 0;
  for (size_t i = 0; i < operand.size(); i++) {
    const char c = operand[i];
    if (c == '[' || ((c == '/' || c == '(') && !open.empty())) {
      if (!open.empty()) open.back()++;
      if (c == '[') open.push_back(0);
      else pieces++;
    } else if (c == ']') {
      ASSERT_FALSE(open.empty());
      most = std::max(most, (size_t)open.back());
      open.pop_back();
    }
  }
  EXPECT_TRUE(open.empty());
  EXPECT_EQ(pieces, 300u);
  EXPECT_LE(most, 100u) << "an array of " << most << " pieces";

  kvTempDir tmp;
  const std::string ps = tmp.file("long.ps");
  {
    FXPrinter job = a4Job(ps, true);
    cDCNativePrinter dc(app);
    ASSERT_TRUE(dc.beginPrint(job));
    ASSERT_TRUE(dc.beginPage(1));
    dc.setFont(&tiny);
    dc.drawText(40, 40, line.data(), line.size());
    ASSERT_TRUE(dc.endPage());
    ASSERT_TRUE(dc.endPrint());
  }
  ASSERT_TRUE(kvGsAccepts(ps));
  std::string words = kvGsText(ps);
  words.erase(std::remove_if(words.begin(), words.end(), [](char c) { return isspace((unsigned char)c); }), words.end());
  EXPECT_NE(words.find(line), std::string::npos) << words;
}

TEST_F(PrintContext, ImageTextBackgroundEndsWithThePrintedText) {
  FXApp* app = kvTestApp(true);
  FXFont font(app, "helvetica", 10);
  font.create();
  const char* text = "Northfield Poultry Health \xC5\x81\xC3\xB3" "d\xC5\xBA Laboratory";
  kvTempDir tmp;
  const std::string ps = tmp.file("image-text.ps");
  {
    FXPrinter job = a4Job(ps, true);
    cDCNativePrinter dc(app);
    ASSERT_TRUE(dc.beginPrint(job));
    ASSERT_TRUE(dc.beginPage(1));
    dc.setFont(&font);
    dc.setBackground(FXRGB(255, 0, 0));
    dc.setForeground(FXRGB(0, 0, 0));
    dc.drawImageText(100, 100, text, strlen(text));
    ASSERT_TRUE(dc.endPage());
    ASSERT_TRUE(dc.endPrint());
  }
  const Raster r = render(ps);
  ASSERT_GT(r.w, 0);
  int right = 0;
  for (int x = 100; x < r.w; x++)
    for (int y = 80 + 100 - 8; y <= 80 + 100; y++)
      if (isRed(r.at(x, y))) right = std::max(right, x);
  EXPECT_NEAR(right + 1, 100 + cDCPrint::textWidth(&font, text, strlen(text)), 1.5);
}

TEST_F(PrintContext, LongPolylinesAreDrawnWhole) {
  FXApp* app = kvTestApp(true);
  kvTempDir tmp;
  const std::string ps = tmp.file("lines.ps");
  std::vector<FXPoint> points;
  for (int i = 0; i < 128; i++) points.push_back(FXPoint(100 + i * 2, 100));
  points.push_back(FXPoint(100 + 127 * 2, 300));  // the 129th point: a vertical stroke down
  {
    FXPrinter job = a4Job(ps, true);
    cDCNativePrinter dc(app);
    ASSERT_TRUE(dc.beginPrint(job));
    ASSERT_TRUE(dc.beginPage(1));
    dc.setForeground(FXRGB(0, 0, 0));
    dc.drawLines(points.data(), points.size());
    ASSERT_TRUE(dc.endPage());
    ASSERT_TRUE(dc.endPrint());
  }
  const Raster r = render(ps);
  ASSERT_GT(r.w, 0);
  EXPECT_FALSE(isWhite(r.at(100 + 64, 100 + 80))) << "start of the line";
  EXPECT_FALSE(isWhite(r.at(100 + 127 * 2, 250 + 80))) << "the last segment";
}

TEST_F(PrintContext, IconsPrintTheirPixelsAndLeaveTransparentOnesWhite) {
  FXApp* app = kvTestApp(true);
  const FXColor key = FXRGB(192, 192, 192);
  std::vector<FXColor> pixels(20 * 20);
  for (int y = 0; y < 20; y++)
    for (int x = 0; x < 20; x++) pixels[y * 20 + x] = x < 10 ? FXRGB(255, 0, 0) : key;
  FXIcon icon(app, pixels.data(), key, IMAGE_KEEP | IMAGE_ALPHACOLOR, 20, 20);
  icon.create();
  kvTempDir tmp;
  const std::string ps = tmp.file("icon.ps");
  {
    FXPrinter job = a4Job(ps, true);
    cDCNativePrinter dc(app);
    ASSERT_TRUE(dc.beginPrint(job));
    ASSERT_TRUE(dc.beginPage(1));
    dc.drawIcon(&icon, 100, 100);
    ASSERT_TRUE(dc.endPage());
    ASSERT_TRUE(dc.endPrint());
  }
  const Raster r = render(ps);
  ASSERT_GT(r.w, 0);
  EXPECT_TRUE(isRed(r.at(100, 180)));
  EXPECT_TRUE(isRed(r.at(109, 199)));
  EXPECT_TRUE(isWhite(r.at(110, 190))) << "transparent pixels printed";
  EXPECT_TRUE(isWhite(r.at(99, 190)));
  EXPECT_TRUE(isWhite(r.at(105, 200)));
}

TEST_F(PrintContext, FailedFilesAreReportedAsFailures) {
  FXApp* app = kvTestApp(true);
  kvTempDir tmp;
  {
    FXPrinter job = a4Job(tmp.file("missing/dir/x.ps"), true);
    cDCNativePrinter dc(app);
    EXPECT_FALSE(dc.beginPrint(job));
    EXPECT_FALSE(dc.beginPage(1));
    EXPECT_FALSE(dc.endPrint());
  }
  // A file that stops growing: every write after the limit fails, as the
  // program, set up as it sets itself up, meets it.
  signal(SIGXFSZ, SIG_DFL);
  setUpProcess();
  struct rlimit keep;
  getrlimit(RLIMIT_FSIZE, &keep);
  struct rlimit small = keep;
  small.rlim_cur = 6000;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  bool ended = true, laterPage = true;
  {
    FXPrinter job = a4Job(tmp.file("full.ps"), true);
    cDCNativePrinter dc(app);
    ASSERT_TRUE(dc.beginPrint(job));
    ASSERT_TRUE(dc.beginPage(1));
    for (int i = 0; i < 400; i++) dc.fillRectangle(i, i, 10, 10);
    dc.endPage();
    laterPage = dc.beginPage(2);
    ended = dc.endPrint();
  }
  setrlimit(RLIMIT_FSIZE, &keep);
  EXPECT_FALSE(laterPage) << "a page after a failed write";
  EXPECT_FALSE(ended) << "a truncated file reported as printed";
}

// A bare file name (the dialog's own "output.ps") is written in the folder
// the program runs in, where Browse also starts.
TEST_F(PrintContext, ABareFileNameIsWrittenInTheFolderTheProgramRunsIn) {
  FXApp* app = kvTestApp(true);
  kvTempDir tmp;
  const FXString before = FXSystem::getCurrentDirectory();
  ASSERT_TRUE(FXSystem::setCurrentDirectory(tmp.path().c_str()));
  bool printed = false;
  {
    FXPrinter job = a4Job("bare.ps", true);
    cDCNativePrinter dc(app);
    printed = dc.beginPrint(job) && dc.beginPage(1) && dc.endPage() && dc.endPrint();
  }
  EXPECT_TRUE(FXSystem::setCurrentDirectory(before));
  EXPECT_TRUE(printed);
  EXPECT_EQ(kvReadFile(tmp.file("bare.ps")).compare(0, 4, "%!PS"), 0);
}

// The printer route with the print system replaced.
class PrinterRouteTest : public kvWindowTest {
protected:
  void SetUp() override {
    kvWindowTest::SetUp();
    if (const char* kept = getenv("TMPDIR")) keptTmpdir = kept;
    setenv("TMPDIR", spool.path().c_str(), 1);
    kvPrintSystem::printers = [] { return std::vector<FXString>{"lab-laser"}; };
    kvPrintSystem::submit = [this](const sPrintJob& job, FXString& error) {
      jobs.push_back(job);
      struct stat st;
      modes.push_back(stat(job.file.text(), &st) == 0 ? (st.st_mode & 0777) : 0);
      contents.push_back(kvReadFile(job.file.text()));
      if (!accept) error = "printer stopped";
      return accept;
    };
  }
  void TearDown() override {
    kvPrintSystem::submit = kvPrintSystem::cupsSubmit;
    kvPrintSystem::printers = kvPrintSystem::cupsPrinters;
    // The spool folder goes with the test: the programs of later tests write
    // their temporary files where they did before.
    if (keptTmpdir.empty())
      unsetenv("TMPDIR");
    else
      setenv("TMPDIR", keptTmpdir.c_str(), 1);
    kvWindowTest::TearDown();
  }

  FXPrinter printerJob(FXuint media) {
    FXPrinter p = a4Job("", false);
    p.name = "lab-laser";
    p.flags = PRINT_DEST_PAPER;
    p.mediasize = media;
    return p;
  }

  void printOnePage(cDCNativePrinter& dc) {
    ASSERT_TRUE(dc.beginPage(1));
    dc.setForeground(FXRGB(255, 0, 0));
    dc.fillRectangle(10, 10, 100, 50);
    dc.drawText(10, 100, "Printer page", 12);
    ASSERT_TRUE(dc.endPage());
  }

  int spoolFiles() {
    int n = 0;
    DIR* d = opendir(spool.path().c_str());
    while (struct dirent* e = readdir(d))
      if (e->d_name[0] != '.') n++;
    closedir(d);
    return n;
  }

  kvTempDir spool;
  std::string keptTmpdir;
  bool accept = true;
  std::vector<sPrintJob> jobs;
  std::vector<unsigned> modes;
  std::vector<std::string> contents;
};

TEST_F(PrinterRouteTest, FinishedJobGoesToThePrintSystemAsPrivatePostScript) {
  struct Case {
    FXuint media;
    const char* name;
  } cases[] = {{0, "A4"}, {1, "Letter"}};
  for (const Case& c : cases) {
    jobs.clear();
    FXPrinter job = printerJob(c.media);
    cDCNativePrinter dc(app);
    ASSERT_TRUE(dc.beginPrint(job));
    EXPECT_EQ(spoolFiles(), 1);
    printOnePage(dc);
    EXPECT_TRUE(dc.endPrint());
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(std::string(jobs[0].printer.text()), "lab-laser");
    EXPECT_EQ(std::string(jobs[0].media.text()), c.name);
    EXPECT_FALSE(jobs[0].color);
    EXPECT_EQ(modes.back(), 0600u) << "the spooled file is readable by others";
    EXPECT_EQ(contents.back().compare(0, 4, "%!PS"), 0);
    EXPECT_NE(contents.back().find("(Printer page)"), std::string::npos);
    EXPECT_NE(contents.back().find("%%EOF"), std::string::npos) << "handed over before it was complete";
    EXPECT_EQ(spoolFiles(), 0) << "temporary file left behind";
  }

  // A typed printer name reaches the print system as it stands, never a shell.
  jobs.clear();
  const std::string marker = spool.file("injected");
  FXPrinter job = printerJob(0);
  job.name = ("x; touch " + marker + " #").c_str();
  cDCNativePrinter dc(app);
  ASSERT_TRUE(dc.beginPrint(job));
  printOnePage(dc);
  EXPECT_TRUE(dc.endPrint());
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(std::string(jobs[0].printer.text()), "x; touch " + marker + " #");
  EXPECT_NE(access(marker.c_str(), F_OK), 0) << "the printer name ran as a command";
}

TEST_F(PrinterRouteTest, RefusedOrAbandonedJobsFailAndLeaveNothing) {
  accept = false;
  {
    FXPrinter job = printerJob(0);
    cDCNativePrinter dc(app);
    ASSERT_TRUE(dc.beginPrint(job));
    printOnePage(dc);
    EXPECT_FALSE(dc.endPrint()) << "a refused job reported as printed";
    EXPECT_EQ(dc.failure(), cDCNativePrinter::REFUSED);
    EXPECT_EQ(std::string(dc.lastError().text()), "printer stopped");
  }
  EXPECT_EQ(spoolFiles(), 0);
  // The print system went down while the job was drawn: refused, and it says
  // why.
  {
    FXPrinter job = printerJob(0);
    cDCNativePrinter dc(app);
    ASSERT_TRUE(dc.beginPrint(job));
    printOnePage(dc);
    kvPrintSystem::printers = [] { return sPrinterList({}, false); };
    EXPECT_FALSE(dc.endPrint());
    EXPECT_EQ(dc.failure(), cDCNativePrinter::NO_PRINT_SYSTEM);
  }
  EXPECT_EQ(spoolFiles(), 0);
  // No printer at all, or no print system answering: the job does not start,
  // and says which.
  struct Offer {
    sPrinterList list;
    cDCNativePrinter::Failure failure;
  } offers[] = {{sPrinterList({}, true), cDCNativePrinter::NO_PRINTER},
                {sPrinterList({}, false), cDCNativePrinter::NO_PRINT_SYSTEM}};
  for (const Offer& o : offers) {
    kvPrintSystem::printers = [o] { return o.list; };
    jobs.clear();
    {
      FXPrinter job = printerJob(0);
      cDCNativePrinter dc(app);
      EXPECT_FALSE(dc.beginPrint(job));
      EXPECT_EQ(dc.failure(), o.failure);
    }
    EXPECT_TRUE(jobs.empty());
    EXPECT_EQ(spoolFiles(), 0);
  }
  kvPrintSystem::printers = [] { return std::vector<FXString>{"lab-laser"}; };
  accept = true;
  jobs.clear();
  {
    FXPrinter job = printerJob(0);
    cDCNativePrinter* dc = new cDCNativePrinter(app);
    ASSERT_TRUE(dc->beginPrint(job));
    printOnePage(*dc);
    delete dc;  // never ended
  }
  EXPECT_TRUE(jobs.empty()) << "an abandoned job was printed";
  EXPECT_EQ(spoolFiles(), 0) << "an abandoned job left its file";
}

// The print system of the test's own (CUPS with PDF queues): a job reaches
// the queue named, or the default one when none is named, on the paper it
// asks for, every page of it; the default printer is offered first.
class PrintSystemTest : public kvWindowTest {
protected:
  void SetUp() override {
    kvWindowTest::SetUp();
    if (geteuid() != 0) GTEST_SKIP() << "the print system of the tests needs root";
    ASSERT_TRUE(server.running()) << server.why();
    kvPrintSystem::printers = kvPrintSystem::cupsPrinters;
    kvPrintSystem::submit = kvPrintSystem::cupsSubmit;
  }
  kvPrintServer server;
};

TEST_F(PrintSystemTest, JobsReachTheQueueOnTheirPaperAndTheDefaultPrinterComesFirst) {
  // Another queue, first by name; ours the default.
  ASSERT_EQ(server.command({"lpadmin", "-p", "a-front-desk", "-E", "-v", "cups-pdf:/", "-P",
                            "/usr/share/ppd/cups-pdf/CUPS-PDF_noopt.ppd"}),
            0);
  ASSERT_EQ(server.command({"lpadmin", "-d", server.queue()}), 0);
  const sPrinterList offered = kvPrintSystem::printers();
  EXPECT_TRUE(offered.answered);
  ASSERT_EQ(offered.names.size(), 2u);
  EXPECT_EQ(std::string(offered.names[0].text()), server.queue()) << "the default printer is not offered first";
  EXPECT_EQ(std::string(offered.names[1].text()), "a-front-desk");

  FXApp* app = kvTestApp(true);
  FXFont font(app, "helvetica", 12);
  font.create();
  const struct Case {
    const char* name;
    const char* printer;  // empty: the default
    FXuint media;
    const char* size;
  } cases[] = {{"A4 on the queue named", "kvpdf", 0, "595 x 842"},
               {"US Letter on the default queue", "", 1, "612 x 792"}};
  size_t done = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FXPrinter job = a4Job("", false);
    job.name = c.printer;
    job.flags = PRINT_DEST_PAPER;
    job.mediasize = c.media;
    {
      cDCNativePrinter dc(app);
      ASSERT_TRUE(dc.beginPrint(job));
      for (int page = 1; page <= 2; page++) {
        ASSERT_TRUE(dc.beginPage(page));
        dc.setFont(&font);
        const std::string text = "Sheet " + std::to_string(page) + " \u0141\u00F3d\u017A";
        dc.drawText(40, 40, text.data(), text.size());
        ASSERT_TRUE(dc.endPage());
      }
      ASSERT_TRUE(dc.endPrint()) << dc.lastError().text();
    }
    const std::string pdf = server.waitForPdf(++done);
    ASSERT_FALSE(pdf.empty()) << "the print system wrote no PDF";
    std::string info;
    ASSERT_EQ(kvRunProgram({"pdfinfo", pdf}, &info), 0);
    const size_t size = info.find("Page size:");
    ASSERT_NE(size, std::string::npos) << info;
    const size_t value = info.find_first_not_of(' ', size + 10);
    EXPECT_EQ(info.substr(value, info.find(" pts", value) - value), c.size) << "printed on other paper";
    std::vector<std::string> sheets(3);
    for (const kvPrintedWord& w : kvPdfWords(pdf))
      if (w.page >= 1 && w.page <= 2)
        sheets[w.page] += w.text + " ";
      else
        sheets[0] += w.text + " ";
    EXPECT_EQ(sheets[0], "") << "a page too many";
    for (int page = 1; page <= 2; page++)
      EXPECT_EQ(sheets[page], "Sheet " + std::to_string(page) + " \u0141\u00F3d\u017A ");
  }
}

// Finds the child (at any depth) that sends `sel` to its target.
FXWindow* childWithSelector(FXWindow* w, FXSelector sel) {
  for (FXWindow* c = w->getFirst(); c; c = c->getNext()) {
    if (c->getSelector() == sel && dynamic_cast<FXLabel*>(c)) return c;
    if (FXWindow* found = childWithSelector(c, sel)) return found;
  }
  return nullptr;
}

FXListBox* findListBox(FXWindow* w) {
  for (FXWindow* c = w->getFirst(); c; c = c->getNext()) {
    if (FXListBox* l = dynamic_cast<FXListBox*>(c)) return l;
    if (FXListBox* found = findListBox(c)) return found;
  }
  return nullptr;
}

FXComboBox* findComboBox(FXWindow* w) {
  for (FXWindow* c = w->getFirst(); c; c = c->getNext()) {
    if (FXComboBox* l = dynamic_cast<FXComboBox*>(c)) return l;
    if (FXComboBox* found = findComboBox(c)) return found;
  }
  return nullptr;
}

class PrintDialog : public kvWindowTest {};

TEST_F(PrintDialog, OffersA4AndUsLetterWithTheirSizesFromTheFirstUse) {
  FXApp* app = kvTestApp(true);
  FXRegistry& reg = app->reg();
  reg.writeStringEntry("PAPER", "2", "[A3] 842 1190 72 72 72 72");
  reg.writeStringEntry("PAPER", "3", "[Legal] 612 1008 72 72 72 72");
  reg.writeIntEntry("PRINTER", "media", 2);
  kvPrintSystem::printers = [] { return std::vector<FXString>{"front-desk", "lab-laser"}; };
  FXMainWindow* main = new FXMainWindow(app, "main");
  main->create();
  {
    cPrintDialog dialog(main, "Print");
    dialog.create();
    FXPrinter p;
    dialog.getPrinter(p);
    EXPECT_EQ(p.mediasize, 0u) << "a stored index of 2 comes back as A4";
    EXPECT_DOUBLE_EQ(p.mediawidth, A4_W);
    EXPECT_DOUBLE_EQ(p.mediaheight, A4_H);
    EXPECT_DOUBLE_EQ(p.leftmargin, 80);
    EXPECT_DOUBLE_EQ(p.topmargin, 80);
    EXPECT_EQ(p.flags & PRINT_LANDSCAPE, 0u);
    EXPECT_EQ(std::string(p.name.text()), "front-desk") << "the print system's default printer";

    FXListBox* papers = findListBox(&dialog);
    ASSERT_NE(papers, nullptr);
    ASSERT_EQ(papers->getNumItems(), 2);
    EXPECT_EQ(std::string(papers->getItemText(0).text()), "A4");
    EXPECT_EQ(std::string(papers->getItemText(1).text()), "US Letter");
    FXComboBox* printers = findComboBox(&dialog);
    ASSERT_NE(printers, nullptr);
    ASSERT_EQ(printers->getNumItems(), 2);
    EXPECT_EQ(std::string(printers->getItemText(1).text()), "lab-laser");

    EXPECT_STREQ(reg.readStringEntry("PAPER", "0", ""), "[A4] 595.27559 841.88976 80 80 80 80");
    EXPECT_STREQ(reg.readStringEntry("PAPER", "1", ""), "[US Letter] 612 792 72 72 72 72");
    EXPECT_FALSE(reg.existingEntry("PAPER", "2"));
    EXPECT_FALSE(reg.existingEntry("PAPER", "3"));
    EXPECT_NE(kvReadFile(kvSettingsFile()).find("media=0"), std::string::npos) << "index not stored at once";

    // Portrait only, and the properties button goes on the first update.
    FXWindow* portrait = childWithSelector(&dialog, FXPrintDialog::ID_PORTRAIT);
    ASSERT_NE(portrait, nullptr);
    EXPECT_FALSE(portrait->getParent()->shown());
    FXWindow* properties = childWithSelector(&dialog, FXPrintDialog::ID_PROPERTIES);
    ASSERT_NE(properties, nullptr);
    dialog.show(PLACEMENT_OWNER);
    kvPump();
    EXPECT_FALSE(properties->shown());
    // Wait until the window system has mapped it (no black picture).
    kvWaitFor([&] {
      for (FXColor c : kvWindowPixels(&dialog))
        if (c != FXRGB(0, 0, 0)) return true;
      return false;
    });
    EXPECT_TRUE(kvScreenshotTree(&dialog, "screenshots/print-dialog.png"));

    // Choosing US Letter gives its size.
    papers->setCurrentItem(1);
    dialog.handle(papers, FXSEL(SEL_COMMAND, FXPrintDialog::ID_MEDIA), (void*)(FXival)1);
    dialog.getPrinter(p);
    EXPECT_EQ(p.mediasize, 1u);
    EXPECT_DOUBLE_EQ(p.mediawidth, 612);
    EXPECT_DOUBLE_EQ(p.mediaheight, 792);
    EXPECT_DOUBLE_EQ(p.leftmargin, 72);
  }
  delete main;
  kvPrintSystem::printers = kvPrintSystem::cupsPrinters;
}

// The spinners of the page range and of the copies, in the dialog's order.
std::vector<FXSpinner*> spinners(FXWindow* w) {
  std::vector<FXSpinner*> out;
  for (FXWindow* c = w->getFirst(); c; c = c->getNext()) {
    if (FXSpinner* s = dynamic_cast<FXSpinner*>(c)) out.push_back(s);
    for (FXSpinner* s : spinners(c)) out.push_back(s);
  }
  return out;
}

// A lab at the keyboard and mouse, through the X server: a click in the
// field, End and a Backspace for each character it holds, the keys one at a
// time with the program idle between two (its update pass runs, as between a
// person's keys), then Tab, Enter or nothing (the next click ends it). Without
// keys: a click on the field's up arrow.
struct sTyped {
  int field;  // 0 From, 1 To, 2 Copies
  const char* keys;
  FXuint end;  // KEY_Tab, KEY_Return or 0
};

void typeInto(FXSpinner* spinner, const sTyped& t) {
  FXTextField* field = dynamic_cast<FXTextField*>(spinner->getFirst());
  ASSERT_NE(field, nullptr);
  if (!t.keys) {
    FXWindow* up = field->getNext();
    ASSERT_NE(dynamic_cast<FXArrowButton*>(up), nullptr);
    kvXClick(up);
    ASSERT_TRUE(kvXWaitTaken()) << "the click never reached the program";
    kvPump();
    return;
  }
  kvXClick(field);
  ASSERT_TRUE(kvXWaitTaken()) << "the click never reached the program";
  kvXKey(KEY_End);
  for (FXint i = field->getText().length(); i > 0; i--) kvXKey(KEY_BackSpace);
  ASSERT_TRUE(kvXWaitTaken());
  for (const char* k = t.keys; *k; k++) {
    kvXType(std::string(1, *k));
    ASSERT_TRUE(kvXWaitTaken()) << "a key never reached the program";
    kvPump();
  }
  if (t.end) kvXKey(t.end);
  ASSERT_TRUE(kvXWaitTaken());
  kvPump();
}

// The numbers a lab types are taken as typed, within what may be printed,
// whether Tab or Enter ended them or the click on Print did; a typed number
// that had to change is told, and that Print is refused once so that the lab
// sees what will be printed. Each case is typed both ways.
TEST_F(PrintDialog, FromToAndCopiesTakeTypedNumbersWithinWhatMayBePrinted) {
  if (!kvXInputAvailable()) GTEST_SKIP() << "the display has no XTEST";
  FXApp* app = kvTestApp(true);
  kvPrintSystem::printers = [] { return std::vector<FXString>{"front-desk"}; };
  FXMainWindow* main = new FXMainWindow(app, "main", nullptr, nullptr, DECOR_ALL, 0, 0, 400, 300);
  main->create();
  main->show(PLACEMENT_SCREEN);
  const FXuint pages = 608, most = cPrintDialog::MOST_COPIES;
  enum { NONE = 0, FROM = 1, TO = 2, COPIES = 4 };
  const struct {
    const char* name;
    std::vector<sTyped> typed;
    FXuint from, to, copies;
    int told;  // the fields the word names
  } cases[] = {
      {"From", {{0, "2", KEY_Tab}}, 2, pages, 1, NONE},
      {"To, with Enter", {{1, "2", KEY_Return}}, 1, 2, 1, NONE},
      {"copies", {{2, "3", KEY_Tab}}, 1, pages, 3, NONE},
      {"pages 1 to 2, two copies", {{1, "2", KEY_Tab}, {0, "1", KEY_Tab}, {2, "2", KEY_Return}}, 1, 2, 2, NONE},
      {"the last page and the most copies", {{0, "608", KEY_Tab}, {2, "1000", KEY_Tab}}, pages, pages, most, NONE},
      {"From past the last page", {{0, "700", KEY_Tab}}, pages, pages, 1, FROM},
      {"To past the last page", {{1, "99999", KEY_Return}}, 1, pages, 1, TO},
      {"page 0", {{0, "0", KEY_Tab}}, 1, pages, 1, FROM},
      {"To before From", {{0, "10", KEY_Tab}, {1, "3", KEY_Tab}}, 10, 10, 1, TO},
      {"From after To", {{1, "3", KEY_Tab}, {0, "10", KEY_Return}}, 3, 3, 1, FROM},
      {"no copies", {{2, "0", KEY_Return}}, 1, pages, 1, COPIES},
      {"more copies than allowed", {{2, "1001", KEY_Tab}}, 1, pages, most, COPIES},
      {"far more copies", {{2, "5000", KEY_Tab}}, 1, pages, most, COPIES},
      {"a page and copies beyond", {{1, "609", KEY_Tab}, {2, "20000", KEY_Tab}}, 1, pages, most, TO | COPIES},
      {"a number beyond, typed again within", {{2, "5000", KEY_Tab}, {2, "7", KEY_Tab}}, 1, pages, 7, NONE},
      {"the arrow past the most copies", {{2, "1000", KEY_Tab}, {2, nullptr, 0}}, 1, pages, most, NONE},
      {"From left empty", {{0, "5", KEY_Tab}, {0, "", KEY_Tab}}, 1, pages, 1, FROM},
      {"To left empty", {{0, "5", KEY_Tab}, {1, "", KEY_Tab}}, 5, 5, 1, TO},
      {"copies left empty", {{2, "", KEY_Return}}, 1, pages, 1, COPIES},
      {"the same number typed again", {{2, "1", KEY_Tab}}, 1, pages, 1, NONE},
      {"letters are not taken", {{0, "x7", KEY_Tab}, {1, "ab", KEY_Tab}}, 7, 7, 1, TO},
      {"a negative number", {{1, "-4", KEY_Tab}, {2, "-2", KEY_Tab}}, 1, 1, 1, TO | COPIES},
  };
  const char* const names[] = {"From", "To", "Copies"};
  for (const bool ended : {true, false}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (ended ? ", ended by Tab or Enter" : ", left as typed before Print"));
      kvMessage::shown.clear();
      if (c.told) kvMessage::answers = {MBOX_CLICKED_OK};
      cPrintDialog dialog(main, "Print");
      dialog.create();
      FXPrinter job;
      dialog.getPrinter(job);
      job.firstpage = job.currentpage = job.frompage = 1;
      job.lastpage = job.topage = pages;
      job.numcopies = 1;
      job.flags |= PRINT_PAGES_RANGE;
      dialog.setPrinter(job);
      dialog.show(PLACEMENT_OWNER);
      ASSERT_TRUE(kvWaitShown(&dialog));
      const std::vector<FXSpinner*> fields = spinners(&dialog);
      ASSERT_EQ(fields.size(), 3u);
      for (sTyped t : c.typed) {
        if (!ended) t.end = 0;
        typeInto(fields[t.field], t);
      }
      FXButton* print = dynamic_cast<FXButton*>(childWithSelector(&dialog, FXDialogBox::ID_ACCEPT));
      ASSERT_NE(print, nullptr);
      kvXClick(print);
      ASSERT_TRUE(kvXWaitTaken());
      kvPump();
      if (c.told) {
        ASSERT_EQ(kvMessage::shown.size(), 1u) << "a number typed beyond what may be printed was changed without a word";
        const kvMessage::Shown& word = kvMessage::shown[0];
        EXPECT_EQ(word.kind, kvMessage::WARNING);
        EXPECT_EQ(word.caption, kvText("str_warning"));
        const std::string text = word.text.text();
        EXPECT_EQ(text.find(kvText("str_print_changed").text()), 0u) << text;
        std::string which;
        for (int k = 0; k < 3; k++)
          if (c.told & (1 << k)) which += (which.empty() ? "" : ", ") + std::string(names[k]);
        EXPECT_NE(text.find("Changed: " + which + "\n"), std::string::npos) << text;
        EXPECT_NE(text.find(": 1\u2013608\n"), std::string::npos) << "the pages that may be printed: " << text;
        EXPECT_NE(text.find(": 1\u20131000"), std::string::npos) << "the copies that may be printed: " << text;
        EXPECT_TRUE(dialog.shown()) << "printing went on at once";
        if (std::string(c.name) == "a page and copies beyond" && !ended) {
          EXPECT_TRUE(kvScreenshotTree(&dialog, "screenshots/print-dialog-refused.png"));
        }
        // Print again prints what the fields show.
        kvXClick(print);
        ASSERT_TRUE(kvXWaitTaken());
        kvPump();
        EXPECT_EQ(kvMessage::shown.size(), 1u) << "told twice";
      } else {
        EXPECT_TRUE(kvMessage::shown.empty()) << kvMessage::shown[0].text.text();
      }
      EXPECT_FALSE(dialog.shown()) << "Print was refused";
      dialog.getPrinter(job);
      EXPECT_EQ(job.frompage, c.from);
      EXPECT_EQ(job.topage, c.to);
      EXPECT_EQ(job.numcopies, c.copies);
      // The fields show what was printed.
      const FXuint shown[] = {c.from, c.to, c.copies};
      for (int i = 0; i < 3; i++) {
        FXTextField* field = dynamic_cast<FXTextField*>(fields[i]->getFirst());
        EXPECT_EQ(std::string(field->getText().text()), std::to_string(shown[i])) << "field " << i;
      }
      if (std::string(c.name) == "pages 1 to 2, two copies" && ended) {
        EXPECT_TRUE(kvScreenshotTree(&dialog, "screenshots/print-dialog-typed.png"));
      }
    }
  }
  // The word as a lab sees it: a real box over the dialog.
  kvRealBoxes();
  {
    cPrintDialog dialog(main, "Print");
    dialog.create();
    dialog.show(PLACEMENT_OWNER);
    ASSERT_TRUE(kvWaitShown(&dialog));
    typeInto(spinners(&dialog)[2], {2, "5000", 0});
    FXWindow* owner = nullptr;
    kvAutoAnswer answer(app);
    answer.push(FXMessageBox::ID_CLICKED_OK, [&](FXTopWindow* box) {
      owner = box->getOwner();
      EXPECT_TRUE(kvScreenshotTree(box, "screenshots/print-dialog-word.png"));
    });
    kvXClick(childWithSelector(&dialog, FXDialogBox::ID_ACCEPT));
    ASSERT_TRUE(kvXWaitTaken());
    kvPump();
    EXPECT_EQ(answer.titles, std::vector<std::string>{"Warning"});
    EXPECT_EQ(owner, &dialog);
    EXPECT_TRUE(dialog.shown());
  }
  delete main;
  kvPrintSystem::printers = kvPrintSystem::cupsPrinters;
}

}  // namespace
