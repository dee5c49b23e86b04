#include "kvMessage.h"

#include "core.h"
#include "kvWaitCursor.h"

std::deque<FXint> kvMessage::answers;
std::vector<kvMessage::Shown> kvMessage::shown;
std::function<void(const kvMessage::Shown&)> kvMessage::answered;
void (*kvMessage::beforeModal)(FXApp*) = nullptr;
FXWindow* kvMessage::defaultOwner = nullptr;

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
  if (owner) {
    switch (kind) {
      case ERROR: return FXMessageBox::error(owner, opts, caption.text(), "%s", text.text());
      case WARNING: return FXMessageBox::warning(owner, opts, caption.text(), "%s", text.text());
      case QUESTION: return FXMessageBox::question(owner, opts, caption.text(), "%s", text.text());
      default: return FXMessageBox::information(owner, opts, caption.text(), "%s", text.text());
    }
  }
  switch (kind) {
    case ERROR: return FXMessageBox::error(app, opts, caption.text(), "%s", text.text());
    case WARNING: return FXMessageBox::warning(app, opts, caption.text(), "%s", text.text());
    case QUESTION: return FXMessageBox::question(app, opts, caption.text(), "%s", text.text());
    default: return FXMessageBox::information(app, opts, caption.text(), "%s", text.text());
  }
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
