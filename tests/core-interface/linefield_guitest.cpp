#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "cColorTable.h"
#include "cComboBox.h"
#include "cListBox.h"
#include "cText.h"
#include "cTextField.h"
#include "kvTest.h"
#include "kvTestSupport.h"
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

}  // namespace
