#include "kvMessage.h"

#include <functional>
#include <vector>

#include "core.h"
#include "kvLiteral.h"
#include "kvWaitCursor.h"

// The toolkit's own box pictures, as its message boxes show them.
namespace FX {
extern const unsigned char erroricon[];
extern const unsigned char warningicon[];
extern const unsigned char questionicon[];
extern const unsigned char infoicon[];
}  // namespace FX

std::deque<FXint> kvMessage::answers;
std::vector<kvMessage::Shown> kvMessage::shown;
std::function<void(const kvMessage::Shown&)> kvMessage::answered;
std::function<void(const kvMessage::Shown&)> kvMessage::unexpected;
void (*kvMessage::beforeModal)(FXApp*) = nullptr;
FXWindow* kvMessage::defaultOwner = nullptr;

FXint kvMessage::titledWidth(FXApp* app, const FXString& caption) {
  // Fonts measure only on a display.
  if (!app->isInitialized()) return 0;
  FXFont* font = app->getNormalFont();
  // Window managers draw titles larger than the program's texts and in bold
  // (12 point bold where the program uses 9 point): measure in such a font.
  FXFontDesc desc;
  font->getFontDesc(desc);
  desc.size = FXMAX(desc.size * 4 / 3, 120);
  desc.weight = FXFont::Bold;
  FXFont title(app, desc);
  title.create();
  // The title bar also holds the window manager's buttons and a menu icon.
  return title.getTextWidth(caption) + 4 * font->getFontHeight() + 48;
}

FXuint kvMessage::enterAnswer(FXuint opts, FXuint initial) {
  if (initial) return initial;
  // The buttons are the options' top four bits.
  switch (opts & 0xF0000000u) {
    case MBOX_OK:
    case MBOX_OK_CANCEL:
      return MBOX_CLICKED_OK;
    case MBOX_YES_NO:
    case MBOX_YES_NO_CANCEL:
      return MBOX_CLICKED_YES;
    case MBOX_QUIT_CANCEL:
    case MBOX_QUIT_SAVE_CANCEL:
      return MBOX_CLICKED_QUIT;
    case MBOX_SKIP_SKIPALL_CANCEL:
      return MBOX_CLICKED_SKIP;
    case MBOX_SAVE_CANCEL_DONTSAVE:
      return MBOX_CLICKED_SAVE;
  }
  return 0;
}

// The toolkit's box, built here because its own functions always start on
// the first button and size the box for its text alone: the button of
// `initial` takes the focus and Enter, and a short text ("Done.") still
// leaves the window manager room for the whole caption.
static FXuint runBox(FXMessageBox& box, const FXString& caption, FXuint initial) {
  if (initial) {
    const FXSelector wanted = FXMessageBox::ID_CLICKED_YES + (initial - MBOX_CLICKED_YES);
    FXButton* starting = nullptr;
    std::vector<FXButton*> buttons;
    std::function<void(FXWindow*)> collect = [&](FXWindow* parent) {
      for (FXWindow* c = parent->getFirst(); c; c = c->getNext()) {
        if (FXButton* b = dynamic_cast<FXButton*>(c)) buttons.push_back(b);
        collect(c);
      }
    };
    collect(&box);
    for (FXButton* b : buttons)
      if (b->getSelector() == wanted) starting = b;
    if (starting) {
      for (FXButton* b : buttons) {
        b->setButtonStyle(b->getButtonStyle() & ~BUTTON_INITIAL);
        b->setInitial(false);
      }
      starting->setButtonStyle(starting->getButtonStyle() | BUTTON_INITIAL);
      starting->setInitial(true);
      starting->setFocus();
    }
  }
  box.create();
  box.resize(FXMAX(box.getDefaultWidth(), kvMessage::titledWidth(box.getApp(), caption)), box.getDefaultHeight());
  return box.execute(PLACEMENT_OWNER);
}

// The answer that declines a box of these buttons.
static FXint declined(FXuint opts) {
  switch (opts & 0xF0000000u) {
    case MBOX_OK:
      return MBOX_CLICKED_OK;
    case MBOX_YES_NO:
      return MBOX_CLICKED_NO;
  }
  return MBOX_CLICKED_CANCEL;
}

bool kvMessage::seam(Kind kind, const FXString& caption, const FXString& text, FXuint opts, FXuint enter,
                     FXint& answer) {
  if (answers.empty() && !unexpected) return false;
  shown.push_back({kind, caption, text, kvWaitCursor::depth(), enter});
  if (answers.empty()) {
    answer = kind == CHOICE ? -1 : kind == INPUT ? CANCELLED : declined(opts);
    unexpected(shown.back());
    return true;
  }
  answer = answers.front();
  answers.pop_front();
  if (answered) answered(shown.back());
  return true;
}

FXuint kvMessage::show(Kind kind, FXWindow* owner, bool appOwned, FXuint opts, const FXString& caption,
                       const FXString& text, FXuint initial) {
  FXint answer;
  if (seam(kind, caption, text, opts, enterAnswer(opts, initial), answer)) return static_cast<FXuint>(answer);
  ensureAppCreated();
  if (!owner && !appOwned) owner = defaultOwner;
  FXApp* app = oApplicationManager;
  if (beforeModal) beforeModal(app);
  FXGIFIcon icon(app, kind == ERROR ? FX::erroricon
                      : kind == WARNING ? FX::warningicon
                      : kind == QUESTION ? FX::questionicon
                                         : FX::infoicon);
  const FXuint style = opts | DECOR_TITLE | DECOR_BORDER;
  // Only a box that starts elsewhere than the toolkit's first button is changed.
  if (initial == enterAnswer(opts, 0)) initial = 0;
  // A box's text never marks a hot key: a path or a name with '&' shows whole.
  if (owner) {
    FXMessageBox box(owner, caption, kvLiteral(text), &icon, style);
    return runBox(box, caption, initial);
  }
  FXMessageBox box(app, caption, kvLiteral(text), &icon, style);
  return runBox(box, caption, initial);
}

FXuint kvMessage::error(FXWindow* owner, FXuint opts, const FXString& caption, const FXString& text, FXuint initial) {
  return show(ERROR, owner, false, opts, caption, text, initial);
}
FXuint kvMessage::warning(FXWindow* owner, FXuint opts, const FXString& caption, const FXString& text, FXuint initial) {
  return show(WARNING, owner, false, opts, caption, text, initial);
}
FXuint kvMessage::question(FXWindow* owner, FXuint opts, const FXString& caption, const FXString& text,
                           FXuint initial) {
  return show(QUESTION, owner, false, opts, caption, text, initial);
}
FXuint kvMessage::information(FXWindow* owner, FXuint opts, const FXString& caption, const FXString& text,
                              FXuint initial) {
  return show(INFORMATION, owner, false, opts, caption, text, initial);
}
FXuint kvMessage::appError(FXuint opts, const FXString& caption, const FXString& text) {
  return show(ERROR, nullptr, true, opts, caption, text);
}

FXint kvMessage::choice(FXWindow* owner, const FXString& caption, const FXString& text, FXIcon* icon,
                        const std::vector<FXString>& choices) {
  FXint answer;
  if (seam(CHOICE, caption, text, 0, 0, answer)) return answer;
  // The toolkit takes the items as lines of one text.
  FXString items;
  for (size_t i = 0; i < choices.size(); i++) items += (i ? "\n" : "") + kvOneLine(choices[i]);
  ensureAppCreated();
  if (beforeModal) beforeModal(oApplicationManager);
  if (owner) return FXChoiceBox::ask(owner, 0, caption, kvLiteral(text), icon, items);
  return FXChoiceBox::ask(oApplicationManager, 0, caption, kvLiteral(text), icon, items);
}

bool kvMessage::getInteger(FXWindow* owner, const FXString& caption, const FXString& label, FXint& value, FXint lo,
                           FXint hi) {
  FXint answer;
  if (seam(INPUT, caption, label, 0, 0, answer)) {
    if (answer == CANCELLED) return false;
    value = answer;
    return true;
  }
  ensureAppCreated();
  if (!owner) owner = defaultOwner;
  if (beforeModal) beforeModal(oApplicationManager);
  if (owner) return FXInputDialog::getInteger(value, owner, caption, kvLiteral(label), nullptr, lo, hi);
  return FXInputDialog::getInteger(value, oApplicationManager, caption, kvLiteral(label), nullptr, lo, hi);
}
