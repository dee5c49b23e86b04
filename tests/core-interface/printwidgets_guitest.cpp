/*
 * Checks that widgets paint through a device context handed to onPaint as its data pointer, by
 * recording each drawing call in an FXDC subclass and then checking the order, colours and
 * geometry of what was recorded. Each test builds its widgets inside a packer in the fixture's
 * main window and calls show so layout runs. It then calls onPaint directly with a fresh recorder.
 * The recorder's filters pick calls out by kind or by fill colour, so each check can look at one
 * part of a widget's output.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "cColorTable.h"
#include "cHorizontalSeparator.h"
#include "cLabel.h"
#include "cText.h"
#include "cTextField.h"
#include "cVChart.h"
#include "core.h"
#include "kvDraw.h"
#include "kvTest.h"

namespace {

// Keeps what a widget draws through the general device-context interface.
class RecordingDC : public FXDC {
public:
  // CLIP and UNCLIP are logged alongside the drawing calls, so a test can see where clipping
  // starts and ends relative to the fills and text.
  enum Kind { FILL, RECT, TEXT, CLIP, UNCLIP, ICON, SUNKEN_ICON };
  // One recorded call, with the foreground colour that was current when it was made; fields a call
  // does not use are zero, and text is empty except for TEXT.
  struct Op {
    Kind kind;
    FXint x, y, w, h;
    FXColor fg;
    std::string text;
  };
  explicit RecordingDC(FXApp* app) : FXDC(app) {}
  std::vector<Op> ops;

  // The colour comes from the inherited fg, so a widget must call setForeground before drawing for
  // the colour checks to see the right value.
  void fillRectangle(FXint x, FXint y, FXint w, FXint h) override { ops.push_back({FILL, x, y, w, h, fg, ""}); }
  void drawRectangle(FXint x, FXint y, FXint w, FXint h) override { ops.push_back({RECT, x, y, w, h, fg, ""}); }
  void drawText(FXint x, FXint y, const FXchar* s, FXuint n) override {
    ops.push_back({TEXT, x, y, 0, 0, fg, std::string(s, n)});
  }
  void drawIcon(const FXIcon*, FXint x, FXint y) override { ops.push_back({ICON, x, y, 0, 0, fg, ""}); }
  void drawIconSunken(const FXIcon*, FXint x, FXint y) override { ops.push_back({SUNKEN_ICON, x, y, 0, 0, fg, ""}); }
  // Logs nothing itself; it only changes fg, which later ops copy.
  void setForeground(FXColor c) override { fg = c; }
  void setFont(FXFont* f) override { font = f; }
  // Keeps the inherited clip field up to date as well as logging the call.
  void setClipRectangle(FXint x, FXint y, FXint w, FXint h) override {
    clip = FXRectangle(x, y, w, h);
    ops.push_back({CLIP, x, y, w, h, fg, ""});
  }
  void clearClipRectangle() override { ops.push_back({UNCLIP, 0, 0, 0, 0, fg, ""}); }

  // Returns copies in recording order, so index 0 is the first call of that kind.
  std::vector<Op> of(Kind k) const {
    std::vector<Op> out;
    for (const Op& o : ops)
      if (o.kind == k) out.push_back(o);
    return out;
  }
  // Matches on colour alone, so a fill in the same colour from another part of the widget is
  // counted too.
  std::vector<Op> fillsIn(FXColor c) const {
    std::vector<Op> out;
    for (const Op& o : ops)
      if (o.kind == FILL && o.fg == c) out.push_back(o);
    return out;
  }
};

// The packer has zero padding and spacing, so fixed-size children keep the sizes the tests give
// them.
class PrintWidgetTest : public kvWindowTest {
protected:
  void SetUp() override {
    kvWindowTest::SetUp();
    win = new FXMainWindow(app, "widgets", nullptr, nullptr, DECOR_ALL, 0, 0, 600, 400);
    box = new FXPacker(win, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  }
  // Must come after every widget a test needs has been built; it realizes the window and pumps
  // events before sizes are read.
  void show() {
    win->create();
    win->show(PLACEMENT_DEFAULT);
    kvPump();
  }
  // Deleting the window also deletes the widgets built inside it.
  void TearDown() override {
    delete win;
    kvWindowTest::TearDown();
  }

  FXMainWindow* win = nullptr;
  FXPacker* box = nullptr;
};

TEST_F(PrintWidgetTest, LabelPrintsBackgroundTextAndFrame) {
  cLabel* on = new cLabel(box, "Titer", nullptr, LABEL_NORMAL | FRAME_LINE | LAYOUT_FIX_WIDTH | LAYOUT_FIX_HEIGHT, 0,
                          0, 120, 30);
  cLabel* off = new cLabel(box, "Titer", nullptr, LABEL_NORMAL | LAYOUT_FIX_WIDTH | LAYOUT_FIX_HEIGHT, 0, 0, 120, 30);
  cLabel* empty = new cLabel(box, "", nullptr, LABEL_NORMAL | FRAME_LINE | LAYOUT_FIX_WIDTH | LAYOUT_FIX_HEIGHT, 0,
                             0, 120, 30);
  off->disable();
  show();

  RecordingDC dc(app);
  // The label's paint starts with UNCLIP, then fills its whole 120 by 30 background, draws its
  // text once, and draws the line frame last.
  EXPECT_EQ(on->onPaint(nullptr, 0, &dc), 1);
  ASSERT_FALSE(dc.ops.empty());
  EXPECT_EQ(dc.ops[0].kind, RecordingDC::UNCLIP);
  ASSERT_GE(dc.ops.size(), 2u);
  EXPECT_EQ(dc.ops[1].kind, RecordingDC::FILL);
  EXPECT_EQ(dc.ops[1].w, 120);
  EXPECT_EQ(dc.ops[1].h, 30);
  EXPECT_EQ(dc.ops[1].fg, on->getBackColor());
  auto texts = dc.of(RecordingDC::TEXT);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].text, "Titer");
  EXPECT_EQ(texts[0].fg, on->getTextColor());
  auto frame = dc.of(RecordingDC::RECT);
  ASSERT_EQ(frame.size(), 1u) << "the line frame, last";
  EXPECT_EQ(dc.ops.back().kind, RecordingDC::RECT);
  // The frame is requested one pixel narrower than the 120-wide fill.
  EXPECT_EQ(frame[0].w, 119);

  // Disabled: embossed, highlight one pixel right and down, then shadow.
  RecordingDC grey(app);
  off->onPaint(nullptr, 0, &grey);
  texts = grey.of(RecordingDC::TEXT);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].fg, off->getHiliteColor());
  EXPECT_EQ(texts[1].fg, off->getShadowColor());
  // The highlight copy is drawn first, one pixel right and one down from the shadow copy.
  EXPECT_EQ(texts[0].x, texts[1].x + 1);
  EXPECT_EQ(texts[0].y, texts[1].y + 1);

  // A label with empty text draws no text but still draws its frame.
  RecordingDC none(app);
  empty->onPaint(nullptr, 0, &none);
  EXPECT_TRUE(none.of(RecordingDC::TEXT).empty());
  EXPECT_EQ(none.of(RecordingDC::RECT).size(), 1u);
}

// A label given a width breaks a longer text between words, grows in height
// for the lines and prints the lines it shows; a text that fits stays as it is.
TEST_F(PrintWidgetTest, LabelBreaksTextWiderThanItsWrapWidth) {
  FXString name;
  // Builds "Word01 Word02 … Word20": i=1 gives "Word01" and i=2 gives " Word02", so the words are
  // joined by single spaces.
  for (int i = 1; i <= 20; i++) name += FXStringFormat("%sWord%02d", i > 1 ? " " : "", i);
  // The trailing arguments set a left padding of 10 and zero for the other paddings, which is why
  // each line is expected at x=10 and within 200-10 pixels.
  cLabel* wide = new cLabel(box, "Owner " + name, nullptr, JUSTIFY_LEFT | LAYOUT_TOP | LAYOUT_LEFT, 0, 0, 0, 0, 10, 0,
                            0, 0);
  cLabel* plain = new cLabel(box, "Mill Road\nGrowers", nullptr, JUSTIFY_LEFT | LAYOUT_BOTTOM | LAYOUT_LEFT, 0, 0,
                             0, 0, 10, 0, 0, 0);
  // A paragraph wider than the toolkit measures a line (16 bits of pixels).
  FXString note;
  for (int i = 1; i <= 600; i++) note += FXStringFormat("%sBird%03d fed", i > 1 ? " " : "", i);
  cLabel* paragraph = new cLabel(box, note, nullptr, JUSTIFY_LEFT | LAYOUT_TOP | LAYOUT_LEFT, 0, 0, 0, 0, 10, 0, 0, 0);
  // Read before setWrapWidth, so these values are the unbroken sizes used as the baseline.
  const FXint unwrappedHeight = wide->getDefaultHeight();
  const FXint plainWidth = plain->getDefaultWidth(), plainHeight = plain->getDefaultHeight();
  wide->setWrapWidth(200);
  plain->setWrapWidth(200);
  paragraph->setWrapWidth(200);
  show();
  EXPECT_EQ(paragraph->getWidth(), 200) << "measured as one line";
  // With zero top and bottom padding, the height is exactly the number of wrapped lines times the
  // font height.
  EXPECT_EQ(paragraph->getHeight(), (FXint)paragraph->textLines(200).size() * paragraph->getFont()->getFontHeight());

  FXFont* font = wide->getFont();
  const FXint fh = font->getFontHeight();
  EXPECT_EQ(wide->getWidth(), 200);
  RecordingDC dc(app);
  wide->onPaint(nullptr, 0, &dc);
  const auto texts = dc.of(RecordingDC::TEXT);
  ASSERT_GT(texts.size(), 2u) << "not broken";
  // Each extra line adds one font height; for example, 3 drawn lines give unwrappedHeight + 2*fh.
  EXPECT_EQ(wide->getHeight(), unwrappedHeight + ((FXint)texts.size() - 1) * fh) << "no line more a break";
  std::string joined;
  // Joining the lines with single spaces must give back the original string, so breaks fall only
  // at spaces and each break drops exactly one space.
  for (size_t i = 0; i < texts.size(); i++) {
    joined += (i ? " " : "") + texts[i].text;
    EXPECT_EQ(texts[i].x, 10);
    EXPECT_LE(font->getTextWidth(texts[i].text.c_str(), texts[i].text.size()), 200 - 10) << texts[i].text;
    EXPECT_EQ(texts[i].y, texts[0].y + (FXint)i * fh);
    EXPECT_LE(texts[i].y + font->getFontDescent(), wide->getHeight()) << "a line below the label";
  }
  EXPECT_EQ(joined, ("Owner " + name).text()) << "words lost or out of order";

  // This text already fits in 200 pixels, so setting a wrap width leaves its size unchanged and
  // its lines split only at the typed newline.
  EXPECT_EQ(plain->getWidth(), plainWidth);
  EXPECT_EQ(plain->getHeight(), plainHeight);
  RecordingDC typed(app);
  plain->onPaint(nullptr, 0, &typed);
  const auto lines = typed.of(RecordingDC::TEXT);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].text, "Mill Road");
  EXPECT_EQ(lines[1].text, "Growers");
}

TEST_F(PrintWidgetTest, TextFieldPrintsTheCaretOnlyWhenItHasIt) {
  cTextField* field = new cTextField(box, 10, nullptr, 0, TEXTFIELD_NORMAL | LAYOUT_FIX_WIDTH, 0, 0, 200, 0);
  field->setText("OD 0.345");
  // An unusual cursor colour lets the caret's fills be told apart from every other fill.
  field->setCursorColor(FXRGB(1, 2, 3));
  show();

  RecordingDC plain(app);
  field->onPaint(nullptr, 0, &plain);
  auto texts = plain.of(RecordingDC::TEXT);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].text, "OD 0.345");
  EXPECT_TRUE(plain.fillsIn(FXRGB(1, 2, 3)).empty()) << "caret printed without focus";
  const FXint b = field->getBorderWidth();
  bool inside = false;
  // At least one clip must be exactly the inside of the border: x=y=b and width 200-2b.
  for (const auto& c : plain.of(RecordingDC::CLIP))
    inside = inside || (c.x == b && c.y == b && c.w == 200 - 2 * b && c.h == field->getHeight() - 2 * b);
  EXPECT_TRUE(inside) << "text not clipped to the inside of the border";
  EXPECT_EQ(plain.fillsIn(field->getBackColor()).size() >= 1, true);

  // With the caret: an I-beam one pixel left of the cursor position.
  field->setFocus();
  FXEvent ev;
  // The focus-in message is sent straight to the field before painting; the matching focus-out
  // below removes it again before the disabled paint.
  field->handle(field, FXSEL(SEL_FOCUSIN, 0), &ev);
  RecordingDC caret(app);
  field->onPaint(nullptr, 0, &caret);
  auto beam = caret.fillsIn(FXRGB(1, 2, 3));
  // The caret is three fills: a 1-wide stem spanning the inner height, then two 5-wide bars
  // starting 2 pixels left of the stem, which centres them on it.
  ASSERT_EQ(beam.size(), 3u);
  EXPECT_EQ(beam[0].w, 1);
  EXPECT_EQ(beam[0].h, field->getHeight() - field->getPadTop() - field->getPadBottom() - 2 * b);
  EXPECT_EQ(beam[1].w, 5);
  EXPECT_EQ(beam[2].w, 5);
  EXPECT_EQ(beam[1].x, beam[0].x - 2);
  field->handle(field, FXSEL(SEL_FOCUSOUT, 0), &ev);

  // A disabled field is filled with the base colour.
  field->disable();
  RecordingDC off(app);
  field->onPaint(nullptr, 0, &off);
  bool base = false;
  for (const auto& f : off.fillsIn(field->getBaseColor()))
    base = base || (f.x == b && f.y == b && f.w == 200 - 2 * b);
  EXPECT_TRUE(base);
}

TEST_F(PrintWidgetTest, SeparatorLineFollowsStyleAndShape) {
  // lines counts the 1-pixel fills expected after the background; across tells whether the lines
  // run horizontally or vertically for that shape.
  struct Case {
    FXuint style;
    FXint w, h;
    bool across;
    int lines;  // 1-pixel lines drawn
  } cases[] = {
      {SEPARATOR_GROOVE, 200, 10, true, 2}, {SEPARATOR_RIDGE, 200, 10, true, 2}, {SEPARATOR_LINE, 200, 10, true, 1},
      {SEPARATOR_NONE, 200, 10, true, 0},   {SEPARATOR_GROOVE, 20, 20, false, 2}, {SEPARATOR_LINE, 10, 80, false, 1},
  };
  std::vector<cHorizontalSeparator*> seps;
  for (const Case& c : cases)
    seps.push_back(new cHorizontalSeparator(box, c.style | LAYOUT_FIX_WIDTH | LAYOUT_FIX_HEIGHT | LAYOUT_TOP, 0, 0,
                                            c.w, c.h, 0, 0, 0, 0));
  show();
  for (size_t i = 0; i < seps.size(); i++) {
    const Case& c = cases[i];
    cHorizontalSeparator* s = seps[i];
    RecordingDC dc(app);
    EXPECT_EQ(s->onPaint(nullptr, 0, &dc), 1);
    auto fills = dc.of(RecordingDC::FILL);
    ASSERT_FALSE(fills.empty());
    EXPECT_EQ(fills[0].w, c.w) << "background over the whole widget";
    EXPECT_EQ(fills[0].h, c.h);
    // The first fill is the background; every fill after it is a separator line.
    std::vector<RecordingDC::Op> lines(fills.begin() + 1, fills.end());
    ASSERT_EQ((int)lines.size(), c.lines) << i;
    // k lines are centred in the widget. For a groove at 200 by 10, lines fall at y=(10-2)/2=4 and
    // 5; for a line at 10 by 80, the one line falls at x=(10-1)/2=4.
    const int k = (c.style == SEPARATOR_GROOVE || c.style == SEPARATOR_RIDGE) ? 2 : 1;
    for (size_t j = 0; j < lines.size(); j++) {
      if (c.across) {
        EXPECT_EQ(lines[j].h, 1);
        EXPECT_EQ(lines[j].w, c.w);
        EXPECT_EQ(lines[j].y, (c.h - k) / 2 + (int)j);
      } else {
        EXPECT_EQ(lines[j].w, 1) << i;
        EXPECT_EQ(lines[j].h, c.h);
        EXPECT_EQ(lines[j].x, (c.w - k) / 2 + (int)j);
      }
    }
    // A groove draws shadow then highlight, and a ridge reverses the order.
    if (c.style == SEPARATOR_GROOVE) {
      EXPECT_EQ(lines[0].fg, s->getShadowColor());
      EXPECT_EQ(lines[1].fg, s->getHiliteColor());
    } else if (c.style == SEPARATOR_RIDGE) {
      EXPECT_EQ(lines[0].fg, s->getHiliteColor());
      EXPECT_EQ(lines[1].fg, s->getShadowColor());
    } else if (c.style == SEPARATOR_LINE) {
      EXPECT_EQ(lines[0].fg, s->getBorderColor());
    }
  }
}

TEST_F(PrintWidgetTest, TextPrintsEveryVisibleRowWhateverWasExposed) {
  cText* text = new cText(box, nullptr, 0, LAYOUT_FIX_WIDTH | LAYOUT_FIX_HEIGHT, 0, 0, 300, 120);
  text->setText("alpha one\nbeta two\ngamma three\ndelta four");
  show();
  text->setFocus();
  text->setCursorPos(5);
  kvPump();

  RecordingDC dc(app);
  // No event is passed, so there is no exposed area to limit drawing, and every row in view must
  // still appear.
  EXPECT_EQ(text->onPaint(nullptr, 0, &dc), 1);
  std::string all;
  for (const auto& t : dc.of(RecordingDC::TEXT)) all += t.text + " ";
  for (const char* word : {"alpha", "one", "beta", "two", "gamma", "three", "delta", "four"})
    EXPECT_NE(all.find(word), std::string::npos) << word << " missing from: " << all;
  // The rows are clipped to the text area inside the margins.
  auto clips = dc.of(RecordingDC::CLIP);
  ASSERT_FALSE(clips.empty());
  // The last clip set is the text area, starting at the left and top margins.
  EXPECT_EQ(clips.back().x, text->getMarginLeft());
  EXPECT_EQ(clips.back().y, text->getMarginTop());
  // The four margins are filled in the back colour before anything else.
  auto back = dc.fillsIn(text->getBackColor());
  // The margin strips come first in the back colour; the first is the top strip, at y=0 and as
  // tall as the top margin.
  ASSERT_GE(back.size(), 4u);
  EXPECT_EQ(back[0].y, 0);
  EXPECT_EQ(back[0].h, text->getMarginTop());
}

// Every printable widget answers the printer paint call alike: without a
// context it draws nothing, and whatever clip it or the widget before it set,
// the next widget of the page starts unclipped.
TEST_F(PrintWidgetTest, EveryWidgetLeavesThePrinterContextUnclipped) {
  cColorTable* table = new cColorTable(box, nullptr, 0, LAYOUT_FIX_WIDTH | LAYOUT_FIX_HEIGHT, 0, 0, 200, 80);
  table->setTableSize(2, 2);
  table->setItemText(0, 0, "A1");
  cVChart* chart = new cVChart(box, CHART_BARS, FRAME_NONE | LAYOUT_FIX_WIDTH | LAYOUT_FIX_HEIGHT, 0, 0, 300, 200);
  cText* text = new cText(box, nullptr, 0, LAYOUT_FIX_WIDTH | LAYOUT_FIX_HEIGHT, 0, 0, 200, 60);
  text->setText("first\nsecond");
  cTextField* field = new cTextField(box, 10, nullptr, 0, TEXTFIELD_NORMAL | LAYOUT_FIX_WIDTH, 0, 0, 200, 0);
  field->setText("OD 0.345");
  struct Case {
    const char* name;
    // Each lambda captures one widget; the label and separator are built inside their lambda
    // captures, so they belong to the packer like the others.
    std::function<long(void*)> print;
  } cases[] = {
      {"label", [l = new cLabel(box, "Titer")](void* dc) { return l->onPaint(nullptr, 0, dc); }},
      {"text field", [field](void* dc) { return field->onPaint(nullptr, 0, dc); }},
      {"text", [text](void* dc) { return text->onPaint(nullptr, 0, dc); }},
      {"separator", [s = new cHorizontalSeparator(box)](void* dc) { return s->onPaint(nullptr, 0, dc); }},
      {"colour table", [table](void* dc) { return table->onPaint(nullptr, 0, dc); }},
      {"chart", [chart](void* dc) { return chart->onPaint(nullptr, 0, dc); }},
  };
  show();
  for (const Case& c : cases) {
    EXPECT_EQ(c.print(nullptr), 1) << c.name;
    FXDC dc(app);
    // A leftover clip stands for one set by an earlier widget on the page; after painting,
    // kvDraw::clipped must report the context unclipped.
    dc.setClipRectangle(1, 1, 2, 2);
    EXPECT_EQ(c.print(&dc), 1) << c.name;
    EXPECT_FALSE(kvDraw::clipped(dc)) << c.name;
  }
}

}  // namespace
