#include "cHorizontalSeparator.h"
#include "cLabel.h"
#include "cText.h"
#include "cTextField.h"
#include "cVChart.h"
#include "kvDraw.h"
#include "reportTestSupport.h"

namespace {

const FXColor WHITE = FXRGB(255, 255, 255);
const FXColor BLACK = FXRGB(0, 0, 0);
const FXColor GREY = FXRGB(220, 220, 220);

class ReportLayout : public ReportTest {
protected:
  void SetUp() override {
    ReportTest::SetUp();
    r = open();
  }
  // The widgets placed on a page, in order.
  std::vector<FXWindow*> placed(int page) { return childrenOf(r->getPageContents(page)); }
  // Leaves `room` pixels on the page being filled.
  void leave(int room) { r->usedHeight = r->pageHeight - room; }

  // A prepared table as the generators build it: row 0 the titles, then
  // `rows` data rows of "r<row>c<col>"; a child of `parent` (the report
  // window when null), `width` pixels wide.
  cColorTable* prepared(int rows, int cols, FXint width = 0, FXComposite* parent = nullptr) {
    cColorTable* t = new cColorTable(parent ? parent : r, nullptr, 0, 0, 0, 0, width, 100);
    t->setTableSize(rows + 1, cols);
    for (int c = 0; c < cols; c++) {
      t->setItemText(0, c, FXStringFormat("T%d", c));
      for (int i = 1; i <= rows; i++) t->setItemText(i, c, FXStringFormat("r%dc%d", i, c));
    }
    return t;
  }

  cVChart* chart(FXint height) {
    cVChart* c = new cVChart(r, CHART_BARS, LAYOUT_FILL_X | LAYOUT_FIX_HEIGHT, 0, 0, 0, height);
    for (int i = 0; i < 4; i++) {
      sChartObject* it = new sChartObject;
      it->label = FXStringFormat("%d", i + 1);
      it->value = 1 + i * (i % 2 ? 2.5 : 1.0);
      c->dataSet()->insert(FXStringVal(i).text(), it);
    }
    c->setTitle("Titer groups");
    return c;
  }

  cMDIReport* r = nullptr;
};

// ------------------------------------------------------------------ lines

TEST_F(ReportLayout, KeptTitleNearThePageEndBecomesTheContinuationLine) {
  leave(120);
  r->addTitle("Case list", JUSTIFY_LEFT, true);
  EXPECT_EQ(r->layoutPage, 1);
  EXPECT_TRUE(placed(0).empty());
  std::vector<FXWindow*> onNew = placed(1);
  ASSERT_EQ(onNew.size(), 1u) << "a title label besides the continuation line";
  EXPECT_EQ(static_cast<cLabel*>(onNew[0])->getText(), "Continued: Case list");
  EXPECT_TRUE(static_cast<cLabel*>(onNew[0])->getJustify() & JUSTIFY_LEFT);
  EXPECT_EQ(r->usedHeight, 34);
  EXPECT_EQ(r->continuationTitle, "Case list");

  // An empty title changes nothing, the kept title included.
  r->addTitle("", 0, false);
  EXPECT_EQ(r->continuationTitle, "Case list");
  EXPECT_EQ(placed(1).size(), 1u);

  // Without keep the title stands on the new page itself.
  leave(129);
  r->addTitle("Totals", 0, false);
  EXPECT_EQ(r->layoutPage, 2);
  EXPECT_EQ(r->continuationTitle, "");
  onNew = placed(2);
  ASSERT_EQ(onNew.size(), 1u);
  cLabel* title = static_cast<cLabel*>(onNew[0]);
  EXPECT_EQ(title->getText(), "Totals");
  EXPECT_EQ(title->getHeight(), 20);
  EXPECT_EQ(r->usedHeight, 24);
  EXPECT_EQ(title->getFont()->getName(), "Arial Black");
  EXPECT_EQ(title->getFont()->getSize(), 90u);

  // With room enough it stays.
  leave(130);
  r->addTitle("Statistics", 0, true);
  EXPECT_EQ(r->layoutPage, 2);
}

TEST_F(ReportLayout, LinesHaveTheirFontsColoursAndNeverBreakAPage) {
  struct Case {
    const char* name;
    std::function<void(cMDIReport*, const FXString&, int)> add;
    const char* text;
    const char* shown;
    FXint height;
    FXuint weight;
    FXColor fore, back;
  } cases[] = {
      {"subtitle", [](cMDIReport* w, const FXString& t, int o) { w->addSubTitle(t, o); }, "Plate 1", "Plate 1", 15,
       FXFont::Bold, BLACK, WHITE},
      {"error", [](cMDIReport* w, const FXString& t, int o) { w->addError(t, o); }, "Invalid plate",
       " Invalid plate ", 15, FXFont::Bold, WHITE, FXRGB(150, 0, 0)},
      {"success", [](cMDIReport* w, const FXString& t, int o) { w->addSuccess(t, o); }, "Valid plate", "Valid plate",
       15, FXFont::Bold, FXRGB(0, 150, 0), WHITE},
  };
  leave(5);
  int count = 0;
  for (const Case& c : cases) {
    const int before = r->usedHeight;
    c.add(r, "", JUSTIFY_LEFT);
    EXPECT_EQ(r->usedHeight, before) << c.name << ": empty text placed something";
    c.add(r, c.text, JUSTIFY_LEFT);
    EXPECT_EQ(r->layoutPage, 0) << c.name;
    ASSERT_EQ((int)placed(0).size(), ++count) << c.name;
    cLabel* line = static_cast<cLabel*>(placed(0).back());
    EXPECT_EQ(line->getText(), c.shown) << c.name;
    EXPECT_EQ(line->getHeight(), c.height) << c.name;
    EXPECT_EQ(r->usedHeight, before + c.height + 4) << c.name;
    EXPECT_EQ(line->getTextColor(), c.fore) << c.name;
    EXPECT_EQ(line->getBackColor(), c.back) << c.name;
    EXPECT_EQ(line->getFont()->getName(), "Arial") << c.name;
    EXPECT_EQ(line->getFont()->getSize(), 80u) << c.name;
    EXPECT_EQ(line->getFont()->getWeight(), c.weight) << c.name;
    EXPECT_EQ(line->getJustify() & (JUSTIFY_LEFT | JUSTIFY_BOTTOM), (FXuint)(JUSTIFY_LEFT | JUSTIFY_BOTTOM));
    EXPECT_TRUE(line->getLayoutHints() & LAYOUT_FIX_HEIGHT);
    EXPECT_EQ(line->getTarget(), r);
    EXPECT_EQ(line->getSelector(), (FXSelector)cMDIReport::ID_PAGEWIDGET);
  }
  EXPECT_EQ(r->pageCount, 1);
}

// ------------------------------------------------------------ text blocks

TEST_F(ReportLayout, TextBlocksTakeALineHeightPerLineAndMoveWhole) {
  struct Case {
    const char* name;
    std::function<void(cMDIReport*, const FXString&, int, bool)> add;
    const char* face;
    FXuint size;
    FXuint weight;
  } cases[] = {
      {"text", [](cMDIReport* w, const FXString& t, int o, bool i) { w->addText(t, o, i); }, "Helvetica", 70,
       FXFont::Normal},
      {"bold", [](cMDIReport* w, const FXString& t, int o, bool i) { w->addTextBold(t, o, i); }, "Helvetica", 70,
       FXFont::Bold},
      {"mono", [](cMDIReport* w, const FXString& t, int o, bool i) { w->addTextMono(t, o, i, true); }, "Courier", 80,
       FXFont::Normal},
      {"bold mono", [](cMDIReport* w, const FXString& t, int o, bool i) { w->addTextBoldMono(t, o, i, false); },
       "Courier", 80, FXFont::Bold},
  };
  for (const Case& c : cases) {
    FXFont probe(oApplicationManager, c.face, c.size / 10, c.weight);
    probe.create();
    const int height = 3 * probe.getFontHeight();
    // Room for the block as measured, and one pixel less.
    for (int missing : {0, 1}) {
      r->nextPage();
      const int page = r->layoutPage;
      c.add(r, "", 0, false);
      EXPECT_TRUE(placed(page).empty()) << c.name << ": an empty block was placed";
      leave(height - missing);
      c.add(r, "Owner: North farm\nGrower: Hill\nBirth date: 2024-01-05", JUSTIFY_LEFT, true);
      const int expected = missing ? page + 1 : page;
      ASSERT_EQ(r->layoutPage, expected) << c.name << ", " << missing << " pixel missing";
      ASSERT_EQ(placed(expected).size(), 1u);
      cLabel* block = static_cast<cLabel*>(placed(expected)[0]);
      EXPECT_EQ(block->getHeight(), height) << c.name;
      EXPECT_EQ(block->getPadLeft(), 40) << c.name;
      EXPECT_EQ(block->getFont()->getName(), c.face) << c.name;
      EXPECT_EQ(block->getFont()->getSize(), c.size) << c.name;
      EXPECT_EQ(block->getFont()->getWeight(), c.weight) << c.name;
      if (missing) {
        EXPECT_TRUE(placed(page).empty()) << c.name << ": a part stayed on the full page";
        EXPECT_EQ(r->usedHeight, height + 4) << c.name;
      } else {
        EXPECT_EQ(r->usedHeight, r->pageHeight + 4) << c.name;
      }
    }
  }
  EXPECT_EQ(r->getTextWidth("Poultry"), [] {
    FXFont f(oApplicationManager, "Helvetica", 7, FXFont::Normal);
    f.create();
    return f.getTextWidth("Poultry");
  }());
}

// A block taller than the room left moves whole to a new page when a fresh
// page holds it; a taller one flows: its lines fill the room left and go on
// at the top of new pages. A case's long comments showed nothing under
// "Case" on the first page and ran past the bottom of the next.
TEST_F(ReportLayout, BlocksTallerThanAPageFlowOverPages) {
  FXFont probe(oApplicationManager, "Helvetica", 7, FXFont::Normal);
  probe.create();
  const int lineHeight = probe.getFontHeight();
  struct Case {
    const char* name;
    int sentences;    // 0: as many typed lines as a fresh page holds, plus `extra`
    int extra;
    bool typedLines;  // one sentence a line, or one paragraph broken by the width
    bool kept;        // under a kept title: new pages start with its continuation line
    bool flows;       // its first lines stand on the page it was added to
  } cases[] = {
      {"96 typed lines", 96, 0, true, true, true},
      {"one paragraph of 12,000 characters", 220, 0, false, false, true},
      {"a fresh page full", 0, 0, true, false, false},
      {"a fresh page full below the continuation line", 0, 0, true, true, false},
      {"a line more than a fresh page", 0, 1, true, false, true},
      {"a line more than a fresh page below the continuation line", 0, 1, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    r->continuationTitle = FXString::null;
    r->nextPage();
    r->addTitle("Case 7 - Flock1", JUSTIFY_LEFT, c.kept);
    r->addSubTitle("Case", 0);
    const int start = r->layoutPage;
    leave(100);
    const FXString text = c.sentences ? labBook(c.sentences, c.typedLines)
                                      : labBook(r->freshRoom() / lineHeight + c.extra, true);
    r->addText(text, JUSTIFY_LEFT, true);

    // The parts, in order: the block's labels after the subtitle.
    std::vector<std::pair<int, cLabel*>> parts;
    for (int p = start; p < r->pageCount; p++) {
      std::vector<FXWindow*> on = placed(p);
      for (size_t i = 0; i < on.size(); i++) {
        cLabel* l = dynamic_cast<cLabel*>(on[i]);
        if (!l || l->getFont()->getName() != "Helvetica") continue;
        parts.push_back({p, l});
        const bool first = parts.size() == 1;
        // A part stands first on its page, under the continuation line when
        // there is one, except the first of a block that flows.
        if (!(first && c.flows)) {
          EXPECT_EQ(i, c.kept ? 1u : 0u) << "page " << p;
          if (c.kept) {
            EXPECT_EQ(static_cast<cLabel*>(on[0])->getText(), "Continued: Case 7 - Flock1");
          }
        }
        EXPECT_EQ(l->getHeight(), (int)l->textLines(l->getWidth()).size() * lineHeight) << "page " << p;
        // The layout has always let the last widget take the content frame's bottom padding.
        EXPECT_LE(l->getY() + l->getHeight(), r->getPageContents(p)->getHeight() + 4) << "runs past page " << p;
      }
    }
    ASSERT_FALSE(parts.empty());
    EXPECT_EQ(parts[0].first, c.flows ? start : start + 1) << "where the block begins";
    for (size_t i = 1; i < parts.size(); i++) EXPECT_EQ(parts[i].first, parts[i - 1].first + 1);
    if (!c.flows) {
      EXPECT_EQ(parts.size(), 1u);
      EXPECT_EQ(parts[0].second->getText(), text) << "moved whole";
    }
    // Every line of the block once, in order, broken where the whole block breaks.
    std::vector<FXString> shown;
    for (const auto& part : parts) {
      cLabel* l = part.second;
      for (const FXString& line : kvLineTexts(l->getText(), l->textLines(l->getWidth()))) shown.push_back(line);
    }
    FXFont* blockFont = parts[0].second->getFont();
    EXPECT_EQ(shown, kvLineTexts(text, kvBreakLines(text, r->lineRoom() - 40, kvDraw::screenMeasure(blockFont))));
    EXPECT_LE(r->usedHeight, r->pageHeight + 4);
  }
}

// ----------------------------------------------------------------- tables

struct TableCase {
  const char* name;
  int dataRows, cols;
  FXint width;     // of the prepared table
  bool indent;
  int room;        // pixels left before (-1: a fresh page)
  std::vector<int> blockRows;  // rows of each block, title row included
  std::vector<int> blockPages;
  int usedAfter;
};

class ReportTables : public ReportLayout, public ::testing::WithParamInterface<TableCase> {};

TEST_P(ReportTables, CutIntoBlocksWithTheTitleRowOnTop) {
  const TableCase& c = GetParam();
  if (c.room >= 0) leave(c.room);
  r->addTable(prepared(c.dataRows, c.cols, c.width), c.indent);
  for (FXWindow* w : childrenOf(r)) EXPECT_EQ(dynamic_cast<cColorTable*>(w), nullptr) << "prepared table kept";
  std::vector<sPlacedTable> tables = placedTables(r);
  ASSERT_EQ(tables.size(), 1u);
  const sPlacedTable& got = tables[0];
  std::vector<int> rows;
  for (cColorTable* b : got.blocks) rows.push_back(b->getNumRows());
  EXPECT_EQ(rows, c.blockRows);
  EXPECT_EQ(got.blockPages, c.blockPages);
  EXPECT_EQ(r->usedHeight, c.usedAfter);
  // Every data row once, in order, under the titles.
  ASSERT_EQ((int)got.rows.size(), c.dataRows + 1);
  for (int col = 0; col < c.cols; col++) EXPECT_EQ(got.rows[0][col], FXStringFormat("T%d", col).text());
  for (int i = 1; i <= c.dataRows; i++) EXPECT_EQ(got.rows[i][0], FXStringFormat("r%dc0", i).text()) << i;
  // No block reaches below its page's content frame.
  for (cColorTable* b : got.blocks) {
    FXint x = 0, y = 0;
    b->translateCoordinatesTo(x, y, b->getParent()->getParent(), 0, 0);
    EXPECT_LE(y + b->getHeight(), r->pageHeight) << "a block runs off its page";
    EXPECT_EQ(b->getHeight(), b->getNumRows() * 15);
    EXPECT_FALSE(b->isEnabled());
  }
}

// A fresh page and a table 150 pixels wide, indented, 20 data rows: spread into 13 and 9.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReportTables,
    ::testing::Values(
        TableCase{"balanced", 20, 2, 150, true, -1, {13, 9}, {0, 0}, 13 * 15 + 4},
        TableCase{"few rows stay one block", 15, 2, 150, true, -1, {16}, {0}, 16 * 15 + 4},
        TableCase{"narrow near the end", 16, 2, 150, true, 130, {8, 8, 3}, {0, 0, 0}, 825 - 130 + 8 * 15 + 4},
        TableCase{"long over pages", 150, 6, 600, false, -1, {54, 54, 45}, {0, 1, 2}, 45 * 15 + 4},
        TableCase{"starts on a new page", 10, 6, 600, false, 79, {11}, {1}, 11 * 15 + 4}),
    [](const ::testing::TestParamInfo<TableCase>& i) {
      std::string n = i.param.name;
      for (char& ch : n)
        if (!isalnum((unsigned char)ch)) ch = '_';
      return n;
    });

TEST_F(ReportLayout, TableOfTitlesOnlyPlacesNothingAndIsDestroyed) {
  cColorTable* t = prepared(0, 3);
  const int before = r->usedHeight;
  r->addTable(t, false);
  EXPECT_TRUE(placed(0).empty());
  EXPECT_EQ(r->usedHeight, before);
  for (FXWindow* w : childrenOf(r)) EXPECT_EQ(dynamic_cast<cColorTable*>(w), nullptr) << "prepared table kept";
  r->addTable(nullptr, false);
  EXPECT_TRUE(placed(0).empty());
}

TEST_F(ReportLayout, PlateTableKeepsItsHeadingsGreyAndCopiesColours) {
  cColorTable* t = prepared(3, 4);
  const FXColor pink = FXRGB(255, 200, 200), red = FXRGB(200, 0, 0), blue = FXRGB(0, 0, 200);
  for (int i = 0; i <= 3; i++)
    for (int c = 0; c < 4; c++) t->setCellColor(i, c, pink);
  t->getItem(1, 1)->textColor = red;
  t->getItem(1, 1)->useTextColor = true;
  t->getItem(1, 2)->textColor = blue;  // its own colour, not used
  t->getItem(1, 0)->textColor = red;   // a row title keeps black
  t->getItem(1, 0)->useTextColor = true;
  t->getItem(0, 1)->textColor = red;   // a column title keeps black
  t->getItem(0, 1)->useTextColor = true;
  r->addPlateTable(t, false);
  std::vector<sPlacedTable> tables = placedTables(r);
  ASSERT_EQ(tables.size(), 1u);
  ASSERT_EQ(tables[0].blocks.size(), 1u);
  cColorTable* b = tables[0].blocks[0];
  EXPECT_EQ(b->getRowHeight(1), 30);
  EXPECT_TRUE(b->isHorzGridShown());
  EXPECT_EQ(b->getGridColor(), FXRGB(150, 150, 150));
  for (int i = 0; i <= 3; i++)
    for (int c = 0; c < 4; c++) {
      const bool heading = i == 0 || c == 0;
      EXPECT_EQ(b->getCellColor(i, c), heading ? GREY : pink) << i << "," << c;
    }
  EXPECT_EQ(b->getItem(1, 1)->textColor, red);
  EXPECT_EQ(b->getItem(1, 2)->textColor, BLACK);
  EXPECT_EQ(b->getItem(1, 0)->textColor, BLACK);
  EXPECT_EQ(b->getItem(0, 1)->textColor, BLACK);
  EXPECT_EQ(r->usedHeight, 4 * 30 + 4);
}

TEST_F(ReportLayout, TableStylesAndTextColours) {
  cColorTable* general = prepared(2, 3);
  general->setCellColor(1, 1, FXRGB(255, 0, 0));  // not copied by a general table
  general->getItem(2, 2)->textColor = FXRGB(0, 128, 0);
  general->getItem(2, 2)->useTextColor = true;
  general->getItem(2, 1)->textColor = FXRGB(0, 128, 0);
  r->addTable(general, false);
  r->addSubTitle("Details", 0);
  r->addDetailTable(prepared(2, 3, 0, main), true);
  std::vector<sPlacedTable> tables = placedTables(r);
  ASSERT_EQ(tables.size(), 2u);
  cColorTable* g = tables[0].blocks[0];
  cColorTable* d = tables[1].blocks[0];
  EXPECT_FALSE(g->isHorzGridShown());
  EXPECT_EQ(g->getCellBorderWidth(), 1);
  EXPECT_EQ(g->getCellBorderColor(), FXRGB(130, 130, 130));
  EXPECT_EQ(g->getCellColor(1, 1), WHITE);
  EXPECT_EQ(g->getCellColor(0, 1), GREY);
  EXPECT_EQ(g->getItem(2, 2)->textColor, FXRGB(0, 128, 0));
  EXPECT_EQ(g->getItem(2, 1)->textColor, BLACK);
  EXPECT_EQ(g->getItemBorders(1, 0) & FXTableItem::LBORDER, (FXuint)FXTableItem::LBORDER);
  EXPECT_EQ(g->getItemBorders(1, 2) & FXTableItem::RBORDER, (FXuint)FXTableItem::RBORDER);
  EXPECT_EQ(g->getItemBorders(2, 1) & FXTableItem::BBORDER, (FXuint)FXTableItem::BBORDER);
  EXPECT_EQ(g->getItemBorders(1, 1), 0u);
  EXPECT_EQ(g->getFont()->getName(), "Helvetica");
  EXPECT_EQ(d->getFont()->getName(), "Arial");
  EXPECT_EQ(d->getFont()->getSize(), 60u);
  EXPECT_TRUE(d->isVertGridShown());
  EXPECT_EQ(d->getCellBorderColor(), FXRGB(110, 110, 110));
  EXPECT_EQ(static_cast<FXHorizontalFrame*>(d->getParent())->getPadLeft(), 40);
  // The prepared tables are gone, the one of the main window too.
  for (FXWindow* w : childrenOf(main)) EXPECT_EQ(dynamic_cast<cColorTable*>(w), nullptr) << "prepared table kept";
}

// A table that fills the page's width to the pixel, or blocks side by side
// that fill it with the room between them, stand whole: each block as wide
// as its drawing (a grid's last rule right of its columns) and inside the
// page. One pixel more and the blocks go one under the other.
TEST_F(ReportLayout, TablesAsWideAsThePageStandWhole) {
  enum Kind { general, detail, plate };
  const struct {
    const char* name;
    Kind kind;
    bool indent;
    std::vector<FXint> widths;  // given to a plate table's columns (4 added)
    int across;                 // blocks side by side in the first band
    bool fills;                 // they reach the page's right edge
  } cases[] = {
      // A long id narrows to what the page holds.
      {"a long id, no grid", general, false, {}, 1, true},
      {"a long id, a grid", detail, false, {}, 1, true},
      {"a long id, a grid, indented", detail, true, {}, 1, true},
      // 2 x (164 + 164 + a rule) and 4 between: 662, the page to the pixel.
      {"two blocks exactly across", plate, false, {160, 160}, 2, true},
      {"a pixel more for two blocks", plate, false, {160, 161}, 1, false},
      // 40 indented: 2 x (154 + 154 + a rule) and 4 between.
      {"two blocks exactly across, indented", plate, true, {150, 150}, 2, true},
      {"a pixel more indented", plate, true, {151, 150}, 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    delete r;
    r = open();
    cColorTable* t = prepared(c.kind == plate ? 40 : 2, c.kind == plate ? (int)c.widths.size() : 2);
    if (c.kind == plate) {
      for (int col = 0; col < (int)c.widths.size(); col++) t->setColumnWidth(col, c.widths[col]);
      r->addPlateTable(t, c.indent);
    } else {
      t->setItemText(1, 0, FXString('x', 300));
      if (c.kind == general)
        r->addTable(t, c.indent, sTableTexts{{0}, 1});
      else
        r->addDetailTable(t, c.indent, sTableTexts{{0}, 1});
    }
    r->layout();
    const std::vector<sPlacedTable> tables = placedTables(r);
    ASSERT_EQ(tables.size(), 1u);
    ASSERT_FALSE(tables[0].blocks.empty());
    int across = 0;
    for (cColorTable* b : tables[0].blocks) across += b->getParent() == tables[0].blocks[0]->getParent();
    EXPECT_EQ(across, c.across);
    // The first page's, laid out as shown.
    FXWindow* content = r->getPageContents(0);
    const int edge = content->getWidth() - 4;
    int right = 0;
    for (size_t i = 0; i < tables[0].blocks.size() && tables[0].blockPages[i] == 0; i++) {
      cColorTable* b = tables[0].blocks[i];
      FXint x = 0, y = 0;
      b->translateCoordinatesTo(x, y, content, 0, 0);
      EXPECT_GE(b->getWidth(), b->getContentWidth()) << "a block squeezed";
      EXPECT_LE(x + b->getContentWidth(), edge) << "a block past the page's right edge";
      right = FXMAX(right, x + b->getContentWidth());
    }
    EXPECT_EQ(right == edge, c.fills) << right << " of " << edge;
  }
}

// ----------------------------------------------------------------- charts

TEST_F(ReportLayout, ChartsAndTheirStyleButtons) {
  kvPump();
  for (FXButton* b : {r->pointButton, r->lineButton, r->barButton}) EXPECT_FALSE(b->isEnabled());
  r->addChart(nullptr);
  cVChart* unplaced = chart(200);
  r->addDoubleCharts(nullptr, unplaced);
  EXPECT_TRUE(r->charts.empty());
  delete unplaced;

  r->addDoubleCharts(chart(240), nullptr);
  ASSERT_EQ(r->charts.size(), 1u);
  cVChart* half = r->charts[0].widget;
  ASSERT_NE(half, nullptr);
  EXPECT_EQ(half->getWidth(), r->pageWidth / 2);
  EXPECT_EQ(half->getHeight(), 240);
  EXPECT_EQ(r->usedHeight, 244);
  EXPECT_EQ(r->barButton->getState(), (FXuint)STATE_DOWN);
  kvPump();
  for (FXButton* b : {r->pointButton, r->lineButton, r->barButton}) EXPECT_TRUE(b->isEnabled());

  r->addDoubleCharts(chart(200), chart(260));
  ASSERT_EQ(r->charts.size(), 3u);
  cVChart* left = r->charts[1].widget;
  cVChart* right = r->charts[2].widget;
  ASSERT_TRUE(left && right);
  EXPECT_EQ(r->usedHeight, 244 + 264);
  EXPECT_EQ(left->getParent(), right->getParent());
  EXPECT_EQ(right->getX(), r->pageWidth / 2);

  r->addChart(chart(400));  // 825 - 508 left: a new page
  ASSERT_EQ(r->charts.size(), 4u);
  cVChart* wide = r->charts[3].widget;
  ASSERT_NE(wide, nullptr);
  EXPECT_EQ(r->layoutPage, 1);
  EXPECT_EQ(wide->getParent(), r->getPageContents(1));
  EXPECT_EQ(wide->getHeight(), 400);
  EXPECT_EQ(r->usedHeight, 404);

  const std::vector<int> heights = {240, 200, 260, 400};
  for (int i = 0; i < 4; i++) EXPECT_EQ(r->charts[i].height, heights[i]) << "placing order, " << i;

  // Each style reaches the charts built and what is kept of every chart.
  const std::vector<cVChart*> built = {half, left, right, wide};
  for (const auto& style : {std::make_pair(cMDIReport::ID_CHLINE, CHART_LINES),
                            std::make_pair(cMDIReport::ID_CHPOINT, CHART_POINTS),
                            std::make_pair(cMDIReport::ID_CHBAR, CHART_BARS)}) {
    kvCommand(r, style.first);
    for (cVChart* c : built) EXPECT_EQ(c->getType(), (FXuint)style.second);
    for (const sReportChart& c : r->charts) EXPECT_EQ(c.getType(), (FXuint)style.second);
    if (style.first == cMDIReport::ID_CHLINE) {
      EXPECT_EQ(r->lineButton->getState(), (FXuint)STATE_DOWN);
      EXPECT_EQ(r->pointButton->getState(), (FXuint)STATE_UP);
      EXPECT_EQ(r->barButton->getState(), (FXuint)STATE_UP);
    }
  }
  EXPECT_TRUE(r->scrollWindow->shown());
}

// --------------------------------------------------------------- comments

TEST_F(ReportLayout, CommentsBoxesNearThePageEndMoveToANewPage) {
  leave(185);
  r->addComments();
  EXPECT_EQ(r->layoutPage, 1);
  std::vector<FXWindow*> onPage = placed(1);
  ASSERT_EQ(onPage.size(), 2u);
  EXPECT_EQ(static_cast<cLabel*>(onPage[0])->getText(), "Comments");
  cText* box = dynamic_cast<cText*>(onPage[1]);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->getHeight(), 150);
  EXPECT_EQ(box->getText(), "Type your comments here.");
  EXPECT_EQ(box->getSelector(), (FXSelector)cMDIReport::ID_COMMENTS);
  EXPECT_TRUE(box->getTextStyle() & TEXT_WORDWRAP);
  EXPECT_EQ(r->comments, box);
  EXPECT_EQ(r->usedHeight, 19 + 194);

  leave(186);
  r->addComments();
  EXPECT_EQ(r->layoutPage, 1);
  ASSERT_EQ(placed(1).size(), 4u);
  EXPECT_EQ(r->comments, placed(1)[3]);
  EXPECT_NE(r->comments, box);
}

TEST_F(ReportLayout, ScreenshotOfAPageWithEveryKindOfWidget) {
  r->setTitle("Case Analysis");
  r->setHeader("Central veterinary laboratory, serology section");
  r->addTitle("Case 2024-117 / IBD", JUSTIFY_LEFT, true);
  r->addTextBold("Owner: North farm", JUSTIFY_LEFT, true);
  r->addText("Grower: Hill\nBirth date: 2024-01-05\nAge: 5-3", JUSTIFY_LEFT, true);
  r->addTextMono("Lot 4471  expires 2025-06-30", JUSTIFY_LEFT, true, false);
  r->addSuccess("All plates valid", JUSTIFY_LEFT);
  r->addError("Positive control mean below 0.25", JUSTIFY_LEFT);
  r->addDoubleCharts(chart(180), chart(180));
  r->addSubTitle("Samples", JUSTIFY_LEFT);
  cColorTable* t = prepared(30, 4, 0);
  t->getItem(3, 2)->textColor = FXRGB(200, 0, 0);
  t->getItem(3, 2)->useTextColor = true;
  r->addTable(t, true);
  r->addSubTitle("Plate", JUSTIFY_LEFT);
  cColorTable* plate = prepared(3, 6, 0);
  plate->setCellColor(2, 3, FXRGB(255, 220, 120));
  r->addPlateTable(plate, false);
  r->addComments();
  EXPECT_TRUE(shoot(r, "report-layout.png"));
  kvCommand(r, cMDIReport::ID_NEXT);
  EXPECT_TRUE(shoot(r, "report-layout-2.png"));
}

}  // namespace
