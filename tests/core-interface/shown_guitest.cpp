#include <fxkeys.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <functional>
#include <string>
#include <vector>

#include "cColorTable.h"
#include "cComboBox.h"
#include "cDCNativePrinter.h"
#include "cDCPrint.h"
#include "cLabel.h"
#include "cLanguage.h"
#include "cListBox.h"
#include "cSortList.h"
#include "cText.h"
#include "cTextField.h"
#include "kvDraw.h"
#include "kvLiteral.h"
#include "kvMessage.h"
#include "kvTest.h"
#include "kvTestSupport.h"
#include "kvUnicode.h"
#include "kvXInput.h"

namespace {

// The widgets that show a stored text: a field, a label, a table cell, a
// chooser and a list row.
class ShownText : public kvWidgetTest {
public:
  struct Widgets {
    cTextField* field;
    cLabel* label;
    cColorTable* table;
    cListBox* box;
    cSortList* list;
    cComboBox* combo;
  };
  FXVerticalFrame* frame = nullptr;

  void build(FXint height = 600) {
    frame = new FXVerticalFrame(newWindow("shown", 420, height), LAYOUT_FILL_X | LAYOUT_FILL_Y);
  }
  Widgets widgets(FXComposite* p) {
    Widgets w;
    w.field = new cTextField(p, 30, nullptr, 0, TEXTFIELD_NORMAL | JUSTIFY_LEFT);
    w.label = new cLabel(p, "", nullptr, LABEL_NORMAL | JUSTIFY_LEFT | LAYOUT_FIX_WIDTH, 0, 0, 380, 0);
    w.table = new cColorTable(p, nullptr, 0, LAYOUT_FIX_WIDTH | LAYOUT_FIX_HEIGHT, 0, 0, 380, 30);
    w.table->setTableSize(1, 1);
    w.table->setColumnHeaderHeight(0);
    w.table->setRowHeaderWidth(0);
    w.table->setColumnWidth(0, 370);
    w.box = new cListBox(p, nullptr, 0, FRAME_SUNKEN | FRAME_THICK | LISTBOX_NORMAL | LAYOUT_FIX_WIDTH, 0, 0, 380, 0);
    w.list = new cSortList(p, nullptr, 0, ICONLIST_DETAILED | LAYOUT_FIX_WIDTH | LAYOUT_FIX_HEIGHT, 0, 0, 380, 50);
    w.list->appendHeader("Name", nullptr, 370);
    w.combo = new cComboBox(p, 30, nullptr, 0, COMBOBOX_NORMAL | FRAME_SUNKEN | FRAME_THICK | LAYOUT_FIX_WIDTH, 0, 0, 380);
    return w;
  }
  void show(const Widgets& w, const FXString& text) {
    w.field->setText(text);
    w.label->setText(text);
    w.table->setItemText(0, 0, text);
    w.box->clearItems();
    w.box->appendValue(text);
    w.list->clearItems();
    w.list->appendRow({text});
    w.combo->clearItems();
    w.combo->appendItem(text);
    w.combo->setCurrentItem(0);
  }
  // What a combo box's list shows, popped up under it.
  std::vector<FXColor> comboList(cComboBox* combo) {
    FXPopup* pane = static_cast<FXPopup*>(combo->getList()->getParent());
    FXint x, y;
    combo->translateCoordinatesTo(x, y, combo->getRoot(), 0, combo->getHeight());
    pane->popup(nullptr, x, y, combo->getWidth(), pane->getDefaultHeight());
    kvPump();
    const std::vector<FXColor> pixels = kvWindowPixels(combo->getList());
    pane->popdown();
    kvPump();
    return pixels;
  }
};

// A sheet pasted by mistake or a text that long stored by an older version:
// every widget that shows it stays, where the display ended the program at
// the first one drawn (BadLength: the whole text in one request). A field
// keeps the stored text whole; a paste is cut where a field ends, and said so.
// What went otherwise, in words.
std::string longTextFaults(ShownText& test, FXVerticalFrame* frame, FXMainWindow* win) {
  ShownText::Widgets w = test.widgets(frame);
  cTextField* pasted = new cTextField(frame, 30, nullptr, 0, TEXTFIELD_NORMAL | JUSTIFY_LEFT);
  win->create();
  win->show(PLACEMENT_DEFAULT);
  std::string sheet;
  for (int row = 0; sheet.size() < 300000; row++) sheet += "Cell " + std::to_string(row) + " of the sheet ";
  const FXString stored(sheet.data(), static_cast<FXint>(sheet.size()));
  std::string faults;
  auto fault = [&](bool is, const char* what) {
    if (is) faults += std::string(what) + "; ";
  };
  kvXErrors errors;
  test.show(w, stored);
  kvPump();
  // Scrolled to its end, the field draws from there on.
  w.field->setCursorPos(stored.length());
  w.field->makePositionVisible(stored.length());
  kvPump();
  kvXOtherClipboard other(sheet, "UTF8_STRING");
  fault(!other.holds(), "no clipboard");
  kvMessage::answers.push_back(MBOX_CLICKED_OK);
  kvCommand(pasted, FXTextField::ID_PASTE_SEL);
  kvPump();
  // A cell copied goes out whole, as a field keeps it.
  w.table->selectRange(0, 0, 0, 0);
  kvCommand(w.table, FXTable::ID_COPY_SEL);
  fault(kvXClipboardOfOthers() != sheet + "\n", "a copied cell is cut");
  fault(errors.count() != 0, "an X error");
  fault(w.field->getText() != stored, "the field lost what is stored");
  fault(w.box->getValue(0) != stored || w.list->getCell(0, 0) != stored, "a list lost what is stored");
  const FXString label = w.label->getText();
  fault(label.count() != kvShownMost + 1 || label.right(3) != "\xE2\x80\xA6", "the label is not cut");
  fault(pasted->getText() != stored.left(kvLineMost), "the paste is not cut where a field ends");
  fault(kvMessage::shown.size() != 1 || kvMessage::shown[0].text != kvText("str_pastecut"), "the cut is not told");
  w.field->setCursorPos(0);
  w.field->makePositionVisible(0);
  fault(!kvScreenGrab(win, "shown-long-text.png"), "no screenshot");
  return faults;
}

TEST_F(ShownText, ALongTextEndsNothing) {
  // In a process of its own: a request the display refuses garbles the ones
  // after it, and the program ends (exit 134) whoever takes the error.
  EXPECT_EXIT(
      {
        build(400);
        std::fprintf(stderr, "faults: %s\n", longTextFaults(*this, frame, win).c_str());
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "faults: \n$");
}

// A stored text shows as it prints and as search finds it, in every widget,
// while what is stored stays as it is: a Windows comment of an older file
// (8-bit bytes) showed cut at its first such byte ("O"), text pasted from a
// program that held only Latin-1 as "M", and a name with separate accents
// with a gap where the accent stood ("Ju rgen").
TEST_F(ShownText, StoredTextShowsAsItPrints) {
  build();
  FXHorizontalFrame* columns = new FXHorizontalFrame(frame, LAYOUT_FILL_X | LAYOUT_FILL_Y);
  FXVerticalFrame* left = new FXVerticalFrame(columns, LAYOUT_FIX_WIDTH, 0, 0, 400);
  FXVerticalFrame* right = new FXVerticalFrame(columns, LAYOUT_FIX_WIDTH, 0, 0, 400);
  Widgets stored = widgets(left), written = widgets(right);
  win->setWidth(840);
  showWindow();
  const struct {
    const char* name;
    const char* stored;
    const char* shown;  // the same text as the program writes it
  } cases[] = {
      {"8-bit comment", "O\x92" "Brien \x93" "ok\x94", "O\xE2\x80\x99" "Brien \xE2\x80\x9C" "ok\xE2\x80\x9D"},
      {"Latin-1 paste", "M\xFCller Stra\xDF" "e \xC6r\xF8", "M\xC3\xBCller Stra\xC3\x9F" "e \xC3\x86r\xC3\xB8"},
      {"separate accents", "Ju\xCC\x88rgen Mu\xCC\x88ller Hof", "J\xC3\xBCrgen M\xC3\xBCller Hof"},
  };
  bool alike = true;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    show(stored, c.stored);
    show(written, c.shown);
    kvPump();
    const struct {
      const char* widget;
      FXWindow* a;
      FXWindow* b;
    } pairs[] = {{"field", stored.field, written.field},
                 {"label", stored.label, written.label},
                 {"table cell", stored.table, written.table},
                 {"chooser", stored.box, written.box},
                 {"list row", stored.list, written.list},
                 {"combo box", stored.combo, written.combo}};
    // A busy display paints in its own time: the two sides are waited for
    // until they show alike; once they never did, the next cases are not.
    if (alike) alike = kvWaitFor([&] {
      for (const auto& p : pairs)
        if (kvWindowPixels(p.a) != kvWindowPixels(p.b)) return false;
      return true;
    });
    for (const auto& p : pairs) {
      SCOPED_TRACE(p.widget);
      EXPECT_EQ(kvWindowPixels(p.a), kvWindowPixels(p.b)) << "shown otherwise than written";
    }
    EXPECT_EQ(comboList(stored.combo), comboList(written.combo)) << "combo box list";
    EXPECT_STREQ(stored.combo->getText().text(), c.stored);
    EXPECT_STREQ(stored.field->getText().text(), c.stored) << "the stored bytes changed";
    EXPECT_STREQ(stored.box->getValue(0).text(), c.stored);
    EXPECT_STREQ(stored.list->getCell(0, 0).text(), c.stored);
    EXPECT_TRUE(kvScreenGrab(win, std::string("shown-") + c.name + ".png"));
  }
}

// A print job's context that writes down where each text is drawn.
struct PlacedText : cDCNativePrinter {
  explicit PlacedText(FXApp* a) : cDCNativePrinter(a) {
    // A report's units on A4, as printing sets them.
    setHorzUnitsInch(static_cast<float>(770 / 595.27559 * 72));
    setVertUnitsInch(static_cast<float>(1050 / 841.88976 * 72));
  }
  std::vector<std::pair<FXint, std::string>> drawn;  // x, text
  void drawText(FXint x, FXint, const FXchar* text, FXuint n) override { drawn.push_back({x, std::string(text, n)}); }
};

std::string times(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; i++) out += s;
  return out;
}

// The program draws a text in pieces of some 1,000 bytes, letters and their
// separate accents put together, each piece after the ones before it, and
// measures it so. Measured and drawn agree as if the text were one: on the
// screen the pieces draw what the whole text draws in one request, in as
// many pixels as measured; on paper each piece stands where the text before
// it ends as measured (placed by each piece's width rounded, a long text's
// end stood off its measured place). Pieces end inside a letter's run of
// accents and next to a character of two bytes.
TEST_F(ShownText, TextIsMeasuredAsItIsDrawn) {
  const struct {
    const char* name;
    std::string text;
  } texts[] = {
      {"separate accents", "Ju\xCC\x88rgen Mu\xCC\x88ller"},
      {"accents that make no letter", times("q\xCC\x88", 700)},  // a piece ends between q and its accent
      {"two accents on a letter", times("a\xCC\x88\xCC\x81", 400)},
      {"two-byte letters from separate accents", "x" + times("u\xCC\x88", 700)},  // a piece would end inside \xC3\xBC
      {"8-bit bytes of an older file", times("M\xFCller ", 300)},
  };
  build();
  showWindow();
  FXFont courier(app, "courier", 12, FXFont::Bold), roman(app, "times", 14, FXFont::Normal, FXFont::Italic);
  courier.create();
  roman.create();
  FXFont* fonts[] = {app->getNormalFont(), &courier, &roman};
  for (FXFont* font : fonts) {
    for (const auto& t : texts) {
      SCOPED_TRACE(std::string(font->getName().text()) + ", " + t.name);
      const std::string whole = kvComposed(t.text.data(), t.text.size());
      const FXint length = static_cast<FXint>(t.text.size());
      // On the screen, where the font has every character (one it lacks is
      // a box: ShownText.ACharacterTheFontLacksIsABoxOfItsPrintedWidth).
      const FXString shown(whole.c_str());
      bool every = true;
      for (FXint i = 0; i < shown.length(); i = shown.inc(i)) every = every && font->hasChar(shown.wc(i));
      const FXint width = font->getTextWidth(whole.data(), static_cast<FXuint>(whole.size()));
      ASSERT_LT(width, 32000) << "more than one request measures";
      if (every) {
        EXPECT_EQ(kvDraw::screenMeasure(font)(t.text.data(), length), width);
      }
      auto picture = [&](bool inPieces) {
        FXImage image(app, nullptr, IMAGE_KEEP, width + 20, font->getFontHeight());
        image.create();
        {
          FXDCWindow dc(&image);
          dc.setForeground(FXRGB(255, 255, 255));
          dc.fillRectangle(0, 0, image.getWidth(), image.getHeight());
          dc.setForeground(FXRGB(0, 0, 0));
          dc.setFont(font);
          if (every) {
            EXPECT_EQ(kvDraw::textWidth(dc, font, t.text.data(), length), width);
          }
          if (inPieces)
            kvDraw::text(dc, font, 10, font->getFontAscent(), t.text.data(), length);
          else
            dc.drawText(10, font->getFontAscent(), whole.data(), static_cast<FXuint>(whole.size()));
        }
        image.restore();
        return std::vector<FXColor>(image.getData(), image.getData() + image.getWidth() * image.getHeight());
      };
      if (every) {
        EXPECT_TRUE(picture(true) == picture(false)) << "drawn otherwise than the whole text";
      }

      // On paper.
      PlacedText paper(app);
      kvDraw::text(paper, font, 0, 10, t.text.data(), length);
      ASSERT_FALSE(paper.drawn.empty());
      EXPECT_EQ(paper.drawn.size() > 1, whole.size() > 1100) << "pieces";
      std::string before;
      for (const auto& piece : paper.drawn) {
        EXPECT_EQ(piece.first, kvDraw::textWidth(paper, font, before.data(), static_cast<FXint>(before.size())))
            << "a piece after " << before.size() << " bytes";
        before += piece.second;
      }
      EXPECT_EQ(before, whole);
    }
  }
}

// A character the font lacks, where no font on the machine has it (Chinese,
// Japanese, Korean, Devanagari, Arabic, Thai, an emoji), shows on the screen
// as the box it prints as, as wide as it prints on A4, in every font a report
// uses: the screen measured it as the font's missing glyph (2 to 5 pixels,
// drawn blank), and lines, cells and sheets laid out by that ran off the
// paper. What stands in for a character on paper stands in on the screen:
// nothing for a zero-width space, a blank for a TAB, a hyphen for a
// non-breaking hyphen, the letter for a full-width letter.
TEST_F(ShownText, ACharacterTheFontLacksIsABoxOfItsPrintedWidth) {
  build();
  showWindow();
  // The reports' fonts, and one so small that its box is a pixel or two.
  std::vector<kvReportFace> faces = kvReportFaces;
  faces.push_back({"helvetica", 2, FXFont::Normal});
  const char* lacked[] = {"\u4E2D", "\u3042", "\uD55C", "\u0915", "\u0627", "\u0E01", "\U0001F600"};
  int boxes = 0;
  for (const auto& face : faces) {
    FXFont font(app, face.face, face.points, face.weight);
    font.create();
    const kvTextMeasure measure = kvDraw::screenMeasure(&font);
    auto width = [&](const std::string& t) { return measure(t.data(), (FXint)t.size()); };
    // The text drawn at x 4, as the screen shows it.
    auto picture = [&](const std::vector<std::pair<FXint, std::string>>& texts, FXint w) {
      FXImage image(app, nullptr, IMAGE_KEEP, w, font.getFontHeight());
      image.create();
      {
        FXDCWindow dc(&image);
        dc.setForeground(FXRGB(255, 255, 255));
        dc.fillRectangle(0, 0, w, image.getHeight());
        dc.setForeground(FXRGB(0, 0, 0));
        dc.setFont(&font);
        for (const auto& t : texts)
          kvDraw::text(dc, &font, t.first, font.getFontAscent(), t.second.data(), (FXint)t.second.size());
      }
      image.restore();
      return std::vector<FXColor>(image.getData(), image.getData() + w * image.getHeight());
    };
    for (const char* c : lacked) {
      SCOPED_TRACE(std::string(face.face) + " " + std::to_string(face.points) + ": " + c);
      if (font.hasChar(FXString(c).wc(0))) continue;
      boxes++;
      const FXint box = width(c);
      const double printed = cDCPrint::textWidth(&font, c, strlen(c)) * cDCNativePrinter::unitsPerPoint;
      ASSERT_GT(printed, 0);
      EXPECT_GE(box, printed) << "narrower on the screen than on paper";
      EXPECT_LT(box, printed + 1) << "wider on the screen than on paper";
      // Between two letters: the box in its room, the letters where they stand alone.
      const std::string between = std::string("A") + c + c + "g";
      const FXint a = width("A"), all = width(between), w = all + 8;
      EXPECT_EQ(all, a + 2 * box + width("g"));
      const std::vector<FXColor> shown = picture({{4, between}}, w);
      const std::vector<FXColor> apart = picture({{4, "A"}, {4 + a + 2 * box, "g"}}, w);
      const FXint h = font.getFontHeight();
      int inked = 0, differs = 0;
      for (FXint y = 0; y < h; y++)
        for (FXint x = 0; x < w; x++) {
          const bool inBoxes = x >= 4 + a && x < 4 + a + 2 * box;
          if (!inBoxes && shown[y * w + x] != apart[y * w + x]) differs++;
          if (inBoxes && shown[y * w + x] != FXRGB(255, 255, 255)) inked++;
        }
      EXPECT_EQ(differs, 0) << "the letters beside the boxes moved";
      // Two outlines, each at least its two sides from top to bottom.
      EXPECT_GE(inked, 2 * 2 * FXMAX(1, h / 3)) << "the boxes show blank";
    }
    SCOPED_TRACE(std::string(face.face) + " " + std::to_string(face.points));
    // Stand-ins the font lacks show as on paper.
    const struct {
      const char* lacked;
      const char* in;
      const char* as;
    } standIns[] = {{"\u200B", "A\u200BB", "AB"},
                    {"\t", "A\tB", "A B"},
                    {"\t", "Northfield\tnorth barn", "Northfield north barn"},
                    {"\u2011", "A\u2011B", "A-B"},
                    {"\uFF21", "\uFF21B", "AB"}};
    for (const auto& t : standIns) {
      if (font.hasChar(FXString(t.lacked).wc(0))) continue;
      EXPECT_EQ(width(t.in), width(t.as)) << t.in;
      const FXint w = width(t.as) + 8;
      EXPECT_TRUE(picture({{4, t.in}}, w) == picture({{4, t.as}}, w)) << t.in << " shows otherwise than " << t.as;
    }
  }
  EXPECT_GT(boxes, 40) << "the fonts have what the test takes they lack";
}

// Right-to-left text, stored as typed, shows in reading order in a label, a
// table cell, a field and a text box: a Hebrew word from the right (its
// letters showed backwards), Arabic letters joined (they showed apart), a
// Hebrew name in an English line reversed in its place, numbers in their
// digits' order. A field or text box being edited (it has the focus) shows
// the order typed, by which the toolkit places the cursor and clicks. Each
// is compared with the same widget showing the expected letters forced left
// to right (an override, which shows nothing).
TEST_F(ShownText, RightToLeftTextShowsInReadingOrder) {
  const struct {
    const char* name;
    const char* typed;
    const char* shown;
  } cases[] = {
      {"Hebrew word", "\u05E9\u05DC\u05D5\u05DD", "\u05DD\u05D5\u05DC\u05E9"},
      {"Arabic word", "\u0633\u0644\u0627\u0645", "\uFEE1\uFEFC\uFEB3"},
      {"English line with a Hebrew name", "Owner \u05D3\u05D5\u05D3 \u05DB\u05D4\u05DF 12, barn 7",
       "Owner 12 \u05DF\u05D4\u05DB \u05D3\u05D5\u05D3, barn 7"},
      {"Hebrew line with a number", "\u05D2\u05D9\u05DC 12 \u05E9\u05D1\u05D5\u05E2\u05D5\u05EA",
       "\u05EA\u05D5\u05E2\u05D5\u05D1\u05E9 12 \u05DC\u05D9\u05D2"},
  };
  auto forced = [](const char* text) { return FXString("\u202D") + text + "\u202C"; };
  build();
  FXHorizontalFrame* columns = new FXHorizontalFrame(frame, LAYOUT_FILL_X | LAYOUT_FILL_Y);
  struct Column {
    cLabel* label;
    cColorTable* table;
    cTextField* field;
    cText* box;
  } sides[2];
  for (Column& c : sides) {
    FXVerticalFrame* p = new FXVerticalFrame(columns, LAYOUT_FIX_WIDTH, 0, 0, 400);
    Widgets w = widgets(p);
    c.label = w.label;
    c.table = w.table;
    c.field = w.field;
    c.box = new cText(p, nullptr, 0, LAYOUT_FIX_WIDTH | LAYOUT_FIX_HEIGHT, 0, 0, 380, 40);
  }
  win->setWidth(840);
  showWindow();
  ASSERT_TRUE(app->getNormalFont()->hasChar(0x5E9) && app->getNormalFont()->hasChar(0xFEFC))
      << "the screen's font lacks Hebrew or Arabic";
  auto show = [](const Column& c, const FXString& text) {
    c.label->setText(text);
    c.table->setItemText(0, 0, text);
    c.field->setText(text);
    c.box->setText(text);
  };
  // The two sides show alike, waited for: a busy display paints in its own time.
  auto alike = [](FXWindow* a, FXWindow* b) {
    kvWaitFor([&] { return kvWindowPixels(a) == kvWindowPixels(b); }, 5000);
    return kvWindowPixels(a) == kvWindowPixels(b);
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    show(sides[0], c.typed);
    show(sides[1], forced(c.shown));
    kvPump();
    EXPECT_TRUE(alike(sides[0].label, sides[1].label)) << "label";
    EXPECT_TRUE(alike(sides[0].table, sides[1].table)) << "table cell";
    EXPECT_TRUE(alike(sides[0].field, sides[1].field)) << "field";
    EXPECT_TRUE(alike(sides[0].box, sides[1].box)) << "text box";
    EXPECT_STREQ(sides[0].field->getText().text(), c.typed) << "the stored text changed";
    EXPECT_TRUE(kvScreenGrab(win, std::string("shown-rtl-") + c.name + ".png"));
  }
  // Being edited: in the order typed, the cursor (kept still) at the start.
  const FXuint blink = app->getBlinkSpeed();
  app->setBlinkSpeed(3600000);
  const char* typed = cases[3].typed;
  for (FXWindow* edited : {(FXWindow*)sides[0].field, (FXWindow*)sides[0].box}) {
    SCOPED_TRACE(edited->getClassName());
    auto edit = [&](const FXString& text) {
      show(sides[0], text);
      sides[0].field->setCursorPos(0);
      sides[0].box->setCursorPos(0);
      edited->setFocus();
      kvPump();
    };
    edit(forced(typed));
    ASSERT_TRUE(edited->hasFocus());
    const std::vector<FXColor> asTyped = kvWindowPixels(edited);
    edit(typed);
    kvWaitFor([&] { return kvWindowPixels(edited) == asTyped; }, 5000);
    EXPECT_TRUE(kvWindowPixels(edited) == asTyped) << "shown otherwise than typed while edited";
  }
  app->setBlinkSpeed(blink);
}

// A text far wider than its clip, drawn on past it to the right, coming in
// from the left or passing through: the clip shows what the text's part
// there shows drawn alone. The display places text in 16 bits: a piece sent
// some 65,536 pixels off the clip came into it over the text there.
TEST_F(ShownText, TextPastTheClipStaysOutOfSight) {
  build();
  showWindow();
  FXFont* font = app->getNormalFont();
  const std::string text = times("Flock 12 north barn, ", 1500);
  const FXint n = static_cast<FXint>(text.size());
  auto width = [font](const std::string& s, size_t from, size_t count) {
    return kvDraw::screenMeasure(font)(s.data() + from, static_cast<FXint>(count));
  };
  const FXint all = width(text, 0, n), clip = 300;
  ASSERT_GT(all, 2 * 65536);
  auto picture = [&](FXint x, const std::string& s) {
    FXImage image(app, nullptr, IMAGE_KEEP, clip, font->getFontHeight());
    image.create();
    {
      FXDCWindow dc(&image);
      dc.setForeground(FXRGB(255, 255, 255));
      dc.fillRectangle(0, 0, image.getWidth(), image.getHeight());
      dc.setForeground(FXRGB(0, 0, 0));
      dc.setFont(font);
      dc.setClipRectangle(0, 0, image.getWidth(), image.getHeight());
      kvDraw::text(dc, font, x, font->getFontAscent(), s.data(), static_cast<FXint>(s.size()));
    }
    image.restore();
    return std::vector<FXColor>(image.getData(), image.getData() + image.getWidth() * image.getHeight());
  };
  const struct {
    const char* name;
    FXint x;     // where the text starts
    FXint part;  // the first of 100 characters that cover the clip
  } cases[] = {
      {"on to the right", 0, 0},
      {"in from the left", clip - all, n - 100},
      {"passing through", clip / 2 - width(text, 0, n / 2), n / 2 - 50},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const FXint partX = c.x + width(text, 0, c.part);
    ASSERT_LE(partX, 0);
    ASSERT_GE(partX + width(text, c.part, 100), clip);
    EXPECT_TRUE(picture(c.x, text) == picture(partX, text.substr(c.part, 100))) << "drawn into the clip";
  }
}

// A field's cursor and its scrolling as the toolkit reckons them, read
// where the toolkit keeps them.
struct ProbedField : cTextField {
  ProbedField(FXComposite* p, FXuint opts, FXint width)
      : cTextField(p, 10, nullptr, 0, opts | LAYOUT_FIX_WIDTH, 0, 0, width) {}
  FXint cursorX(FXint pos) const { return coord(pos); }
  FXint scrolled() const { return shift; }
  FXint textLeft() const { return border + padleft; }
  FXint textRight() const { return width - border - padright; }
};

// A field keeps the stored text and draws it as shown: letters and their
// separate accents put together, 8-bit bytes of an older file as the
// characters they stand for. The toolkit placed the cursor, and scrolled,
// by the stored bytes measured as they came: the cursor stood apart from
// the letter it follows (by the width of each accent, in a font that gives
// an accent a width of its own), and after 8-bit text, which the toolkit
// measures to its first such byte, inside the text, the field never
// scrolling to its end. So too in the font a field is born with, and in one
// given after it was made (as a table gives its cell's editor): End, then
// Home, shows the start of a text wider than 16 bits of pixels, the cursor
// before it, where the toolkit's own measure put the cursor off to the right.
TEST_F(ShownText, AFieldPutsItsCursorWhereItsTextIsDrawn) {
  const struct {
    const char* name;
    std::string text;
    FXint after;  // a byte the cursor stands before, after a shown letter
  } texts[] = {
      {"separate accents", "Ju\xCC\x88rgen Mu\xCC\x88ller", 4},
      {"8-bit bytes of an older file",
       "M\xFCller O\x92"
       "Brien",
       2},
      {"a long text of accents", times("Mu\xCC\x88ller ", 120), 4},
      // Characters the font lacks, each a box.
      {"characters the font lacks", "Case \u4E2D\u6587\u0915 12", 8},
      // The toolkit's measure of a line wraps round past some 32,000 pixels.
      {"a text wider than 16 bits of pixels",
       times("Mu\xCC\x88ller O\x92"
             "Brien ",
             400),
       4},
  };
  build();
  FXFont helvetica(app, "helvetica", 10);  // accents of a width of their own
  helvetica.create();
  std::vector<FXFont*> fonts = {app->getNormalFont(), &helvetica};
  struct Shown {
    ProbedField* field;
    FXFont* font;
  };
  std::vector<Shown> fields;
  for (FXFont* font : fonts)
    for (FXuint justify : {FXuint(JUSTIFY_LEFT), FXuint(JUSTIFY_RIGHT)}) {
      ProbedField* f = new ProbedField(frame, TEXTFIELD_NORMAL | justify, 380);
      f->setFont(font);
      fields.push_back({f, font});
    }
  fields.push_back({new ProbedField(frame, TEXTFIELD_NORMAL | JUSTIFY_LEFT, 380), app->getNormalFont()});
  ProbedField* later = new ProbedField(frame, TEXTFIELD_NORMAL | JUSTIFY_LEFT, 380);
  showWindow();
  later->setFont(&helvetica);
  fields.push_back({later, &helvetica});
  FXDCWindow dc(win);
  for (const auto& t : texts) {
    for (const Shown& s : fields) {
      SCOPED_TRACE(std::string(t.name) + ", " + s.font->getName().text() + ", justified " +
                   std::to_string(s.field->getJustify()));
      ProbedField* f = s.field;
      f->setText(t.text.c_str());
      const FXString& text = f->getText();
      const FXint all = kvDraw::textWidth(dc, s.font, text.text(), text.length());
      for (FXint pos : {0, t.after, text.length()}) {
        f->setCursorPos(pos);
        f->makePositionVisible(pos);
        kvPump();
        // Where the field draws the text, and the cursor by it.
        FXint left;
        if (f->getJustify() & JUSTIFY_LEFT)
          left = f->textLeft() + f->scrolled();
        else if (f->getJustify() & JUSTIFY_RIGHT)
          left = f->scrolled() + f->textRight() - all;
        else
          left = f->scrolled() + (f->textLeft() + f->textRight()) / 2 - all / 2;
        EXPECT_EQ(f->cursorX(pos), left + kvDraw::textWidth(dc, s.font, text.text(), pos)) << "at " << pos;
        EXPECT_GE(f->cursorX(pos), f->textLeft()) << "the cursor at " << pos << " out of sight";
        EXPECT_LE(f->cursorX(pos), f->textRight()) << "the cursor at " << pos << " out of sight";
      }
      // Moved back to the start, the field shows the start.
      f->setFocus();
      kvStroke(f, KEY_End);
      kvStroke(f, KEY_Home);
      kvPump();
      EXPECT_EQ(f->getCursorPos(), 0);
      if (all > f->textRight() - f->textLeft()) {
        EXPECT_EQ(f->cursorX(0), f->textLeft()) << "the start out of sight";
      }
    }
  }
}

// A text wider than the widget that shows it shows its beginning, as one
// set to the left does: a label or a table cell centred or set to the right
// showed its middle or its end, the beginning cut off at the left; a text
// wider than the toolkit's 16-bit measure of a line stood anywhere. A field
// whose cursor went to the end of a long text and back shows the start.
TEST_F(ShownText, ALongTextShowsItsBeginning) {
  const struct {
    const char* name;
    std::string text;
  } texts[] = {
      {"wider than the widget", times("Flock 12 north barn, ", 20)},
      {"wider than 16 bits of pixels", times("Flock 12 north barn, ", 400)},
      // Where the display's 16-bit places wrap round to the field's.
      {"wider than 65,536 pixels", times("Flock 12 north barn, ", 1500)},
  };
  build();
  win->setWidth(420);
  struct Row {
    const char* what;
    FXWindow* left;  // the same widget set to the left, or shown the text's beginning (end) alone
    FXWindow* other;
    std::function<void(const FXString&)> show;
  };
  std::vector<Row> rows;
  auto label = [&](FXuint justify) {
    return new cLabel(frame, "", nullptr, LABEL_NORMAL | justify | LAYOUT_FIX_WIDTH, 0, 0, 380, 0);
  };
  auto table = [&](FXuint justify) {
    cColorTable* t = new cColorTable(frame, nullptr, 0, LAYOUT_FIX_WIDTH | LAYOUT_FIX_HEIGHT, 0, 0, 380, 30);
    t->setTableSize(1, 1);
    t->setColumnHeaderHeight(0);
    t->setRowHeaderWidth(0);
    t->setColumnWidth(0, 370);
    t->setItemText(0, 0, "");
    t->setItemJustify(0, 0, justify);
    return t;
  };
  for (FXuint justify : {FXuint(0), FXuint(JUSTIFY_RIGHT)}) {
    cLabel* l = label(JUSTIFY_LEFT);
    cLabel* o = label(justify);
    rows.push_back({justify ? "label to the right" : "centred label", l, o, [l, o](const FXString& t) {
                      l->setText(t);
                      o->setText(t);
                    }});
  }
  for (FXuint justify : {FXuint(FXTableItem::CENTER_X), FXuint(FXTableItem::RIGHT)}) {
    cColorTable* l = table(FXTableItem::LEFT);
    cColorTable* o = table(justify);
    rows.push_back(
        {justify == FXTableItem::RIGHT ? "cell to the right" : "centred cell", l, o, [l, o](const FXString& t) {
           l->setItemText(0, 0, t);
           o->setItemText(0, 0, t);
         }});
  }
  {
    cTextField* l =
        new cTextField(frame, 30, nullptr, 0, TEXTFIELD_NORMAL | JUSTIFY_LEFT | LAYOUT_FIX_WIDTH, 0, 0, 380);
    cTextField* o =
        new cTextField(frame, 30, nullptr, 0, TEXTFIELD_NORMAL | JUSTIFY_LEFT | LAYOUT_FIX_WIDTH, 0, 0, 380);
    // The toolkit's field given a text puts its cursor at the end.
    rows.push_back({"field scrolled to its end and back", l, o, [l, o](const FXString& t) {
                      l->setText(t);
                      l->setCursorPos(0);
                      l->makePositionVisible(0);
                      o->setText(t);
                      o->setCursorPos(t.length());
                      o->makePositionVisible(t.length());
                      kvPump();
                      o->setCursorPos(0);
                      o->makePositionVisible(0);
                    }});
  }
  // Shown the beginning alone, or the end alone where the field scrolled to
  // its end: nothing of the text further on or before comes into sight.
  auto beginning = [](const FXString& t) { return t.left(t.offset(120)); };
  {
    cLabel* l = label(JUSTIFY_LEFT);
    cLabel* o = label(JUSTIFY_LEFT);
    rows.push_back({"label and its beginning", l, o, [l, o, beginning](const FXString& t) {
                      l->setText(beginning(t));
                      o->setText(t);
                    }});
    cColorTable* lt = table(FXTableItem::LEFT);
    cColorTable* ot = table(FXTableItem::LEFT);
    rows.push_back({"cell and its beginning", lt, ot, [lt, ot, beginning](const FXString& t) {
                      lt->setItemText(0, 0, beginning(t));
                      ot->setItemText(0, 0, t);
                    }});
  }
  for (bool atEnd : {false, true}) {
    cTextField* l =
        new cTextField(frame, 30, nullptr, 0, TEXTFIELD_NORMAL | JUSTIFY_LEFT | LAYOUT_FIX_WIDTH, 0, 0, 380);
    cTextField* o =
        new cTextField(frame, 30, nullptr, 0, TEXTFIELD_NORMAL | JUSTIFY_LEFT | LAYOUT_FIX_WIDTH, 0, 0, 380);
    rows.push_back({atEnd ? "field scrolled to its end and its end" : "field and its beginning", l, o,
                    [l, o, atEnd, beginning](const FXString& t) {
                      l->setText(atEnd ? t.right(t.length() - t.offset(t.count() - 120)) : beginning(t));
                      o->setText(t);
                      for (cTextField* f : {l, o}) {
                        const FXint at = atEnd ? f->getText().length() : 0;
                        f->setCursorPos(at);
                        f->makePositionVisible(at);
                      }
                    }});
  }
  // Sized by its text, a label is as wide as the text is drawn.
  cLabel* sized = new cLabel(frame, "", nullptr, LABEL_NORMAL);
  showWindow();
  for (const auto& t : texts) {
    SCOPED_TRACE(t.name);
    sized->setText(t.text.c_str());
    EXPECT_EQ(sized->getDefaultWidth(), sized->getPadLeft() + sized->getPadRight() + 2 * sized->getBorderWidth() +
                                            kvDraw::screenMeasure(sized->getFont())(t.text.data(), t.text.size()));
    for (const Row& r : rows) r.show(t.text.c_str());
    kvPump();
    bool alike = kvWaitFor([&] {
      for (const Row& r : rows)
        if (kvWindowPixels(r.left) != kvWindowPixels(r.other)) return false;
      return true;
    });
    for (const Row& r : rows) EXPECT_TRUE(kvWindowPixels(r.left) == kvWindowPixels(r.other)) << r.what;
    if (!alike) {
      EXPECT_TRUE(kvScreenGrab(win, std::string("shown-beginning-") + t.name + ".png"));
    }
  }
  EXPECT_TRUE(kvScreenGrab(win, "shown-beginning.png"));
}

}  // namespace
