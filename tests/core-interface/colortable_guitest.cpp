/*
 * GUI tests for cColorTable, a table whose cells each carry text, a background colour and an
 * editable flag, driven through real commands, synthetic keys and mouse events.
 * ColorTableTest::build makes a 4 x 4 table whose target is a Recorder; the Recorder logs the
 * SEL_REPLACED, SEL_SELECTED and SEL_DESELECTED messages and reads the table back at the moment
 * each arrives. CountingTable logs every drawContents call, so tests can ask whether a change
 * repainted and where. Most tests send a command or event with handle(), call kvPump so queued
 * work runs, and then check cell text, flags, notices, selection or the grabbed pixels. Printing
 * tests paint through onPaint into an image or a PostScript printer context, and Ghostscript reads
 * the PostScript back.
 */
#include <fxkeys.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "cColorTable.h"
#include "cDCNativePrinter.h"

#include <FXPNGImage.h>

#include "core.h"
#include "kvTest.h"
#include "kvXInput.h"

namespace {

// The message id the table is built with; the Recorder's map answers only this id, so a table made
// with id 0 sends it nothing that gets recorded.
const FXSelector TABLE_ID = 1;

// Records what the table tells its target, and the cell text at that moment.
class Recorder : public FXObject {
  FXDECLARE(Recorder)
public:
  // One SEL_REPLACED notice. The text is read while the handler runs, so a test can compare it
  // with the cell afterwards and prove the new text was already stored when the target heard of
  // the change.
  struct Replaced {
    FXTableRange range;
    std::string text;  // text of the range's first cell when notified
  };
  // Set by build before the window is shown; both handlers dereference it, so it must point at the
  // live table before that table sends its first message.
  cColorTable* table = nullptr;
  std::vector<Replaced> replaced;
  std::vector<std::pair<int, int>> selected;    // the cells told of as selected
  std::vector<std::pair<int, int>> deselected;  // and as let go
  // The selection as it stood then: first and last row, first and last column.
  std::vector<std::vector<int>> rangeWhenLetGo;
  // ptr carries the changed range; it is copied by value and its from-corner cell is read at once.
  // Returning 1 tells the table the message was handled.
  long onReplaced(FXObject*, FXSelector, void* ptr) {
    FXTableRange range = *static_cast<FXTableRange*>(ptr);
    replaced.push_back({range, table->getItemText(range.fm.row, range.fm.col).text()});
    return 1;
  }
  // Both SEL_SELECTED and SEL_DESELECTED land here, and the message type picks the vector. A null
  // position is logged as (-1,-1). Only deselection also takes a snapshot of the selection
  // corners, as the table reports them while the notice is handled.
  long onSelected(FXObject*, FXSelector sel, void* ptr) {
    const FXTablePos* pos = static_cast<const FXTablePos*>(ptr);
    (FXSELTYPE(sel) == SEL_SELECTED ? selected : deselected)
        .push_back(pos ? std::make_pair(pos->row, pos->col) : std::make_pair(-1, -1));
    if (FXSELTYPE(sel) == SEL_DESELECTED)
      rangeWhenLetGo.push_back(
          {table->getSelStartRow(), table->getSelEndRow(), table->getSelStartColumn(), table->getSelEndColumn()});
    return 1;
  }
};

// Three entries, each keyed on message type plus TABLE_ID; the SEL_SELECTED and SEL_DESELECTED
// entries share onSelected.
FXDEFMAP(Recorder) RecorderMap[] = {FXMAPFUNC(SEL_REPLACED, TABLE_ID, Recorder::onReplaced),
                                    FXMAPFUNC(SEL_SELECTED, TABLE_ID, Recorder::onSelected),
                                    FXMAPFUNC(SEL_DESELECTED, TABLE_ID, Recorder::onSelected)};
FXIMPLEMENT(Recorder, FXObject, RecorderMap, ARRAYNUMBER(RecorderMap))

// Counts how often the table paints its cells, and keeps where.
class CountingTable : public cColorTable {
public:
  using cColorTable::cColorTable;
  // Tests zero this before a change and compare against zero afterwards, so it counts only paints
  // since the last reset.
  int paints = 0;
  std::vector<FXRectangle> painted;

protected:
  // Logs the rectangle before delegating, so painting itself is unchanged; tests check that a cell
  // is wholly inside one logged rectangle.
  void drawContents(FXDC& dc, FXint x, FXint y, FXint w, FXint h) override {
    paints++;
    painted.push_back(FXRectangle(x, y, w, h));
    cColorTable::drawContents(dc, x, y, w, h);
  }
};

// Each 4 x 4 cell gets its own colour: (0,0) is (40,60,200) and (3,3) would be (190,180,200), with
// blue fixed. Callers with bigger tables pass r % 4 and c % 4, which keeps red at most 190 and
// green at most 180.
FXColor colorOf(int r, int c) { return FXRGB(40 + 50 * r, 60 + 40 * c, 200); }
// For example textOf(1, 2) is "r1c2"; the cut, copy and print tests search for these strings.
std::string textOf(int r, int c) { return "r" + std::to_string(r) + "c" + std::to_string(c); }

// Defaults mean a plain key with no typed text and no modifier held.
void key(FXWindow* w, FXuint code, const char* text = "", FXuint state = 0) { kvStroke(w, code, text, state); }

// Builds one left-button event, with window and root coordinates the same, and hands it straight
// to the widget's handle. It does not go through the event queue, so the table has acted on it by
// the time this returns.
void mouse(FXWindow* w, FXuint type, FXint x, FXint y, FXuint state = 0, FXint clicks = 1) {
  FXEvent ev;
  ev.type = type;
  ev.win_x = x;
  ev.win_y = y;
  ev.root_x = x;
  ev.root_y = y;
  ev.state = state;
  ev.click_count = clicks;
  ev.code = LEFTBUTTON;
  w->handle(w, FXSEL(type, 0), &ev);
}

// Midpoint of column c, from getColumnX and getColumnWidth: a column at x 100 with width 60 gives
// 130.
FXint cellX(cColorTable* t, int c) { return t->getColumnX(c) + t->getColumnWidth(c) / 2; }
FXint cellY(cColorTable* t, int r) { return t->getRowY(r) + t->getRowHeight(r) / 2; }

// An open cell editor shows up as an FXTextField child of the table. Scanning the children
// therefore tells whether editing is under way; null means no editor is open.
FXTextField* editorOf(cColorTable* t) {
  for (FXWindow* w = t->getFirst(); w; w = w->getNext())
    if (w->isMemberOf(FXMETACLASS(FXTextField))) return static_cast<FXTextField*>(w);
  return nullptr;
}

// Fills in width so callers can index the row-major pixel vector as y * width + x.
std::vector<FXColor> grab(FXWindow* w, FXint& width) {
  width = w->getWidth();
  return kvWindowPixels(w);
}

// Compares only red, green and blue, so any difference in alpha between grabbed pixels and FXRGB
// values is ignored.
bool sameRGB(FXColor a, FXColor b) {
  return FXREDVAL(a) == FXREDVAL(b) && FXGREENVAL(a) == FXGREENVAL(b) && FXBLUEVAL(a) == FXBLUEVAL(b);
}

// A 4 x 4 table: every cell has text and its own colour, except (3,3) which
// is empty; cells with an even row + column are editable.
class ColorTableTest : public kvWidgetTest {
protected:
  cColorTable* table = nullptr;
  // Owned by the fixture and outliving the table; build makes it the table's target unless
  // withTarget is false.
  Recorder recorder;

  // withTarget false builds a table with no target, which the Escape tests show changes behaviour.
  // counting swaps in CountingTable. Cell (3,3) is skipped entirely, and the empty-cell tests
  // expect getItem(3,3) to stay null. Cells where r + c is even are editable, e.g. (0,0), (1,1),
  // (2,0); cells such as (0,1) and (2,1) are locked.
  void build(bool withTarget = true, FXuint opts = 0, bool counting = false) {
    newWindow("table", 560, 260);
    FXObject* tgt = withTarget ? &recorder : nullptr;
    FXuint style = opts | LAYOUT_FILL_X | LAYOUT_FILL_Y;
    table = counting ? new CountingTable(win, tgt, TABLE_ID, style) : new cColorTable(win, tgt, TABLE_ID, style);
    recorder.table = table;
    table->setTableSize(4, 4);
    for (int r = 0; r < 4; r++)
      for (int c = 0; c < 4; c++) {
        if (r == 3 && c == 3) continue;
        table->setItemText(r, c, textOf(r, c).c_str());
        table->setCellColor(r, c, colorOf(r, c));
        table->setCellEditable(r, c, (r + c) % 2 == 0);
      }
    showWindow();
  }

  // Copies the cell text out as a std::string, so comparisons do not depend on the FXString's
  // lifetime.
  std::string text(int r, int c) { return table->getItemText(r, c).text(); }

  // Puts a block on the clipboard through another table's copy.
  void copyToClipboard(const std::vector<std::vector<std::string>>& rows) {
    cColorTable* source = new cColorTable(win);
    source->setTableSize((FXint)rows.size(), (FXint)rows[0].size());
    for (size_t r = 0; r < rows.size(); r++)
      for (size_t c = 0; c < rows[r].size(); c++) source->setItemText((FXint)r, (FXint)c, rows[r][c].c_str());
    source->create();
    // selectRange takes start row, end row, start column, end column, so this selects the whole
    // source block.
    source->selectRange(0, (FXint)rows.size() - 1, 0, (FXint)rows[0].size() - 1);
    source->handle(source, FXSEL(SEL_COMMAND, FXTable::ID_COPY_SEL), nullptr);
    kvPump();
  }
};

// ---------------------------------------------------------------- paste, cut, delete

enum Action { PASTE, CUT, DELETE };

// One row of the paste, cut and delete table; every cell not listed in changed must keep its build
// text, colour and flag.
struct EditCase {
  const char* name;
  Action action;
  std::vector<std::vector<std::string>> clip;  // block to paste
  // Selection corners as (fr,fc) to (tr,tc); fr = -1 means the selection is cleared and left
  // empty.
  FXint fr, fc, tr, tc;                         // selection, or fr = -1 for none
  FXint cr, cc;                                 // current cell
  std::vector<std::pair<std::pair<int, int>, std::string>> changed;  // cells whose text changes
  std::vector<FXTableRange> notified;                                // SEL_REPLACED ranges, in order
  // Expected selection afterwards in the same layout; sfr = -1 skips the selection checks.
  FXint sfr, sfc, str, stc;                                          // selection afterwards
};

// Argument order is from-row, from-col, to-row, to-col, unlike selectRange, which takes both rows
// first and then both columns.
FXTableRange range(int fr, int fc, int tr, int tc) {
  FXTableRange r;
  r.fm.row = fr;
  r.fm.col = fc;
  r.to.row = tr;
  r.to.col = tc;
  return r;
}

// gtest prints a parameter through this, so a failure names the case rather than dumping raw
// bytes.
void PrintTo(const EditCase& k, std::ostream* os) { *os << k.name; }

class EditCases : public ColorTableTest, public ::testing::WithParamInterface<EditCase> {};

// The clipboard is filled first because copyToClipboard selects in its own source table. The
// current cell is then placed, any selection dropped, and the case's selection made, so each case
// starts from a known state.
TEST_P(EditCases, ChangeOnlyTheTextOfEditableCells) {
  const EditCase& k = GetParam();
  build();
  if (k.action == PASTE) copyToClipboard(k.clip);
  table->setCurrentItem(k.cr, k.cc);
  table->killSelection();
  // Rows first, then columns: fr, tr, fc, tc.
  if (k.fr >= 0) table->selectRange(k.fr, k.tr, k.fc, k.tc);
  FXSelector id = k.action == PASTE ? FXTable::ID_PASTE_SEL : k.action == CUT ? FXTable::ID_CUT_SEL : FXTable::ID_DELETE_SEL;
  table->handle(table, FXSEL(SEL_COMMAND, id), nullptr);
  kvPump();

  ASSERT_EQ(table->getNumRows(), 4);
  ASSERT_EQ(table->getNumColumns(), 4);
  for (int r = 0; r < 4; r++)
    for (int c = 0; c < 4; c++) {
      // Expected text starts as the build text (empty for (3,3)) and is overridden by any entry in
      // changed for this cell.
      std::string want = (r == 3 && c == 3) ? "" : textOf(r, c);
      for (auto& ch : k.changed)
        if (ch.first.first == r && ch.first.second == c) want = ch.second;
      EXPECT_EQ(text(r, c), want) << "cell " << r << "," << c;
      if (r == 3 && c == 3) {
        EXPECT_EQ(table->getItem(r, c), nullptr) << "the empty cell stays empty";
        continue;
      }
      ASSERT_NE(table->getItem(r, c), nullptr) << "cell " << r << "," << c;
      // Colour and editable flag must survive every action; only text may change.
      EXPECT_EQ(table->getCellColor(r, c), colorOf(r, c)) << "cell " << r << "," << c;
      EXPECT_EQ(table->getCellEditable(r, c), (r + c) % 2 == 0) << "cell " << r << "," << c;
    }

  // Notices must match in number and order; each one also carries the text read while it was
  // handled.
  ASSERT_EQ(recorder.replaced.size(), k.notified.size());
  for (size_t i = 0; i < k.notified.size(); i++) {
    const FXTableRange& got = recorder.replaced[i].range;
    const FXTableRange& want = k.notified[i];
    EXPECT_EQ(got.fm.row, want.fm.row);
    EXPECT_EQ(got.fm.col, want.fm.col);
    EXPECT_EQ(got.to.row, want.to.row);
    EXPECT_EQ(got.to.col, want.to.col);
    // The new text is in place when the target hears of it.
    EXPECT_EQ(recorder.replaced[i].text, text(want.fm.row, want.fm.col));
  }
  if (k.sfr >= 0) {
    EXPECT_TRUE(table->isItemSelected(k.sfr, k.sfc));
    EXPECT_TRUE(table->isItemSelected(k.str, k.stc));
    EXPECT_EQ(table->getSelStartRow(), k.sfr);
    EXPECT_EQ(table->getSelEndRow(), k.str);
    EXPECT_EQ(table->getSelStartColumn(), k.sfc);
    EXPECT_EQ(table->getSelEndColumn(), k.stc);
  }
}

// Worked cases. PasteOverSelection lands the 2 x 2 block at (1,1) to (2,2), but only editable
// (1,1) and (2,2) take A and D, each with its own notice. In the clipped case, current cell (2,2)
// would take a 2 x 3 block out to column 4; only editable (2,2) changes, while locked (2,3), (3,2)
// and empty (3,3) stay. Pasting "r0c0" over itself and "x" onto locked (0,1) changes nothing and
// sends nothing, yet the selection still covers the block. Cut and delete send one notice for the
// whole selected range.
INSTANTIATE_TEST_SUITE_P(
    Table, EditCases,
    ::testing::Values(
        EditCase{"PasteOverSelection", PASTE, {{"A", "B"}, {"C", "D"}}, 1, 1, 1, 1, 1, 1,
                 {{{1, 1}, "A"}, {{2, 2}, "D"}}, {range(1, 1, 1, 1), range(2, 2, 2, 2)}, 1, 1, 2, 2},
        EditCase{"PasteAtCurrentCellClippedToTable", PASTE, {{"1", "2", "3"}, {"4", "5", "6"}}, -1, 0, 0, 0, 2, 2,
                 {{{2, 2}, "1"}}, {range(2, 2, 2, 2)}, 2, 2, 3, 3},
        EditCase{"PasteSameTextNotifiesNothing", PASTE, {{"r0c0", "x"}}, 0, 0, 0, 0, 0, 0, {}, {}, 0, 0, 0, 1},
        EditCase{"CutClearsEditableCellsOnly", CUT, {}, 0, 0, 1, 1, 0, 0,
                 {{{0, 0}, ""}, {{1, 1}, ""}}, {range(0, 0, 1, 1)}, 0, 0, 1, 1},
        EditCase{"DeleteClearsEditableCellsOnly", DELETE, {}, 1, 0, 3, 3, 1, 0,
                 {{{1, 1}, ""}, {{1, 3}, ""}, {{2, 0}, ""}, {{2, 2}, ""}, {{3, 1}, ""}}, {range(1, 0, 3, 3)}, 1, 0,
                 3, 3},
        EditCase{"DeleteOverLockedCellsOnly", DELETE, {}, 0, 1, 0, 1, 0, 1, {}, {}, 0, 1, 0, 1},
        EditCase{"CutWithoutSelectionDoesNothing", CUT, {}, -1, 0, 0, 0, 0, 0, {}, {}, -1, 0, 0, 0}),
    [](const ::testing::TestParamInfo<EditCase>& info) { return std::string(info.param.name); });

// The clipboard gets the full block, locked cells included, with a tab between columns and a
// newline after every row. The second half shows that a cell emptied by cut keeps its editable
// flag: F2 opens the editor, and Return stores the new text and closes the editor.
TEST_F(ColorTableTest, CutPutsTheWholeBlockOnTheClipboardAndCellsStayEditable) {
  build();
  table->setCurrentItem(0, 0);
  table->selectRange(0, 1, 0, 1);
  table->handle(table, FXSEL(SEL_COMMAND, FXTable::ID_CUT_SEL), nullptr);
  kvPump();
  FXString clip;
  ASSERT_TRUE(table->getDNDData(FROM_CLIPBOARD, FXWindow::stringType, clip));
  EXPECT_STREQ(clip.text(), "r0c0\tr0c1\nr1c0\tr1c1\n");

  // The cleared cell still opens its editor and takes a new value.
  table->killSelection();
  table->setCurrentItem(0, 0);
  key(table, KEY_F2);
  ASSERT_NE(editorOf(table), nullptr);
  editorOf(table)->setText("9");
  key(table, KEY_Return);
  EXPECT_EQ(editorOf(table), nullptr);
  EXPECT_EQ(text(0, 0), "9");
}

// A stored name pasted with a TAB or a line break stays one cell of the block.
TEST_F(ColorTableTest, CopiedBlockKeepsItsShapeWhenACellHoldsATabOrALineBreak) {
  // The loop runs copy first and cut second. The cut's clipboard still shows the texts, which
  // means they are taken before the editable (0,0) and (1,1) are cleared. In both runs the tab and
  // the line break inside a cell come out as single spaces.
  build();
  table->setItemText(0, 0, "Flock\tNorth");
  table->setItemText(1, 1, "two\nlines");
  table->selectRange(0, 1, 0, 1);
  for (FXSelector id : {FXTable::ID_COPY_SEL, FXTable::ID_CUT_SEL}) {
    table->handle(table, FXSEL(SEL_COMMAND, id), nullptr);
    kvPump();
    FXString clip;
    ASSERT_TRUE(table->getDNDData(FROM_CLIPBOARD, FXWindow::utf8Type, clip));
    EXPECT_STREQ(clip.text(), "Flock North\tr0c1\nr1c0\ttwo lines\n");
  }
}

// What a menu's Copy (a click, no key) copied from a table stays on the
// clipboard once the table's window is closed, for other programs and for
// this one: the program takes the clipboard over after each click as after
// each key.
TEST_F(ColorTableTest, ACopyByMenuClickOutlivesTheTablesWindow) {
  // Real pointer input through XTEST is needed, so the test is skipped on displays without it.
  if (!kvXInputAvailable()) GTEST_SKIP() << "the display has no XTEST";
  build();
  table->selectRange(0, 1, 0, 1);
  FXMenuPane* menu = new FXMenuPane(win);
  FXMenuCommand* copy = new FXMenuCommand(menu, "Copy", nullptr, table, FXTable::ID_COPY_SEL);
  menu->create();
  menu->popup(nullptr, 100, 100);
  ASSERT_TRUE(kvWaitShown(copy)) << "the menu never showed";
  // The entry takes a click once the pointer has come onto it, as a hand's.
  kvXPointAt(copy);
  // The click is sent only after the entry reports itself active under the pointer; a click sent
  // earlier would reach an entry not yet armed.
  ASSERT_TRUE(kvWaitFor([&] { return copy->isActive(); })) << "the pointer never reached the entry";
  kvXClick(copy);
  ASSERT_TRUE(kvXWaitTaken()) << "the click never reached the program";
  kvPump();
  const std::string copied = "r0c0\tr0c1\nr1c0\tr1c1\n";
  // Read as another X client would read it, so the program must own the selection itself, not just
  // hold the text internally.
  ASSERT_EQ(kvXClipboardOfOthers(), copied) << "not copied";
  delete menu;
  // win is nulled after deletion so the fixture does not delete it a second time; the following
  // pump lets the destruction finish before the clipboard is read again.
  delete win;
  win = nullptr;
  kvPump();
  EXPECT_EQ(kvXClipboardOfOthers(), copied);
}

// All three commands are sent with no pump in between; the table must change no text and send no
// SEL_REPLACED, even with a clipboard ready and a selection in place.
TEST_F(ColorTableTest, ReadOnlyTableRefusesPasteCutAndDelete) {
  build(true, TABLE_READONLY);
  copyToClipboard({{"A", "B"}});
  table->setCurrentItem(0, 0);
  table->selectRange(0, 1, 0, 1);
  for (FXSelector id : {FXTable::ID_PASTE_SEL, FXTable::ID_CUT_SEL, FXTable::ID_DELETE_SEL})
    table->handle(table, FXSEL(SEL_COMMAND, id), nullptr);
  EXPECT_EQ(text(0, 0), "r0c0");
  EXPECT_EQ(text(1, 1), "r1c1");
  EXPECT_TRUE(recorder.replaced.empty());
}

// ---------------------------------------------------------------- editing

struct OpenCase {
  // One key pressed on one current cell. opens says whether an editor must appear; a non-empty
  // text is the character the key types.
  const char* name;
  int row, col;
  FXuint code;
  const char* text;
  bool opens;
};

void PrintTo(const OpenCase& k, std::ostream* os) { *os << k.name; }

class EditorOpening : public ColorTableTest, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(EditorOpening, OnlyOnEditableCells) {
  const OpenCase& k = GetParam();
  build();
  table->setCurrentItem(k.row, k.col);
  key(table, k.code, k.text);
  EXPECT_EQ(editorOf(table) != nullptr, k.opens);
  // An editor opened by typing must already hold the typed character.
  if (k.opens && k.text[0]) {
    EXPECT_STREQ(editorOf(table)->getText().text(), k.text);
  }
}

// F2 and Return open an editor only on editable cells (0,0) and (2,2), and typing only on (1,1).
// Locked cells and empty (3,3) open nothing.
INSTANTIATE_TEST_SUITE_P(Keys, EditorOpening,
                         ::testing::Values(OpenCase{"F2Editable", 0, 0, KEY_F2, "", true},
                                           OpenCase{"F2Locked", 0, 1, KEY_F2, "", false},
                                           OpenCase{"F2Empty", 3, 3, KEY_F2, "", false},
                                           OpenCase{"EnterEditable", 2, 2, KEY_Return, "", true},
                                           OpenCase{"EnterLocked", 2, 1, KEY_Return, "", false},
                                           OpenCase{"TypingEditable", 1, 1, KEY_7, "7", true},
                                           OpenCase{"TypingLocked", 1, 0, KEY_7, "7", false},
                                           OpenCase{"TypingEmpty", 3, 3, KEY_7, "7", false}),
                         [](const ::testing::TestParamInfo<OpenCase>& info) { return std::string(info.param.name); });

// With no current cell, neither keys nor a direct startInput(-1,-1) may open an editor.
TEST_F(ColorTableTest, NoCurrentCellOpensNothing) {
  build();
  table->setCurrentItem(-1, -1);
  key(table, KEY_F2);
  key(table, KEY_7, "7");
  table->startInput(-1, -1);
  EXPECT_EQ(editorOf(table), nullptr);
}

// The empty cell reports not editable and a white colour while it has no item. Marking it editable
// creates an item, after which F2 opens its editor.
TEST_F(ColorTableTest, MarkingAnEmptyCellEditableLetsItBeEdited) {
  build();
  EXPECT_FALSE(table->getCellEditable(3, 3));
  EXPECT_EQ(table->getCellColor(3, 3), FXRGB(255, 255, 255));
  table->setCellEditable(3, 3, true);
  ASSERT_NE(table->getItem(3, 3), nullptr);
  table->setCurrentItem(3, 3);
  key(table, KEY_F2);
  EXPECT_NE(editorOf(table), nullptr);
}

// With a target, Escape closes the editor but keeps what was typed, as Return does, and sends
// exactly one notice, for (1,1), with "7" already stored.
TEST_F(ColorTableTest, EscapeWithTargetKeepsTheTypedTextLikeEnter) {
  build(true);
  table->setCurrentItem(1, 1);
  key(table, KEY_7, "7");
  ASSERT_NE(editorOf(table), nullptr);
  key(table, KEY_Escape);
  EXPECT_EQ(editorOf(table), nullptr);
  EXPECT_EQ(text(1, 1), "7");
  ASSERT_EQ(recorder.replaced.size(), 1u);
  EXPECT_EQ(recorder.replaced[0].range.fm.row, 1);
  EXPECT_EQ(recorder.replaced[0].range.fm.col, 1);
  EXPECT_EQ(recorder.replaced[0].text, "7");
}

// With no target, Escape leaves the editor open and the cell unchanged; Return then stores the
// text and closes the editor.
TEST_F(ColorTableTest, EscapeWithoutTargetLeavesTheEditorOpen) {
  build(false);
  table->setCurrentItem(1, 1);
  key(table, KEY_7, "7");
  ASSERT_NE(editorOf(table), nullptr);
  key(table, KEY_Escape);
  ASSERT_NE(editorOf(table), nullptr);
  EXPECT_EQ(text(1, 1), "r1c1");
  key(table, KEY_Return);
  EXPECT_EQ(editorOf(table), nullptr);
  EXPECT_EQ(text(1, 1), "7");
}

TEST_F(ColorTableTest, MovingTheCurrentCellStoresAnOpenEdit) {
  build(true);
  table->setCurrentItem(0, 0);
  key(table, KEY_5, "5");
  // Moving the current cell with notify TRUE closes the open editor, stores its text into the cell
  // it left, and sends one notice.
  table->setCurrentItem(2, 2, TRUE);
  EXPECT_EQ(editorOf(table), nullptr);
  EXPECT_EQ(text(0, 0), "5");
  EXPECT_EQ(recorder.replaced.size(), 1u);
}

// ---------------------------------------------------------------- selection switch

TEST_F(ColorTableTest, SwitchedOffSelectionOnlyMovesTheCurrentCell) {
  // The selection made before switching off survives, and killSelection still clears it.
  build();
  table->selectRange(0, 0, 0, 1);
  table->setSelectable(false);
  EXPECT_FALSE(table->getSelectable());
  EXPECT_TRUE(table->isItemSelected(0, 1)) << "an existing selection stays";
  table->killSelection();

  // Click on (1,1), drag to (2,3), release.
  mouse(table, SEL_LEFTBUTTONPRESS, cellX(table, 1), cellY(table, 1));
  mouse(table, SEL_MOTION, cellX(table, 3), cellY(table, 2), LEFTBUTTONMASK);
  mouse(table, SEL_LEFTBUTTONRELEASE, cellX(table, 3), cellY(table, 2));
  // With selection off, a drag ends with only the current cell moved to the release cell (2,3).
  EXPECT_EQ(table->getCurrentRow(), 2);
  EXPECT_EQ(table->getCurrentColumn(), 3);
  // Shift-click and shift-arrows, the corner button, rows and columns.
  mouse(table, SEL_LEFTBUTTONPRESS, cellX(table, 0), cellY(table, 0), SHIFTMASK);
  mouse(table, SEL_LEFTBUTTONRELEASE, cellX(table, 0), cellY(table, 0), SHIFTMASK);
  // Shift-click moves the current cell to (0,0); Shift-Right and Shift-Down then move it to (0,1)
  // and (1,1), the cell checked below, and nothing is selected.
  key(table, KEY_Right, "", SHIFTMASK);
  key(table, KEY_Down, "", SHIFTMASK);
  table->handle(table, FXSEL(SEL_COMMAND, FXTable::ID_SELECT_ALL), nullptr);
  // These calls still return true while selecting nothing, as isAnythingSelected confirms below.
  EXPECT_TRUE(table->selectRow(1));
  EXPECT_TRUE(table->selectColumn(2));
  EXPECT_TRUE(table->selectRange(0, 3, 0, 3));
  table->extendSelection(3, 3);
  EXPECT_FALSE(table->isAnythingSelected());
  EXPECT_EQ(table->getCurrentRow(), 1);
  EXPECT_EQ(table->getCurrentColumn(), 1);

  // Switching selection back on restores normal behaviour: select-all covers the corner cell
  // (3,3).
  table->setSelectable(true);
  table->handle(table, FXSEL(SEL_COMMAND, FXTable::ID_SELECT_ALL), nullptr);
  EXPECT_TRUE(table->isItemSelected(3, 3));
}

// A block selected at once is told of once, by its corner away from the
// current cell (0,0): told cell by cell, a handler that looks over the table made
// selecting all of a long table cost the square of its rows.
TEST_F(ColorTableTest, ABlockSelectedAtOnceIsToldOnce) {
  // Each case either clears the selection, or (for the empty-expectation case) first selects
  // everything so the new range adds no cell, and always starts with (0,0) current. Select-all is
  // told by (3,3). Column 2 is told by (3,2), its cell farthest from row 0. Row 1 is told by
  // (1,3). A drag is told twice: by the pressed cell (1,1), then by the far corner (2,3) of the
  // dragged block.
  build();
  using Cell = std::pair<int, int>;
  const struct {
    const char* name;
    std::function<void()> select;
    std::vector<Cell> told;
  } cases[] = {
      {"select all", [&] { table->handle(table, FXSEL(SEL_COMMAND, FXTable::ID_SELECT_ALL), nullptr); }, {{3, 3}}},
      {"a column", [&] { table->selectColumn(2, TRUE); }, {{3, 2}}},
      {"a row", [&] { table->selectRow(1, TRUE); }, {{1, 3}}},
      {"within the selection: nothing new", [&] { table->selectRange(1, 2, 1, 2, TRUE); }, {}},
      {"a drag from (1,1) to (2,3)",
       [&] {
         mouse(table, SEL_LEFTBUTTONPRESS, cellX(table, 1), cellY(table, 1));
         mouse(table, SEL_MOTION, cellX(table, 3), cellY(table, 2), LEFTBUTTONMASK);
         mouse(table, SEL_LEFTBUTTONRELEASE, cellX(table, 3), cellY(table, 2));
       },
       {{1, 1}, {2, 3}}},
  };
  for (const auto& c : cases) {
    if (c.told.empty())
      table->selectRange(0, 3, 0, 3);
    else
      table->killSelection();
    table->setCurrentItem(0, 0);
    // Only the selected list is cleared here; deselections are not checked in this test.
    recorder.selected.clear();
    c.select();
    EXPECT_EQ(recorder.selected, c.told) << c.name;
  }
}

// Cells let go are told of once too, of the first cell that left, with the
// new range in place (nothing selected once the selection ended): the
// toolkit told of each cell while the old range still stood, so a handler
// found the selection it had just lost, and took the corner it left for the
// well a block shrunk up and to the left stands for.
TEST_F(ColorTableTest, CellsLetGoAreToldOnce) {
  // Every case starts from (0,0) to (2,2) selected with (0,0) current. Shrinking to (0,0)-(1,1) is
  // told by (0,2), the first cell in row order to leave. Shrinking from the top left or moving is
  // told by (0,0). Growing, repeating the same range, or killing without notify tells nothing. The
  // recorded corners are those of the new range, all -1 once nothing is selected.
  build();
  using Cell = std::pair<int, int>;
  const struct {
    const char* name;
    std::function<void()> change;
    std::vector<Cell> told;
    std::vector<int> range;  // the selection when it was told
  } cases[] = {
      {"shrunk", [&] { table->selectRange(0, 1, 0, 1, TRUE); }, {{0, 2}}, {0, 1, 0, 1}},
      {"shrunk from the top left", [&] { table->selectRange(2, 1, 2, 1, TRUE); }, {{0, 0}}, {1, 2, 1, 2}},
      {"moved", [&] { table->selectRange(2, 3, 2, 3, TRUE); }, {{0, 0}}, {2, 3, 2, 3}},
      {"grown", [&] { table->selectRange(0, 3, 0, 3, TRUE); }, {}, {}},
      {"the same range", [&] { table->selectRange(2, 0, 2, 0, TRUE); }, {}, {}},
      {"let go", [&] { table->killSelection(TRUE); }, {{0, 0}}, {-1, -1, -1, -1}},
      {"let go untold", [&] { table->killSelection(FALSE); }, {}, {}},
      {"a click elsewhere",
       [&] {
         mouse(table, SEL_LEFTBUTTONPRESS, cellX(table, 3), cellY(table, 3));
         mouse(table, SEL_LEFTBUTTONRELEASE, cellX(table, 3), cellY(table, 3));
       },
       {{0, 0}},
       {-1, -1, -1, -1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    table->killSelection();
    table->setCurrentItem(0, 0);
    table->selectRange(0, 2, 0, 2);
    recorder.deselected.clear();
    recorder.rangeWhenLetGo.clear();
    c.change();
    EXPECT_EQ(recorder.deselected, c.told);
    // One copy of the expected corners per notice, so a case with no notice expects no snapshot.
    EXPECT_EQ(recorder.rangeWhenLetGo, std::vector<std::vector<int>>(c.told.size(), c.range));
  }
}

// Which cells show as selected after a selection changes, whichever way it
// changes: each cell's own selected state (its text colour) and what the
// table paints follow the new range, empty cells too. The toolkit's own
// check (isItemSelected) compares only the range's corners, so both are read
// here: the state of every item and the repainted pixels. An empty cell
// leaving the selection was not repainted and went on showing selected.
TEST_F(ColorTableTest, CellsShowTheSelectionAfterItChanges) {
  // Built apart from build: a 6 x 6 table with no target. Empty cells, where (r*6+c) % 5 == 0, are
  // (0,0), (0,5), (1,4), (2,3), (3,2), (4,1), (5,0) and (5,5).
  newWindow("table", 640, 300);
  CountingTable* t = new CountingTable(win, nullptr, 0, LAYOUT_FILL_X | LAYOUT_FILL_Y);
  table = t;
  const int n = 6;
  // Every cell in view: a cell partly out of it is painted only where it shows.
  t->setDefColumnWidth(80);
  t->setTableSize(n, n);
  // Every fifth cell empty (no item), the others with text and a colour.
  auto empty = [](int r, int c) { return (r * n + c) % 5 == 0; };
  for (int r = 0; r < n; r++)
    for (int c = 0; c < n; c++)
      if (!empty(r, c)) {
        t->setItemText(r, c, textOf(r, c).c_str());
        t->setCellColor(r, c, colorOf(r % 4, c % 4));
      }
  showWindow();
  // The before and after ranges use range() order, while the change calls selectRange with rows
  // first. So "a column for a row" passes (2,2,0,5), which is row 2 across columns 0 to 5. "The
  // other way round" passes rows 3..1 and columns 3..1, and the table must read them as (1,1) to
  // (3,3). "Shrunk by an empty cell" starts on empty (2,3) and keeps only (2,4).
  const struct {
    const char* name;
    FXTableRange before;  // fm.row -1: none
    std::function<void()> change;
    FXTableRange after;  // fm.row -1: none
  } cases[] = {
      {"shrunk", range(0, 0, 3, 3), [&] { t->selectRange(0, 1, 0, 1); }, range(0, 0, 1, 1)},
      {"grown", range(1, 1, 2, 2), [&] { t->selectRange(0, 4, 0, 4); }, range(0, 0, 4, 4)},
      {"moved", range(0, 0, 1, 1), [&] { t->selectRange(3, 4, 3, 4); }, range(3, 3, 4, 4)},
      {"moved over itself", range(0, 0, 2, 2), [&] { t->selectRange(1, 3, 1, 3); }, range(1, 1, 3, 3)},
      {"only a corner shared", range(0, 0, 2, 2), [&] { t->selectRange(2, 4, 2, 4); }, range(2, 2, 4, 4)},
      {"dragged past its anchor", range(1, 1, 3, 3), [&] { t->selectRange(3, 5, 3, 5); }, range(3, 3, 5, 5)},
      {"the same corners, given the other way round", range(1, 1, 3, 3), [&] { t->selectRange(3, 1, 3, 1); },
       range(1, 1, 3, 3)},
      {"a column for a row", range(0, 2, 5, 2), [&] { t->selectRange(2, 2, 0, 5); }, range(2, 0, 2, 5)},
      {"the first cell", range(-1, 0, 0, 0), [&] { t->selectRange(0, 0, 0, 0); }, range(0, 0, 0, 0)},
      {"grown by an empty cell", range(1, 1, 1, 3), [&] { t->selectRange(1, 1, 1, 4); }, range(1, 1, 1, 4)},
      {"shrunk by an empty cell", range(2, 3, 2, 4), [&] { t->selectRange(2, 2, 4, 4); }, range(2, 4, 2, 4)},
      {"let go", range(1, 0, 4, 5), [&] { t->killSelection(); }, range(-1, 0, 0, 0)},
      {"dragged out and back", range(-1, 0, 0, 0),
       [&] {
         // Pressed on (1,1), dragged to (4,4), then back to column 0, row 2: the final block must
         // be rows 1 to 2 and columns 0 to 1, with nothing left from the larger block.
         t->setCurrentItem(1, 1);
         mouse(t, SEL_LEFTBUTTONPRESS, cellX(t, 1), cellY(t, 1));
         mouse(t, SEL_MOTION, cellX(t, 4), cellY(t, 4), LEFTBUTTONMASK);
         mouse(t, SEL_MOTION, cellX(t, 0), cellY(t, 2), LEFTBUTTONMASK);
         mouse(t, SEL_LEFTBUTTONRELEASE, cellX(t, 0), cellY(t, 2));
       },
       range(1, 0, 2, 1)},
      {"shrunk by Shift and the arrows", range(-1, 0, 0, 0),
       [&] {
         // Anchor at (0,0), current at (3,3); Shift-Up moves the current cell to (2,3), and
         // Shift-Left then to (2,2), so the block shrinks to (0,0)-(2,2).
         t->setFocus();
         t->setAnchorItem(0, 0);
         t->setCurrentItem(0, 0);
         t->selectRange(0, 3, 0, 3);
         t->setCurrentItem(3, 3);
         key(t, KEY_Up, "", SHIFTMASK);
         key(t, KEY_Left, "", SHIFTMASK);
       },
       range(0, 0, 2, 2)},
  };
  // A range whose fm.row is negative counts as no selection, so no cell is inside it.
  auto inside = [](const FXTableRange& a, int r, int c) {
    return a.fm.row >= 0 && a.fm.row <= r && r <= a.to.row && a.fm.col <= c && c <= a.to.col;
  };
  auto cellRect = [&](int r, int c) {
    return FXRectangle(t->getColumnX(c), t->getRowY(r), t->getColumnWidth(c), t->getRowHeight(r));
  };
  // A cell counts as repainted only if one logged rectangle holds it whole; pieces split across
  // several paints do not count.
  auto covered = [&](const FXRectangle& cell) {
    for (const FXRectangle& p : t->painted)
      if (p.x <= cell.x && p.y <= cell.y && cell.x + cell.w <= p.x + p.w && cell.y + cell.h <= p.y + p.h) return true;
    return false;
  };
  FXint w = 0;
  std::vector<FXColor> px;
  // Each cell's background where no text stands, as painted.
  auto showsRight = [&](const FXTableRange& a) {
    for (int r = 0; r < n; r++)
      for (int c = 0; c < n; c++) {
        const FXColor want = inside(a, r, c) ? t->getSelBackColor()
                             : empty(r, c)   ? FXRGB(255, 255, 255)
                                             : colorOf(r % 4, c % 4);
        if (!sameRGB(px[(t->getRowY(r) + 3) * w + t->getColumnX(c) + 3], want)) return false;
      }
    return true;
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    // The before state is set and painted first, and the paint log is cleared, so only paints
    // caused by the change are checked.
    t->killSelection();
    if (k.before.fm.row >= 0) t->selectRange(k.before.fm.row, k.before.to.row, k.before.fm.col, k.before.to.col);
    t->repaint();
    kvPump();
    t->painted.clear();
    k.change();
    // What the change asked to be painted, painted now.
    t->repaint();
    for (int r = 0; r < n; r++)
      for (int c = 0; c < n; c++) {
        SCOPED_TRACE("cell " + std::to_string(r) + "," + std::to_string(c));
        const bool want = inside(k.after, r, c);
        // Both the table's own check and each item's own flag are compared, because the table's
        // check alone reads only the range's corners.
        EXPECT_EQ(t->isItemSelected(r, c), (FXbool)want);
        if (!empty(r, c)) {
          EXPECT_EQ(t->getItem(r, c)->isSelected(), (FXbool)want) << "the item's own state";
        }
        // Only cells whose selected state changed must have been repainted.
        if (want != inside(k.before, r, c)) {
          EXPECT_TRUE(covered(cellRect(r, c))) << "not repainted";
        }
      }
    // Compared once the display shows the window; only when every cell was
    // repainted is the wait worth it.
    const bool repainted = !::testing::Test::HasFailure();
    if (repainted)
      kvWaitFor([&] {
        win->raise();
        px = grab(t, w);
        return showsRight(k.after);
      });
    else
      px = grab(t, w);
    EXPECT_TRUE(showsRight(k.after)) << "the pixels shown";
    // Saves a picture of each case for inspection; the file name carries the case name.
    EXPECT_TRUE(kvScreenGrab(win, std::string("colortable-selection-") + k.name + ".png"));
  }
}

// ---------------------------------------------------------------- tool tip

TEST_F(ColorTableTest, AnswersTheTipQueryWithItsText) {
  // The SEL_ENTER event is handled before the tip queries. With no tip text the query returns 0;
  // once text is set it returns 1, and the asking field ends up holding the text.
  build(false);
  FXTextField* asker = new FXTextField(win, 10);
  asker->create();
  FXEvent enter;
  enter.type = SEL_ENTER;
  enter.code = CROSSINGNORMAL;
  enter.state = 0;
  table->handle(table, FXSEL(SEL_ENTER, 0), &enter);
  EXPECT_EQ(table->handle(asker, FXSEL(SEL_QUERY_TIP, 0), nullptr), 0) << "no text, no tip";
  table->setTipText("Double-click a well");
  EXPECT_EQ(table->handle(asker, FXSEL(SEL_QUERY_TIP, 0), nullptr), 1);
  EXPECT_STREQ(asker->getText().text(), "Double-click a well");
}

// ---------------------------------------------------------------- painting

TEST_F(ColorTableTest, RepaintsOnlyWhenAColourChanges) {
  // Built with CountingTable; the first pump lets the initial paints finish before counting
  // starts.
  build(true, 0, true);
  CountingTable* counting = static_cast<CountingTable*>(table);
  kvPump(5);
  // Other windows on the shared screen can expose this one at any time, so a
  // quiet round counts: a table that repaints on every call is never quiet.
  auto quietAfter = [&](const std::function<void()>& change) {
    for (int attempt = 0; attempt < 10; attempt++) {
      kvPump(3);
      counting->paints = 0;
      change();
      kvPump(5);
      if (counting->paints == 0) return true;
    }
    return false;
  };
  EXPECT_TRUE(quietAfter([&] { table->setCellColor(1, 2, colorOf(1, 2)); })) << "the same colour changes nothing";
  EXPECT_TRUE(quietAfter([&] { table->setItemText(1, 2, textOf(1, 2).c_str()); })) << "the same text changes nothing";
  EXPECT_TRUE(quietAfter([&] { table->setCellEditable(1, 2, false); })) << "the flag is not painted";
  counting->paints = 0;
  // A different colour must repaint, and the new colour must read back; direct setItemText calls
  // above must not have sent any notice.
  table->setCellColor(1, 2, FXRGB(255, 0, 0));
  kvPump(5);
  EXPECT_GT(counting->paints, 0);
  EXPECT_EQ(table->getCellColor(1, 2), FXRGB(255, 0, 0));
  EXPECT_TRUE(recorder.replaced.empty()) << "setting text never notifies";
}

TEST_F(ColorTableTest, PaintsEachCellInItsOwnColours) {
  build();
  // On a table already painted, as the readings window sets a result's colour.
  table->getItem(0, 0)->textColor = FXRGB(0, 160, 0);
  table->getItem(0, 0)->useTextColor = true;
  table->updateItem(0, 0);
  table->selectRange(2, 2, 1, 1);
  FXint w = 0;
  std::vector<FXColor> px;
  auto at = [&](int r, int c) { return px[(table->getRowY(r) + 3) * w + table->getColumnX(c) + 3]; };
  // Scans the cell's interior, inset 2 pixels from every edge, for any pixel of the given colour;
  // that is how text colour is detected.
  auto hasColour = [&](int r, int c, FXColor colour) {
    for (FXint y = table->getRowY(r) + 2; y < table->getRowY(r) + table->getRowHeight(r) - 2; y++)
      for (FXint x = table->getColumnX(c) + 2; x < table->getColumnX(c) + table->getColumnWidth(c) - 2; x++)
        if (sameRGB(px[y * w + x], colour)) return true;
    return false;
  };
  auto unselectedOk = [&] {
    return sameRGB(at(0, 0), colorOf(0, 0)) && sameRGB(at(1, 3), colorOf(1, 3)) &&
           sameRGB(at(3, 3), FXRGB(255, 255, 255)) && sameRGB(at(2, 1), table->getSelBackColor()) &&
           hasColour(0, 0, FXRGB(0, 160, 0)) && !hasColour(0, 1, FXRGB(0, 160, 0));
  };
  // The screen is shared (window manager, other tests' windows): look again
  // until the window is mapped and on top.
  kvWaitFor([&] {
    win->raise();
    px = grab(table, w);
    return unselectedOk();
  });
  EXPECT_TRUE(sameRGB(at(0, 0), colorOf(0, 0)));
  EXPECT_TRUE(sameRGB(at(1, 3), colorOf(1, 3)));
  EXPECT_TRUE(sameRGB(at(3, 3), FXRGB(255, 255, 255))) << "an empty cell is white";
  EXPECT_TRUE(sameRGB(at(2, 1), table->getSelBackColor()));
  EXPECT_TRUE(hasColour(0, 0, FXRGB(0, 160, 0))) << "the item's own text colour";
  EXPECT_FALSE(hasColour(0, 1, FXRGB(0, 160, 0)));

  table->killSelection();
  // Once (0,0) is selected, the selection background covers it and the item's own green text
  // colour must no longer appear.
  table->selectRange(0, 0, 0, 0);
  kvWaitFor([&] {
    win->raise();
    px = grab(table, w);
    return sameRGB(at(0, 0), table->getSelBackColor()) && !hasColour(0, 0, FXRGB(0, 160, 0));
  });
  EXPECT_TRUE(sameRGB(at(0, 0), table->getSelBackColor()));
  EXPECT_FALSE(hasColour(0, 0, FXRGB(0, 160, 0))) << "selected: the selected-text colour wins";
}

TEST_F(ColorTableTest, PrinterCallPaintsIntoAnyContextAndLeavesItOpen) {
  build();
  kvPump();
  FXint w = table->getWidth(), h = table->getHeight();
  // The image is filled black before painting so any area the table leaves unpainted stays black;
  // IMAGE_KEEP keeps client-side pixels that restore later fills from the server.
  FXImage image(win->getApp(), nullptr, IMAGE_KEEP, w, h);
  image.create();
  {
    FXDCWindow dc(&image);
    dc.setForeground(FXRGB(0, 0, 0));
    dc.fillRectangle(0, 0, w, h);
    // Passing the DC as the message data makes the table paint into that context rather than its
    // own window.
    table->onPaint(nullptr, 0, &dc);
    // Still open for the next widget of the page.
    dc.setForeground(FXRGB(1, 2, 3));
    dc.fillRectangle(w - 4, h - 4, 4, 4);
  }
  image.restore();
  auto at = [&](FXint x, FXint y) { return image.getPixel(x, y); };
  for (int r = 0; r < 4; r++)
    for (int c = 0; c < 4; c++) {
      FXColor want = (r == 3 && c == 3) ? FXRGB(255, 255, 255) : colorOf(r, c);
      EXPECT_TRUE(sameRGB(at(table->getColumnX(c) + 3, table->getRowY(r) + 3), want)) << r << "," << c;
    }
  EXPECT_TRUE(sameRGB(at(w - 2, h - 2), FXRGB(1, 2, 3)));
  // A point 4 pixels right of the last column must show the table background rather than black; it
  // is checked only when at least 8 pixels of room remain.
  FXint right = table->getColumnX(3) + table->getColumnWidth(3) + 4;
  if (right < w - 8) {
    EXPECT_TRUE(sameRGB(at(right, 5), table->getBackColor())) << "right of the last column";
  }
}

// Returns the command's whole standard output, or an empty string if popen fails; the exit status
// is not checked.
std::string runAndRead(const std::string& command) {
  std::string out;
  FILE* p = popen(command.c_str(), "r");
  if (!p) return out;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof(buf), p)) > 0) out.append(buf, n);
  pclose(p);
  return out;
}

// Allows each channel to differ by up to 2, so colours passed through the PostScript renderer
// still match.
bool near(FXColor a, FXColor b) {
  return std::abs((int)FXREDVAL(a) - (int)FXREDVAL(b)) <= 2 && std::abs((int)FXGREENVAL(a) - (int)FXGREENVAL(b)) <= 2 &&
         std::abs((int)FXBLUEVAL(a) - (int)FXBLUEVAL(b)) <= 2;
}

TEST_F(ColorTableTest, PrintsEveryCellThroughThePrinterContext) {
  build();
  kvTempDir dir;
  std::string ps = dir.file("table.ps"), png = dir.file("table.png");
  // The job writes PostScript to a file in the temporary directory; the origin offsets where the
  // table lands on the page.
  FXPrinter job = kvPostScriptJob(ps, 1);
  cDCNativePrinter printer(win->getApp());
  ASSERT_TRUE(printer.beginPrint(job));
  ASSERT_TRUE(printer.beginPage(1));
  printer.originX = 20;
  printer.originY = 20;
  table->onPaint(nullptr, 0, &printer);
  EXPECT_TRUE(printer.endPage());
  ASSERT_TRUE(printer.endPrint());

  std::string gs = "gs -q -dSAFER -dBATCH -dNOPAUSE ";
  // txtwrite extracts the page's text, with errors mixed into the same stream. png16m at 72 dpi
  // renders the page so colours can be counted.
  std::string text = runAndRead(gs + "-sDEVICE=txtwrite -sOutputFile=- '" + ps + "' 2>&1");
  ASSERT_EQ(std::system((gs + "-sDEVICE=png16m -r72 -sOutputFile='" + png + "' '" + ps + "' >/dev/null 2>&1").c_str()), 0)
      << "Ghostscript rejects the file";
  FXPNGImage page(win->getApp());
  FXFileStream in;
  ASSERT_TRUE(in.open(png.c_str(), FXStreamLoad));
  ASSERT_TRUE(page.loadPixels(in));
  in.close();
  // (3,3) is skipped because it has neither text nor colour. Each other cell's text must appear in
  // the extracted text, and more than 300 page pixels must be within 2 per channel of its distinct
  // colour.
  for (int r = 0; r < 4; r++)
    for (int c = 0; c < 4; c++) {
      if (r == 3 && c == 3) continue;
      EXPECT_NE(text.find(textOf(r, c)), std::string::npos) << "text of " << r << "," << c;
      int count = 0;
      for (FXint i = 0; i < page.getWidth() * page.getHeight(); i++) count += near(page.getData()[i], colorOf(r, c));
      EXPECT_GT(count, 300) << "colour of " << r << "," << c;
    }
}

TEST_F(ColorTableTest, ScreenshotOfAColouredPlate) {
  // A standalone 8 x 12 plate with lettered rows, numbered columns, and three columns per palette
  // entry. All cells are locked. The values step by 0.011, from 0.100 at (0,0) to 1.145 at (7,11).
  newWindow("plate", 700, 230);
  table = new cColorTable(win, nullptr, 0, LAYOUT_FILL_X | LAYOUT_FILL_Y);
  table->setDefColumnWidth(52);
  table->setTableSize(8, 12);
  table->setRowHeaderWidth(28);
  const FXColor palette[] = {FXRGB(255, 255, 160), FXRGB(160, 220, 255), FXRGB(190, 255, 190), FXRGB(255, 200, 220)};
  for (int c = 0; c < 12; c++) table->setColumnText(c, FXStringFormat("%d", c + 1));
  for (int r = 0; r < 8; r++) {
    table->setRowText(r, FXString((FXchar)('A' + r), 1));
    for (int c = 0; c < 12; c++) {
      table->setItemText(r, c, FXStringFormat("%.3f", 0.1 + 0.011 * (r * 12 + c)));
      table->setCellColor(r, c, palette[c / 3]);
      table->setCellEditable(r, c, false);
    }
  }
  table->getItem(0, 0)->textColor = FXRGB(200, 0, 0);
  table->getItem(0, 0)->useTextColor = true;
  table->setItemBorders(7, 11, FXTableItem::LBORDER | FXTableItem::RBORDER | FXTableItem::TBORDER | FXTableItem::BBORDER);
  // Rows 3 to 4, columns 5 to 6, so cell (3,5) must show the selection background.
  table->selectRange(3, 4, 5, 6);
  win->create();
  win->show(PLACEMENT_SCREEN);
  FXint w;
  std::vector<FXColor> px;
  auto cell = [&](int r, int c) { return px[(table->getRowY(r) + 3) * w + table->getColumnX(c) + 3]; };
  // Waits until the window is mapped, on top, and painted with palette, last-column and selection
  // colours before taking the screenshot.
  kvWaitFor([&] {
    win->raise();
    px = grab(table, w);
    return sameRGB(cell(0, 1), palette[0]) && sameRGB(cell(7, 10), palette[3]) &&
           sameRGB(cell(3, 5), table->getSelBackColor());
  });
  EXPECT_TRUE(kvScreenshotTree(win, "screenshots/colortable.png"));
  EXPECT_TRUE(sameRGB(cell(7, 10), palette[3]));
}

}  // namespace
