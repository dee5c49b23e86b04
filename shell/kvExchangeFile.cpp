#include "kvExchangeFile.h"

#include "cDataLink.h"
#include "cLanguage.h"
#include "core.h"
#include "kvMessage.h"
#include "kvSql.h"

FXString (*kvExchangeFile::dialog)(kvExchangeMode, const FXString&) = nullptr;

static const char* settingsKey(kvExchangeMode mode) { return mode == KV_EXCHANGE_SAVE ? "exportdir" : "importdir"; }

static FXString species() { return oDataLink ? oDataLink->getSpecies() : FXString::null; }

FXString kvExchangeFile::folder(const char* key) {
  FXString dir = oApplicationManager ? oApplicationManager->reg().readStringEntry("settings", key, "") : "";
  if (dir.empty()) dir = FXSystem::getHomeDirectory();
  if (dir.empty() || dir[dir.length() - 1] != PATHSEP) dir += PATHSEPSTRING;
  return dir;
}

FXString kvExchangeFile::withExtension(const FXString& name, const FXString& sp) {
  const FXString wanted = "kv" + sp;
  // Only the file name's extension: a folder may hold dots.
  if (kvLowerAscii(FXPath::extension(FXPath::name(name))) == wanted) return name;
  return name + "." + wanted;
}

FXString kvExchangeFile::patterns(const FXString& sp) {
  return kvText("str_export_dlgpatt1") + " (*)\n" + kvText("str_export_dlgpatt2") + " (*.kv" + sp + ")";
}

static FXString runDialog(kvExchangeMode mode, const FXString& start, const FXString& caption) {
  if (kvExchangeFile::dialog) return kvExchangeFile::dialog(mode, start);
  FXWindow* owner = kvMessage::defaultOwner;
  if (!owner) return FXString::null;
  const FXString list = kvExchangeFile::patterns(species());
  return mode == KV_EXCHANGE_SAVE ? FXFileDialog::getSaveFilename(owner, caption, start, list, 1)
                                  : FXFileDialog::getOpenFilename(owner, caption, start, list, 1);
}

FXString kvExchangeFile::choose(kvExchangeMode mode, const char* captionKey, const char* confirmKey) {
  const char* key = settingsKey(mode);
  for (;;) {
    FXString name = runDialog(mode, folder(key), kvText(captionKey));
    if (name.empty()) return FXString::null;
    if (oApplicationManager)
      oApplicationManager->reg().writeStringEntry("settings", key, (FXPath::directory(name) + PATHSEPSTRING).text());
    if (mode == KV_EXCHANGE_OPEN) {
      if (confirmKey &&
          kvMessage::question(nullptr, MBOX_YES_NO, kvText("str_question"), kvText(confirmKey)) != MBOX_CLICKED_YES)
        return FXString::null;
      return name;
    }
    name = withExtension(name, species());
    if (!FXStat::exists(name)) return name;
    if (kvMessage::question(nullptr, MBOX_YES_NO, kvText("str_error"), kvText("str_fileovr")) == MBOX_CLICKED_YES)
      return name;
  }
}
