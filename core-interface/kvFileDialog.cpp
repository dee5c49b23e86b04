#include "kvFileDialog.h"

FXTextField* kvFileNameField(FXWindow* dialog) {
  if (!dialog) return nullptr;
  // The selector's own field sends it ID_ACCEPT; the pattern box's field
  // talks to its box.
  for (FXWindow* w = dialog->getFirst(); w; w = w->getNext()) {
    FXTextField* field = dynamic_cast<FXTextField*>(w);
    if (field && dynamic_cast<FXFileSelector*>(field->getTarget()) &&
        field->getSelector() == FXFileSelector::ID_ACCEPT)
      return field;
    if (FXTextField* inner = kvFileNameField(w)) return inner;
  }
  return nullptr;
}

FXString kvChooseFile(FXWindow* owner, kvFileDialogMode mode, const FXString& caption, const FXString& start,
                      const FXString& patterns, FXint pattern) {
  if (!owner) return FXString::null;
  FXFileDialog dialog(owner, caption);
  dialog.setSelectMode(mode == KV_FILE_OPEN ? SELECTFILE_EXISTING : SELECTFILE_ANY);
  dialog.setPatternList(patterns);
  dialog.setCurrentPattern(pattern);
  dialog.setFilename(start);
  // Focused once made: a field takes its input context on the focus.
  dialog.create();
  if (FXTextField* field = kvFileNameField(&dialog)) {
    field->setFocus();
    // A name shown first is replaced by the first key typed.
    field->selectAll();
  }
  return dialog.execute() ? dialog.getFilename() : FXString::null;
}
