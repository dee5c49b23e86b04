#include "kvMessage.h"

#include "core.h"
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
void (*kvMessage::beforeModal)(FXApp*) = nullptr;
FXWindow* kvMessage::defaultOwner = nullptr;

FXint kvMessage::titledWidth(FXApp* app, const FXString& caption) {
  FXFont* font = app->getNormalFont();
  // The window manager's title bar also holds its buttons and a menu icon.
  return font->getTextWidth(caption) + 4 * font->getFontHeight() + 48;
}

// A box as wide as its title needs: a short text ("Done.") would otherwise
// leave the window manager a box too narrow for the whole caption.
static FXuint runBox(FXMessageBox& box, const FXString& caption) {
  box.create();
  box.resize(FXMAX(box.getDefaultWidth(), kvMessage::titledWidth(box.getApp(), caption)), box.getDefaultHeight());
  return box.execute(PLACEMENT_OWNER);
}

FXuint kvMessage::show(Kind kind, FXWindow* owner, bool appOwned, FXuint opts, const FXString& caption,
                       const FXString& text) {
  if (!answers.empty()) {
    shown.push_back({kind, caption, text, kvWaitCursor::depth()});
    FXint answer = answers.front();
    answers.pop_front();
    if (answered) answered(shown.back());
    return static_cast<FXuint>(answer);
  }
  ensureAppCreated();
  if (!owner && !appOwned) owner = defaultOwner;
  FXApp* app = oApplicationManager;
  if (beforeModal) beforeModal(app);
  FXGIFIcon icon(app, kind == ERROR ? FX::erroricon
                      : kind == WARNING ? FX::warningicon
                      : kind == QUESTION ? FX::questionicon
                                         : FX::infoicon);
  const FXuint style = opts | DECOR_TITLE | DECOR_BORDER;
  if (owner) {
    FXMessageBox box(owner, caption, text, &icon, style);
    return runBox(box, caption);
  }
  FXMessageBox box(app, caption, text, &icon, style);
  return runBox(box, caption);
}

FXuint kvMessage::error(FXWindow* owner, FXuint opts, const FXString& caption, const FXString& text) {
  return show(ERROR, owner, false, opts, caption, text);
}
FXuint kvMessage::warning(FXWindow* owner, FXuint opts, const FXString& caption, const FXString& text) {
  return show(WARNING, owner, false, opts, caption, text);
}
FXuint kvMessage::question(FXWindow* owner, FXuint opts, const FXString& caption, const FXString& text) {
  return show(QUESTION, owner, false, opts, caption, text);
}
FXuint kvMessage::information(FXWindow* owner, FXuint opts, const FXString& caption, const FXString& text) {
  return show(INFORMATION, owner, false, opts, caption, text);
}
FXuint kvMessage::appError(FXuint opts, const FXString& caption, const FXString& text) {
  return show(ERROR, nullptr, true, opts, caption, text);
}

FXint kvMessage::choice(FXWindow* owner, const FXString& caption, const FXString& text, FXIcon* icon,
                        const FXString& items) {
  if (!answers.empty()) {
    shown.push_back({CHOICE, caption, text, kvWaitCursor::depth()});
    FXint answer = answers.front();
    answers.pop_front();
    if (answered) answered(shown.back());
    return answer;
  }
  ensureAppCreated();
  if (beforeModal) beforeModal(oApplicationManager);
  if (owner) return FXChoiceBox::ask(owner, 0, caption, text, icon, items);
  return FXChoiceBox::ask(oApplicationManager, 0, caption, text, icon, items);
}

bool kvMessage::getInteger(FXWindow* owner, const FXString& caption, const FXString& label, FXint& value, FXint lo,
                           FXint hi) {
  if (!answers.empty()) {
    shown.push_back({INPUT, caption, label, kvWaitCursor::depth()});
    FXint answer = answers.front();
    answers.pop_front();
    if (answered) answered(shown.back());
    if (answer == CANCELLED) return false;
    value = answer;
    return true;
  }
  ensureAppCreated();
  if (!owner) owner = defaultOwner;
  if (beforeModal) beforeModal(oApplicationManager);
  if (owner) return FXInputDialog::getInteger(value, owner, caption, label, nullptr, lo, hi);
  return FXInputDialog::getInteger(value, oApplicationManager, caption, label, nullptr, lo, hi);
}
