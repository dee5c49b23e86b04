#include "kvExchangeFile.h"

#include <time.h>
#include <unistd.h>

#include <cstdio>

#include "cDataLink.h"
#include "cLanguage.h"
#include "core.h"
#include "kvMessage.h"
#include "kvSchema.h"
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
          kvMessage::warning(nullptr, MBOX_YES_NO, kvText("str_question"), kvText(confirmKey)) != MBOX_CLICKED_YES)
        return FXString::null;
      return name;
    }
    name = withExtension(name, species());
    if (!FXStat::exists(name)) return name;
    if (kvMessage::question(nullptr, MBOX_YES_NO, kvText("str_error"), kvText("str_fileovr"), MBOX_CLICKED_NO) ==
        MBOX_CLICKED_YES)
      return name;
  }
}

kvExchangeFile::Read kvExchangeFile::read(const FXString& name, const std::vector<sTable>& tables,
                                          std::vector<kvResult>& rows, const std::vector<const char*>& needed) {
  rows.clear();
  if (name.empty() || !FXStat::isFile(name)) return MISSING;
  cDataLink file;
  if (!file.open(name, false, nullptr, false)) return REFUSED;
  // A file named ".kv" has no species, and then no species property is
  // compared: whatever it holds passed the link.
  Read state = file.getSpecies().empty() ? BROKEN : READ;
  for (const char* table : needed)
    if (state == READ && !file.tableExists(table)) state = BROKEN;
  for (const sTable& t : tables)
    if (state == READ && !file.tableExists(t.name)) state = BROKEN;
  if (state == READ && installedVersionValue(file.getProperty("database_version")) > KV_DB_VERSION_VALUE) {
    kvMessage::error(nullptr, MBOX_OK, kvText("str_error"), kvText("str_dbnew_version"));
    state = NEWER;
  }
  // A truncated file fails here rather than halfway through the writing.
  for (const sTable& t : tables) {
    if (state != READ) break;
    kvResult r = file.query(FXString("SELECT * FROM ") + t.name + " ORDER BY rowid;", false);
    if (!r || (r->getRowCount() > 0 && r->getFieldCount() < t.columns))
      state = BROKEN;
    else
      rows.push_back(std::move(r));
  }
  file.close();
  if (state != READ) rows.clear();
  return state;
}

namespace {

FXString localNow() {
  char text[32] = "";
  time_t now = time(nullptr);
  struct tm local;
  if (localtime_r(&now, &local)) strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return text;
}

// A name beside the chosen file that does not exist yet; it keeps the
// extension the link takes the species from.
FXString tempSibling(const FXString& name, const FXString& sp) {
  const FXString dir = FXPath::directory(name);
  for (int n = 0;; n++) {
    FXString t = (dir.empty() ? FXString(".") : dir) + PATHSEPSTRING +
                 FXString().format(".kvexport-%d-%d.kv", static_cast<int>(getpid()), n) + sp;
    if (!FXStat::exists(t)) return t;
  }
}

void removeFile(const FXString& file) {
  FXFile::remove(file);
  FXFile::remove(file + "-journal");
}

}  // namespace

kvExchangeFile::Write kvExchangeFile::write(const FXString& name, const char* nameKey,
                                            const std::function<bool(cDataLink&)>& fill) {
  if (!oDataLink || !oDataLink->isOpened() || name.empty() || FXStat::isDirectory(name)) return NOT_CREATED;
  // Written beside the chosen name and put in its place only when complete:
  // a failure leaves an older file as it was.
  const FXString temp = tempSibling(name, oDataLink->getSpecies());
  cDataLink out;
  if (!out.open(temp, true, nullptr, false)) {
    removeFile(temp);
    return NOT_CREATED;
  }
  bool ok = out.begin() && fill(out) &&
            out.setProperty("database_name", kvText(nameKey) + " \"" + oDataLink->getName() + "\" - " + localNow()) &&
            out.setProperty("database_species", oDataLink->getSpecies()) &&
            out.setProperty("database_comments", FXString::null) &&
            out.setProperty("database_owner", FXPath::title(name)) && out.commit();
  if (!ok && out.inTransaction()) out.rollback();
  out.close();
  if (ok && std::rename(temp.text(), name.text()) != 0) ok = false;
  if (!ok) removeFile(temp);
  return ok ? WRITTEN : NOT_WRITTEN;
}
