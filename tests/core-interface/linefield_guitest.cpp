#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "cColorTable.h"
#include "cComboBox.h"
#include "cLanguage.h"
#include "cListBox.h"
#include "cText.h"
#include "cTextField.h"
#include "kvGuarded.h"
#include "kvLiteral.h"
#include "kvMessage.h"
#include "kvTest.h"
#include "kvTestSupport.h"
#include "kvUnicode.h"
#include "kvXInput.h"

namespace {

// Cells copied from a spreadsheet hold TABs between them and a line break
// after each row; other programs copy CR LF or CR.
struct Pasted {
  const char* copied;
  const char* field;  // what the field then holds
};
const Pasted kPasted[] = {
    {"Routine\tcheck", "Routine check"},
    {"Flock\tNorth\n", "Flock North"},
    {"Flock\tNorth\r\n", "Flock North"},
    {"two\nrows\n", "two rows"},
    {"two\r\nrows\r\nand\rmore", "two rows and more"},
    {"\tcell after an empty one\t\t", " cell after an empty one  "},
    {"M\xC3\xBCller\t\xCE\x9B\xCE\xAC\xCF\x81\xCE\xB9\xCF\x83\xCE\xB1", "M\xC3\xBCller \xCE\x9B\xCE\xAC\xCF\x81\xCE\xB9\xCF\x83\xCE\xB1"},
    {"plain", "plain"},
};

class LineFieldTest : public kvWidgetTest {
protected:
  FXVerticalFrame* frame = nullptr;
  // What the lab copies from: a field of the toolkit's own, as another
  // program's would hold the text.
  FXTextField* source = nullptr;

  void build() {
    frame = new FXVerticalFrame(newWindow("fields", 400, 300), LAYOUT_FILL_X | LAYOUT_FILL_Y);
    source = new FXTextField(frame, 30);
  }
  // Copies the text to the clipboard and the primary selection as a
  // program does when text is copied in it.
  void copy(const char* text) {
    source->setText(text);
    source->selectAll();
    kvCommand(source, FXTextField::ID_COPY_SEL);
    kvPump();
  }
};

// A field, a combo box's field and a table cell being edited: what is
// pasted into them with Ctrl-V or the middle button comes in as one line,
// each TAB or line break a blank, the line break after a copied row left out.
// The TAB stayed and split the stored text wherever it was shown in rows.
TEST_F(LineFieldTest, PastedTextComesInAsOneLine) {
  build();
  cTextField* field = new cTextField(frame, 30);
  cComboBox* combo = new cComboBox(frame, 30, nullptr, 0, COMBOBOX_NORMAL | FRAME_SUNKEN | FRAME_THICK);
  combo->appendItem("Routine");
  cColorTable* table = new cColorTable(frame, nullptr, 0, LAYOUT_FIX_WIDTH | LAYOUT_FIX_HEIGHT, 0, 0, 300, 80);
  table->setTableSize(2, 2);
  table->setItemText(1, 1, "");
  showWindow();
  // The table's editor exists while a cell is edited.
  auto editCell = [&]() -> FXTextField* {
    table->acceptInput(true);
    table->setCurrentItem(1, 1);
    table->startInput(1, 1);
    return kvFindChild<FXTextField>(table);
  };
  const struct {
    const char* name;
    std::function<FXTextField*()> target;
    std::function<FXString()> result;
  } fields[] = {
      {"field", [&] { return field; }, [&] { return field->getText(); }},
      {"combo box", [&] { return combo->getField(); }, [&] { return combo->getText(); }},
      {"table cell",
       editCell,
       [&] {
         table->acceptInput(true);
         return table->getItemText(1, 1);
       }},
  };
  for (const auto& f : fields)
    for (FXSelector paste : {FXTextField::ID_PASTE_SEL, FXTextField::ID_PASTE_MIDDLE})
      for (const Pasted& p : kPasted) {
        SCOPED_TRACE(std::string(f.name) + (paste == FXTextField::ID_PASTE_SEL ? ", Ctrl-V: " : ", middle button: ") +
                     p.copied);
        FXTextField* target = f.target();
        ASSERT_NE(target, nullptr);
        ASSERT_NE(dynamic_cast<cLineField*>(target), nullptr) << "not the program's field";
        target->setText("");
        copy(p.copied);
        kvCommand(target, paste);
        kvPump();
        EXPECT_STREQ(f.result().text(), p.field);
      }
  // Pasted into a text, at the cursor, as typed there.
  copy("North\tfarm\n");
  field->setText("Flock  Road");
  field->setCursorPos(6);
  kvCommand(field, FXTextField::ID_PASTE_SEL);
  EXPECT_STREQ(field->getText().text(), "Flock North farm Road");
  // Typed keys are taken as before; the Tab key moves on.
  field->setText("");
  field->setFocus();
  for (char ch : std::string("ab")) kvStroke(field, static_cast<unsigned char>(ch), FXString(ch, 1));
  kvStroke(field, KEY_Tab, "\t");
  EXPECT_STREQ(field->getText().text(), "ab");
}

// Text the program sets, a value stored by an earlier version with a TAB in
// it, keeps its bytes (a save that changes nothing writes them back as they
// were), and the TAB shows as a blank, not as a box.
TEST_F(LineFieldTest, AStoredTabKeepsItsBytesAndShowsAsABlank) {
  build();
  cTextField* stored = new cTextField(frame, 30, nullptr, 0, TEXTFIELD_NORMAL | JUSTIFY_LEFT);
  cTextField* blank = new cTextField(frame, 30, nullptr, 0, TEXTFIELD_NORMAL | JUSTIFY_LEFT);
  showWindow();
  stored->setText("Flock\tNorth");
  blank->setText("Flock");
  kvPump();
  EXPECT_STREQ(stored->getText().text(), "Flock\tNorth");
  // Where the TAB stands, the field shows what it shows after "Flock" alone.
  FXFont* font = stored->getFont();
  const FXint from = stored->getBorderWidth() + stored->getPadLeft() + font->getTextWidth("Flock", 5);
  const FXint to = stored->getBorderWidth() + stored->getPadLeft() + font->getTextWidth("Flock\t", 6);
  ASSERT_GT(to, from);
  int differ = -1;
  // A busy display paints in its own time: waited for until the two show alike.
  kvWaitFor([&] {
    const std::vector<FXColor> a = kvWindowPixels(stored), b = kvWindowPixels(blank);
    if (a.size() != b.size()) return false;
    differ = 0;
    for (FXint y = 0; y < stored->getHeight(); y++)
      for (FXint x = from; x < to; x++) differ += a[y * stored->getWidth() + x] != b[y * stored->getWidth() + x];
    return differ == 0;
  });
  EXPECT_EQ(differ, 0) << "the TAB is drawn";
  EXPECT_TRUE(kvScreenGrab(win, "linefield-stored-tab.png"));
}

// A chooser of stored ids: each shows on one line, and the id chosen is the
// one stored, not the text shown (an owner "Smith<TAB>Jones" is not "Smith
// Jones", which may be another owner).
TEST_F(LineFieldTest, AChooserGivesBackTheValueStored) {
  build();
  cListBox* box = new cListBox(frame, nullptr, 0, FRAME_SUNKEN | FRAME_THICK | LISTBOX_NORMAL | LAYOUT_FILL_X);
  showWindow();
  box->appendItem("---");
  for (const char* id : {"Smith\tJones", "Smith Jones", "Mill\r\nRoad"}) box->appendValue(id);
  std::vector<std::string> shown, values;
  for (FXint i = 0; i < box->getNumItems(); i++) {
    shown.push_back(box->getItemText(i).text());
    values.push_back(box->getValue(i).text());
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"---", "Smith Jones", "Smith Jones", "Mill Road"}));
  EXPECT_EQ(values, (std::vector<std::string>{"---", "Smith\tJones", "Smith Jones", "Mill\r\nRoad"}));
  for (FXint i = 0; i < box->getNumItems(); i++)
    if (box->getValue(i) == "Smith\tJones") box->setCurrentItem(i);
  kvPump();
  EXPECT_STREQ(static_cast<FXLabel*>(box->getFirst())->getText().text(), "Smith Jones");
  EXPECT_STREQ(box->getValue(box->getCurrentItem()).text(), "Smith\tJones");
}

// Keeps what a widget told it.
class cChosen : public FXObject {
  FXDECLARE(cChosen)
public:
  long onCommand(FXObject*, FXSelector, void* ptr) {
    told.push_back(static_cast<const char*>(ptr));
    return 1;
  }
  std::vector<std::string> told;
};
FXDEFMAP(cChosen) cChosenMap[] = {FXMAPFUNC(SEL_COMMAND, 1, cChosen::onCommand)};
FXIMPLEMENT(cChosen, FXObject, cChosenMap, ARRAYNUMBER(cChosenMap))

// An item chosen in a combo box, in its list, by the arrow keys or the wheel,
// shows its start when wider than the field, as a text the program gives a
// field: the toolkit's field showed its end. The box's target is told the
// item (last: see AWidgetMayBeClosedByWhatItTells).
TEST_F(LineFieldTest, AnItemChosenInAComboBoxShowsItsStart) {
  build();
  showWindow();
  const FXString longer = kvNumberedWords("Name", 40).c_str();
  FXEvent wheel;
  wheel.code = -120;  // towards the user: the next item
  const struct {
    const char* name;
    FXint from;
    std::function<void(cComboBox*)> choose;
  } cases[] = {
      {"chosen in its list", 0,
       [](cComboBox* box) {
         box->getList()->getTarget()->handle(box->getList(), FXSEL(SEL_COMMAND, box->getList()->getSelector()),
                                             (void*)(FXival)1);
       }},
      {"the Down key", 0,
       [](cComboBox* box) {
         // As the window passes it down to the field, which leaves it.
         box->getField()->setFocus();
         kvKey(box, KEY_Down);
       }},
      {"the Up key", 2,
       [](cComboBox* box) {
         box->getField()->setFocus();
         kvKey(box, KEY_Up);
       }},
      {"the wheel", 0,
       [&](cComboBox* box) { box->handle(box->getField(), FXSEL(SEL_MOUSEWHEEL, cComboBox::ID_TEXT), &wheel); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    cChosen chosen;
    cComboBox* box = new cComboBox(frame, 10, &chosen, 1, COMBOBOX_STATIC | LAYOUT_FILL_X);
    for (const FXString& item : {FXString("Short"), longer, FXString("Last")}) box->appendItem(item);
    box->create();
    box->setCurrentItem(c.from);
    kvPump();
    c.choose(box);
    kvPump();
    EXPECT_EQ(chosen.told, std::vector<std::string>{longer.text()});
    EXPECT_EQ(box->getCurrentItem(), 1);
    EXPECT_TRUE(kvShowsItsStart(box->getField()));
    delete box;
  }
}

// Older programs hold what is copied in them only as STRING, Latin-1 bytes by
// the rules of X, and answer a request for UTF-8 with the same bytes: pasted
// with Ctrl-V or the middle button into a field, a combo box, a table or
// comments, it comes in as the letters it stands for. The bytes came in as
// they were and showed as "M" everywhere.
TEST_F(LineFieldTest, TextHeldAsLatin1PastesItsLetters) {
  build();
  cTextField* field = new cTextField(frame, 30);
  cComboBox* combo = new cComboBox(frame, 30, nullptr, 0, COMBOBOX_NORMAL | FRAME_SUNKEN | FRAME_THICK);
  cColorTable* table = new cColorTable(frame, nullptr, 0, LAYOUT_FIX_WIDTH | LAYOUT_FIX_HEIGHT, 0, 0, 300, 80);
  table->setTableSize(2, 2);
  cText* comments = new cText(frame, nullptr, 0, LAYOUT_FIX_WIDTH | LAYOUT_FIX_HEIGHT, 0, 0, 300, 60);
  showWindow();
  const char* latin1 = "M\xFCller Stra\xDF" "e \xC6r\xF8";
  const char* letters = "M\xC3\xBCller Stra\xC3\x9F" "e \xC3\x86r\xC3\xB8";
  for (const char* selection : {"CLIPBOARD", "PRIMARY"}) {
    kvXOtherClipboard other(latin1, "STRING", selection);
    ASSERT_TRUE(other.holds());
    const FXSelector paste = std::string(selection) == "PRIMARY" ? FXTextField::ID_PASTE_MIDDLE : FXTextField::ID_PASTE_SEL;
    for (FXTextField* target : {static_cast<FXTextField*>(field), combo->getField()}) {
      SCOPED_TRACE(std::string(selection) + (target == field ? ", field" : ", combo box"));
      target->setText("");
      kvCommand(target, paste);
      kvPump();
      EXPECT_STREQ(target->getText().text(), letters);
    }
    SCOPED_TRACE(std::string(selection) + ", comments");
    comments->setText("");
    kvCommand(comments, paste == FXTextField::ID_PASTE_SEL ? FXText::ID_PASTE_SEL : FXText::ID_PASTE_MIDDLE);
    kvPump();
    EXPECT_STREQ(comments->getText().text(), letters);
  }
  kvXOtherClipboard other(latin1);
  table->setItemText(1, 1, "");
  table->setCurrentItem(1, 1);
  kvCommand(table, FXTable::ID_PASTE_SEL);
  EXPECT_STREQ(table->getItemText(1, 1).text(), letters);
}

// The first `n` characters of `unit` said again and again.
std::string repeated(const std::string& unit, int n) {
  FXString all;
  while (all.count() < n) all += unit.c_str();
  return all.left(all.offset(n)).text();
}
// Characters [from, to) of a text (to -1: the end).
std::string chars(const std::string& text, int from, int to = -1) {
  const FXString t(text.c_str());
  const FXint a = t.offset(from), b = to < 0 ? t.length() : t.offset(to);
  return t.mid(a, b - a).text();
}

// A field of kvLineMost characters (or one short of them), or of a few,
// given a text as the lab gives it: pasted with Ctrl-V over a selection or at
// the cursor, pasted with the middle button from the field's own selection,
// or typed, over the text (Insert pressed) or into it. The field keeps at
// most kvLineMost characters counted after the paste replaced what it
// replaces, says so when it cut a paste, and types over characters, not
// bytes. The toolkit typed a letter over half of an accented one (a broken
// byte stored), an accented one over two letters, and pasted nothing from
// the field's own selection. A paste cut is told also after keys were typed
// (a typed key beeps instead): the mark of the key typed must not outlast it.
TEST_F(LineFieldTest, AFullFieldTakesWhatFitsAfterWhatItReplaces) {
  build();
  cTextField* field = new cTextField(frame, 30, nullptr, 0, TEXTFIELD_NORMAL | JUSTIFY_LEFT);
  cTextField* other = new cTextField(frame, 10);
  showWindow();
  // MIDDLE_AFTER_KEY: a key typed into the other field first.
  enum How { CTRL_V, MIDDLE, MIDDLE_AFTER_KEY, TYPED, TYPED_OVER };
  const std::string unit = "M\xC3\xBCller ";  // "Müller ": the ü is character 1
  const struct {
    const char* name;
    int chars;     // the field's text: this many characters of `unit`
    int from, to;  // characters selected; the cursor at `from` when from == to
    How how;
    std::string given;  // the clipboard, or the key typed
    FXuint key;
    // The field after: its text up to `kept`, then `in`, then its text from `rest`.
    int kept;
    std::string in;
    int rest;
    bool told;  // the box of a cut paste
  } cases[] = {
      {"Ctrl-V over a selection of as many", kvLineMost, 10, 15, CTRL_V, "12345", 0, 10, "12345", 15, false},
      {"Ctrl-V over a selection, longer than it", kvLineMost, 10, 15, CTRL_V, "1234567", 0, 10, "12345", 15, true},
      {"Ctrl-V over the whole text", kvLineMost, 0, kvLineMost, CTRL_V, repeated("b", kvLineMost), 0, 0,
       repeated("b", kvLineMost), kvLineMost, false},
      {"Ctrl-V over an accented letter", kvLineMost, 1, 2, CTRL_V, "\xC3\xB6", 0, 1, "\xC3\xB6", 2, false},
      {"Ctrl-V one short of full", kvLineMost - 1, kvLineMost - 1, kvLineMost - 1, CTRL_V, "ab", 0, kvLineMost - 1, "a",
       kvLineMost - 1, true},
      {"Ctrl-V one short of full, one letter of two bytes", kvLineMost - 1, 0, 0, CTRL_V, "\xC3\xA4", 0, 0, "\xC3\xA4",
       0, false},
      {"Ctrl-V one short of full, a cell with its line end", kvLineMost - 1, 3, 3, CTRL_V, "7\r\n", 0, 3, "7", 3,
       false},
      {"Ctrl-V one short of full, two letters of two bytes", kvLineMost - 1, 3, 3, CTRL_V, "\xC3\xA4\xC3\xB6", 0, 3,
       "\xC3\xA4", 3, true},
      {"middle button, own selection, full", kvLineMost, 10, 15, MIDDLE, "", 0, 0, "", 0, true},
      {"middle button, own selection, full, a key typed before elsewhere", kvLineMost, 10, 15, MIDDLE_AFTER_KEY, "", 0,
       0, "", 0, true},
      {"middle button, own selection, one short of full, a key typed before elsewhere", kvLineMost - 1, 1, 2,
       MIDDLE_AFTER_KEY, "", 0, 0, "\xC3\xBC", 0, false},
      {"middle button, own selection, one short of full", kvLineMost - 1, 1, 2, MIDDLE, "", 0, 0, "\xC3\xBC", 0, false},
      {"middle button, own selection past the start, one short of full", kvLineMost - 1, 701, 702, MIDDLE, "", 0, 0,
       "\xC3\xBC", 0, false},
      {"middle button, own selection, a short field", 11, 7, 11, MIDDLE, "", 0, 0, "M\xC3\xBCll", 0, false},
      {"typed over: a letter over an accented one", kvLineMost, 1, 1, TYPED_OVER, "u", KEY_u, 1, "u", 2, false},
      {"typed over: an accented letter over a plain one", kvLineMost, 0, 0, TYPED_OVER, "\xC3\xA4", KEY_adiaeresis, 0,
       "\xC3\xA4", 1, false},
      {"typed over: a selection", kvLineMost, 0, 7, TYPED_OVER, "K", KEY_K, 0, "K", 7, false},
      {"typed over: past the middle", kvLineMost, 900, 900, TYPED_OVER, "z", KEY_z, 900, "z", 901, false},
      {"typed over: a selection past the middle", kvLineMost, 800, 805, TYPED_OVER, "K", KEY_K, 800, "K", 805, false},
      {"typed over: at the end of a full field", kvLineMost, kvLineMost, kvLineMost, TYPED_OVER, "z", KEY_z, 0, "", 0,
       false},
      {"typed over: a short field's end", 11, 11, 11, TYPED_OVER, "z", KEY_z, 11, "z", 11, false},
      {"typed into a full field", kvLineMost, 5, 5, TYPED, "z", KEY_z, 0, "", 0, false},
      {"typed over a selection in a full field", kvLineMost, 3, 5, TYPED, "z", KEY_z, 3, "z", 5, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string before = repeated(unit, c.chars);
    const FXString text(before.c_str());
    if (c.how == CTRL_V) copy(c.given.c_str());
    field->setOverstrike(c.how == TYPED_OVER);
    field->setText(text);
    field->setFocus();
    field->setCursorPos(0);
    field->makePositionVisible(0);
    kvPump();
    const FXint from = text.offset(c.from), to = text.offset(c.to);
    if (c.from < c.to)
      field->setSelection(from, to - from);
    else
      field->killSelection();
    field->setAnchorPos(from);
    field->setCursorPos(to);
    kvMessage::shown.clear();
    if (c.told) kvMessage::answers.push_back(MBOX_CLICKED_OK);
    if (c.how == MIDDLE_AFTER_KEY) {
      other->setText("");
      kvStroke(other, KEY_k, "k");
      ASSERT_STREQ(other->getText().text(), "k");
    }
    if (c.how == CTRL_V) {
      kvStroke(field, KEY_v, "v", CONTROLMASK);
    } else if (c.how == MIDDLE || c.how == MIDDLE_AFTER_KEY) {
      // Pressed before the first character, the field scrolled to its start.
      FXEvent ev;
      ev.type = SEL_MIDDLEBUTTONPRESS;
      ev.code = MIDDLEBUTTON;
      ev.win_x = ev.root_x = field->getBorderWidth() + field->getPadLeft() + 1;
      ev.win_y = ev.root_y = field->getHeight() / 2;
      ev.state = 0;
      ev.click_count = 1;
      field->handle(field, FXSEL(SEL_MIDDLEBUTTONPRESS, 0), &ev);
      ev.type = SEL_MIDDLEBUTTONRELEASE;
      ev.state = MIDDLEBUTTONMASK;
      field->handle(field, FXSEL(SEL_MIDDLEBUTTONRELEASE, 0), &ev);
    } else {
      kvStroke(field, c.key, c.given.c_str());
    }
    kvPump();
    const std::string shown = field->getText().text();
    const std::string expected =
        c.in.empty() && c.kept == 0 && c.rest == 0 ? before : chars(before, 0, c.kept) + c.in + chars(before, c.rest);
    EXPECT_EQ(shown, expected);
    EXPECT_TRUE(kvIsUtf8(shown.data(), shown.size())) << "a broken character";
    EXPECT_LE(field->getText().count(), kvLineMost);
    EXPECT_EQ(kvMessage::shown.size(), c.told ? 1u : 0u);
    kvMessage::answers.clear();
    if (c.told && !kvMessage::shown.empty()) {
      EXPECT_STREQ(kvMessage::shown[0].text.text(), kvText("str_pastecut").text());
    }
  }
  field->setOverstrike(FALSE);
  EXPECT_TRUE(kvScreenGrab(win, "linefield-full.png"));
}

// A box of several lines, where it places a text put in from the clipboard
// and with the middle button.
struct ProbedText : cText {
  using cText::cText;
  // Where a press puts the cursor before `pos`.
  FXint xOf(FXint pos) const { return getXOfPos(pos); }
  FXint yOf(FXint pos) const { return getYOfPos(pos) + font->getFontHeight() / 2; }
};

// Comments with a selection, made as the lab makes it (the cursor at the
// end the drag ended on), given a text with Ctrl-V or with the middle
// button. Ctrl-V replaces the selection in one step: an empty clipboard
// (the program that copied has closed) leaves it as it was, where the
// selection went first and nothing came in its place. The middle button puts what the box
// had selected at the press in at the press, also where it stands at the
// selection's end or in it: there the toolkit typed the selection over
// itself and nothing was pasted.
TEST_F(LineFieldTest, ABoxPastesOverItsSelectionOrAtThePress) {
  build();
  ProbedText* box = new ProbedText(frame, nullptr, 0, TEXT_WORDWRAP | LAYOUT_FIX_WIDTH | LAYOUT_FIX_HEIGHT, 0, 0, 300, 80);
  showWindow();
  const char* before = "Flock north\nbarn two";
  enum How { CTRL_V, MIDDLE };
  const struct {
    const char* name;
    int anchor, cursor;  // the selection, from the anchor to the cursor
    How how;
    const char* clipboard;  // nullptr: nothing
    int pressed;            // where the middle button went down
    const char* after;
  } cases[] = {
      {"Ctrl-V over a selection", 6, 11, CTRL_V, "south", 0, "Flock south\nbarn two"},
      {"Ctrl-V over a selection made backwards", 11, 6, CTRL_V, "south", 0, "Flock south\nbarn two"},
      {"Ctrl-V over a selection of two lines", 6, 16, CTRL_V, "east\nyard", 0, "Flock east\nyard two"},
      {"Ctrl-V over a selection, the clipboard empty", 6, 11, CTRL_V, nullptr, 0, before},
      {"Ctrl-V over the whole text, the clipboard empty", 0, 20, CTRL_V, nullptr, 0, before},
      {"middle button, own selection, pressed at its end", 6, 11, MIDDLE, "", 11, "Flock northnorth\nbarn two"},
      {"middle button, own selection, pressed at its start", 11, 6, MIDDLE, "", 6, "Flock northnorth\nbarn two"},
      {"middle button, own selection, pressed in it", 6, 11, MIDDLE, "", 8, "Flock nonorthrth\nbarn two"},
      {"middle button, own selection, pressed on the next line", 6, 11, MIDDLE, "", 17, "Flock north\nbarn northtwo"},
      {"middle button, own selection of two lines, pressed at its end", 6, 16, MIDDLE, "", 16,
       "Flock north\nbarnnorth\nbarn two"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.how == CTRL_V && c.clipboard) copy(c.clipboard);
    if (c.how == CTRL_V && !c.clipboard) {
      // Held by another program until it closes.
      kvXOtherClipboard other("gone");
      ASSERT_TRUE(other.holds());
    }
    box->setText(before);
    box->setFocus();
    box->setAnchorPos(c.anchor);
    box->setCursorPos(c.cursor);
    box->setSelection(FXMIN(c.anchor, c.cursor), FXABS(c.cursor - c.anchor));
    kvPump();
    if (c.how == CTRL_V) {
      kvStroke(box, KEY_v, "v", CONTROLMASK);
    } else {
      FXEvent ev;
      ev.type = SEL_MIDDLEBUTTONPRESS;
      ev.code = MIDDLEBUTTON;
      ev.win_x = ev.root_x = box->xOf(c.pressed);
      ev.win_y = ev.root_y = box->yOf(c.pressed);
      ev.state = 0;
      ev.click_count = 1;
      box->handle(box, FXSEL(SEL_MIDDLEBUTTONPRESS, 0), &ev);
      ASSERT_EQ(box->getCursorPos(), c.pressed) << "pressed elsewhere";
      ev.type = SEL_MIDDLEBUTTONRELEASE;
      ev.state = MIDDLEBUTTONMASK;
      box->handle(box, FXSEL(SEL_MIDDLEBUTTONRELEASE, 0), &ev);
    }
    kvPump();
    EXPECT_STREQ(box->getText().text(), c.after);
    if (!c.clipboard) {
      EXPECT_EQ(box->getSelStartPos(), FXMIN(c.anchor, c.cursor)) << "the selection let go";
      EXPECT_EQ(box->getSelEndPos(), FXMAX(c.anchor, c.cursor)) << "the selection let go";
    }
  }
}

// Numbers in the fields of numbers: typed or pasted from a sheet's cell, they
// stand in the field as they are read, with no Tab or Enter after them. A
// letter of two bytes typed over a digit is refused as a whole: the digit
// it would replace was deleted before the field refused the letter.
TEST_F(LineFieldTest, NumbersStandAsTypedOrPastedWithoutTab) {
  build();
  cTextField* whole = new cTextField(frame, 10, nullptr, 0, TEXTFIELD_INTEGER | TEXTFIELD_LIMITED | JUSTIFY_RIGHT);
  cTextField* real = new cTextField(frame, 6, nullptr, 0, TEXTFIELD_REAL | TEXTFIELD_LIMITED);
  showWindow();
  const struct {
    const char* name;
    cTextField* field;
    const char* before;
    bool over;           // typed over from the start, or
    bool selected;       // over the whole text selected
    const char* typed;   // keys typed at the end, or
    const char* pasted;  // text pasted there
    const char* after;
  } cases[] = {
      {"a titer typed", whole, "", false, false, "2560", nullptr, "2560"},
      {"a titer typed over", whole, "100", true, false, "25", nullptr, "250"},
      {"a titer typed over the one selected", whole, "100", false, true, "25", nullptr, "25"},
      {"a titer pasted from a cell", whole, "", false, false, nullptr, "2560\r\n", "2560"},
      {"a titer pasted over the one selected", whole, "250", false, true, nullptr, "1280\r\n", "1280"},
      {"a cell with a letter refused whole", whole, "1", false, false, nullptr, "25a\n", "1"},
      {"a word pasted over the titer selected, refused", whole, "250", false, true, nullptr, "high\n", "250"},
      {"a half-life typed", real, "", false, false, "2.35", nullptr, "2.35"},
      {"a half-life pasted into a field of six", real, "1", false, false, nullptr, "2.35\n", "12.35"},
      {"typed beyond the six a field shows", real, "12.345", false, false, "6", nullptr, "12.345"},
      {"\xC3\xA9 typed over a titer's digit, refused", whole, "250", true, false, "\xC3\xA9", nullptr, "250"},
      {"\xC2\xB0 typed over a titer's digit, refused", whole, "250", true, false, "\xC2\xB0", nullptr, "250"},
      {"\xC2\xB5 typed over a titer's digit, refused", whole, "250", true, false, "\xC2\xB5", nullptr, "250"},
      {"\xC2\xB5 typed over a half-life's digit, refused", real, "2.35", true, false, "\xC2\xB5", nullptr, "2.35"},
      {"\xC2\xB0 typed over a half-life's digit, refused", real, "2.35", true, false, "\xC2\xB0", nullptr, "2.35"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.field->setText(c.before);
    c.field->setOverstrike(c.over);
    c.field->setFocus();
    c.field->killSelection();
    c.field->setCursorPos(c.over ? 0 : c.field->getText().length());
    c.field->setAnchorPos(c.field->getCursorPos());
    if (c.pasted) copy(c.pasted);
    if (c.selected) c.field->selectAll();
    c.field->setFocus();
    if (c.typed) {
      // One key for each character; its key symbol is the character's code (Latin-1).
      const FXString typed(c.typed);
      for (FXint i = 0; i < typed.length(); i = typed.inc(i))
        kvStroke(c.field, typed.wc(i), typed.mid(i, typed.inc(i) - i));
    } else {
      kvStroke(c.field, KEY_v, "v", CONTROLMASK);
    }
    kvPump();
    EXPECT_STREQ(c.field->getText().text(), c.after);
    c.field->setOverstrike(FALSE);
  }
  EXPECT_TRUE(kvMessage::shown.empty());
  EXPECT_TRUE(kvScreenGrab(win, "linefield-numbers.png"));
}

// The window of a command: deletes what it holds when told of a command or a
// change, as a command closing a dialog or a document window does.
class cCloser : public FXObject {
  FXDECLARE(cCloser)
public:
  long onClose(FXObject*, FXSelector, void*) {
    delete holder;
    holder = nullptr;
    return 1;
  }
  FXWindow* holder = nullptr;
};
FXDEFMAP(cCloser) cCloserMap[] = {FXMAPFUNC(SEL_COMMAND, 1, cCloser::onClose),
                                   FXMAPFUNC(SEL_CHANGED, 2, cCloser::onClose)};
FXIMPLEMENT(cCloser, FXObject, cCloserMap, ARRAYNUMBER(cCloserMap))

// What a widget tells may close the window that holds it: nothing of the
// widget nor of the window is touched afterwards, also where a table ends the
// edit of a cell and deletes its editor. The touch happened in the toolkit's
// code, where the address sanitizer does not look, on memory that still held
// the old bytes: the widgets live on pages their deletion makes unreadable.
TEST_F(LineFieldTest, AWidgetMayBeClosedByWhatItTells) {
  build();
  showWindow();
  cCloser closer;
  // A key pressed, without its release: the press may have closed the window.
  auto press = [](FXWindow* window, FXuint keysym, const char* text) {
    FXEvent ev;
    ev.type = SEL_KEYPRESS;
    ev.code = keysym;
    ev.state = 0;
    ev.text = text;
    window->handle(window, FXSEL(SEL_KEYPRESS, 0), &ev);
  };
  auto combo = [&](FXComposite* holder) {
    cComboBox* box = new kvGuarded<cComboBox>(holder, 10, &closer, 1);
    box->appendItem("Smith & Sons");
    box->appendItem("R&D");
    box->create();
    return box;
  };
  const struct {
    const char* name;
    // Builds the widget in `holder`, the window the command closes, and
    // does what makes it tell.
    std::function<void(FXComposite* holder)> act;
    bool closes;
  } cases[] = {
      {"Return in a field",
       [&](FXComposite* holder) {
         cTextField* field = new kvGuarded<cTextField>(holder, 10, &closer, 1, TEXTFIELD_ENTER_ONLY);
         field->create();
         field->setFocus();
         kvKey(field, KEY_Return);
       },
       true},
      {"a key typed into a field",
       [&](FXComposite* holder) {
         cTextField* field = new kvGuarded<cTextField>(holder, 10, &closer, 2);
         field->create();
         field->setFocus();
         press(field, KEY_a, "a");
       },
       true},
      {"a key typed over a letter",
       [&](FXComposite* holder) {
         cTextField* field = new kvGuarded<cTextField>(holder, 10, &closer, 2, TEXTFIELD_NORMAL | TEXTFIELD_OVERSTRIKE);
         field->create();
         field->setText("\xC3\xA9t\xC3\xA9");
         field->setCursorPos(0);
         field->setAnchorPos(0);
         field->setFocus();
         press(field, KEY_e, "e");
       },
       true},
      {"an item chosen in a list box",
       [&](FXComposite* holder) {
         cListBox* box = new kvGuarded<cListBox>(holder, &closer, 1);
         box->appendItem("Smith & Sons");
         box->appendItem("R&D");
         box->create();
         FXList* list = dynamic_cast<FXList*>(
             static_cast<FXMenuButton*>(box->getFirst()->getNext())->getMenu()->getFirst());
         list->getTarget()->handle(list, FXSEL(SEL_COMMAND, list->getSelector()), (void*)(FXival)1);
       },
       true},
      {"an item chosen in a combo box's list",
       [&](FXComposite* holder) {
         cComboBox* box = combo(holder);
         box->getList()->getTarget()->handle(box->getList(), FXSEL(SEL_COMMAND, box->getList()->getSelector()),
                                             (void*)(FXival)1);
       },
       true},
      {"the Down key in a combo box",
       [&](FXComposite* holder) {
         cComboBox* box = combo(holder);
         box->getField()->setFocus();
         kvKey(box, KEY_Down);
       },
       true},
      {"Return in a table cell being edited",
       [&](FXComposite* holder) {
         cColorTable* table = new kvGuarded<cColorTable>(holder, nullptr, 0, TABLE_COL_SIZABLE);
         table->setTableSize(2, 2);
         table->setItemText(1, 1, "3");
         table->create();
         table->setFocus();
         table->setCurrentItem(1, 1);
         kvKey(table, KEY_F2);
         press(table, KEY_7, "7");
         kvKey(table, KEY_Return);
         EXPECT_EQ(table->getItemText(1, 1), "7");
       },
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FXHorizontalFrame* holder =
        new kvGuarded<FXHorizontalFrame>(frame, LAYOUT_FILL_X | LAYOUT_FIX_HEIGHT, 0, 0, 0, 120);
    holder->create();
    closer.holder = holder;
    const int touched = kvTouchesAfterDelete();
    c.act(holder);
    EXPECT_EQ(kvTouchesAfterDelete(), touched) << "touched after its deletion";
    kvPump();
    EXPECT_EQ(closer.holder == nullptr, c.closes);
    if (closer.holder) delete closer.holder;
    closer.holder = nullptr;
  }
  EXPECT_TRUE(kvMessage::shown.empty());
}

}  // namespace
