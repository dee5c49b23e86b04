#include "kvExchangeFile.h"

#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>

#include "cDataLink.h"
#include "cLanguage.h"
#include "cSpeciesManager.h"
#include "core.h"
#include "kvFileDialog.h"
#include "kvMessage.h"
#include "kvPlatform.h"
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
  return kvChooseFile(owner, mode == KV_EXCHANGE_SAVE ? KV_FILE_SAVE : KV_FILE_OPEN, caption, start, list, 1);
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

namespace {

// The rows of keyed tables whose id is empty once stored (trimmed, without
// apostrophes), one line each, the first few of them.
FXString rowsWithoutId(const std::vector<kvExchangeFile::sTable>& tables, const std::vector<kvResult>& rows) {
  const int kShown = 20;
  FXString lines;
  int found = 0;
  for (size_t t = 0; t < tables.size() && t < rows.size(); t++) {
    if (!tables[t].keyed) continue;
    const cDataResult& r = *rows[t];
    for (int i = 0; i < r.getRowCount(); i++) {
      if (!kvClean(r.getCellString(i, 0)).empty()) continue;
      if (found++ >= kShown) continue;
      lines += FXString().format("\n#%d", i + 1);
      const FXString detail = tables[t].detail >= 0 ? kvClean(r.getCellString(i, tables[t].detail)) : FXString::null;
      if (tables[t].detailKey && !detail.empty()) lines += "  " + kvText(tables[t].detailKey) + ": " + detail;
    }
  }
  if (found > kShown) lines += FXString().format("\n... (%d)", found);
  return lines;
}

kvExchangeFile::Read readTables(cDataLink& file, const std::vector<kvExchangeFile::sTable>& tables,
                                std::vector<kvResult>& rows, const std::vector<const char*>& needed,
                                const kvExchangeFile::kvWholeRows& whole) {
  // A file named ".kv" has no species, and then no species property is
  // compared: whatever it holds passed the link.
  if (file.getSpecies().empty()) return kvExchangeFile::BROKEN;
  // Only what the file stores is read: a computed column could make a cell
  // of any size out of a small file.
  for (const char* table : needed)
    if (!file.plainTable(table)) return kvExchangeFile::BROKEN;
  for (const kvExchangeFile::sTable& t : tables)
    if (!file.plainTable(t.name)) return kvExchangeFile::BROKEN;
  if (installedVersionValue(file.getProperty("database_version")) > KV_DB_VERSION_VALUE) {
    kvMessage::error(nullptr, MBOX_OK, kvText("str_error"), kvText("str_dbnew_version"));
    return kvExchangeFile::NEWER;
  }
  // A truncated file fails here rather than halfway through the writing.
  for (const kvExchangeFile::sTable& t : tables) {
    // By name: a table rebuilt with its columns in another order reads the
    // same, and one lacking a column fails here.
    FXString columns;
    for (const FXString& c : kvSchemaColumns(t.name)) columns += (columns.empty() ? "" : ",") + c;
    kvResult r = file.query("SELECT " + columns + " FROM " + t.name + " ORDER BY rowid;", false);
    const int code = r ? SQLITE_OK : file.getLastErrorCode() & 0xff;
    if (code == SQLITE_NOMEM) return kvExchangeFile::MEMORY;
    if (code == SQLITE_CORRUPT || code == SQLITE_NOTADB) return kvExchangeFile::DAMAGED;
    if (!r) return kvExchangeFile::BROKEN;
    rows.push_back(std::move(r));
  }
  const FXString missing = rowsWithoutId(tables, rows);
  if (!missing.empty()) {
    kvMessage::error(nullptr, MBOX_OK, kvText("str_error"), kvText("str_import_noid") + "\n" + missing);
    return kvExchangeFile::NO_ID;
  }
  return !whole || whole(rows) ? kvExchangeFile::READ : kvExchangeFile::DAMAGED;
}

}  // namespace

kvExchangeFile::Read kvExchangeFile::read(const FXString& name, const std::vector<sTable>& tables,
                                          std::vector<kvResult>& rows, const std::vector<const char*>& needed,
                                          const kvWholeRows& whole) {
  rows.clear();
  if (name.empty() || !FXStat::isFile(name)) return MISSING;
  cDataLink file;
  if (!file.openToRead(name, false)) return REFUSED;
  Read state = MEMORY;
  try {
    state = readTables(file, tables, rows, needed, whole);
  } catch (const std::bad_alloc&) {
  }
  file.close();
  if (state != READ) rows.clear();
  // Told once the memory that was had is given back.
  if (state == MEMORY) kvMessage::error(nullptr, MBOX_OK, kvText("str_error"), kvText("str_memalloc"));
  if (state == DAMAGED) cDataLink::tellDamaged(name);
  return state;
}

bool kvExchangeFile::speciesAccepted(const FXString& name) {
  const FXString mine = species(), theirs = cDataLink::speciesOfFile(name);
  if (theirs == mine) return true;
  const FXString text = name + "\n\n" + kvText("str_import_species_file") + ": " + cSpeciesManager::shownName(theirs) +
                        "\n" + kvText("str_import_species_db") + ": " + cSpeciesManager::shownName(mine) + "\n\n" +
                        kvText("str_import_species");
  return kvMessage::question(nullptr, MBOX_YES_NO, kvText("str_question"), text, MBOX_CLICKED_NO) == MBOX_CLICKED_YES;
}

namespace {

FXString localNow() {
  char text[32] = "";
  time_t now = time(nullptr);
  struct tm local;
  if (localtime_r(&now, &local)) strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return text;
}

// Exports being written: this prefix, the writing process's id, "-", a
// number and the species extension, locked by their writer while they exist.
const char* const kTempPrefix = ".kvexport-";

FXString folderOf(const FXString& name) {
  const FXString dir = FXPath::directory(name);
  return dir.empty() ? FXString(".") : dir;
}

// A name as a box shows it: one too long for any screen keeps its start and
// its end, whole characters each.
FXString shownName(const FXString& name) {
  const FXint kept = 40;
  if (name.count() <= 2 * kept + 3) return name;
  const FXint head = name.offset(kept);
  const FXint tail = name.offset(name.count() - kept);
  return name.left(head) + "..." + name.mid(tail, name.length() - tail);
}

// A file the export cannot make, told as the link tells a file it cannot
// make, naming the chosen file.
void tellNotMade(int error, const FXString& name) {
  FXString text;
  text.format("%s (%s)\n\n%s", strerror(error), shownName(name).text(), kvText("str_newdberror").text());
  kvMessage::warning(nullptr, MBOX_OK, kvText("str_error"), text);
}

}  // namespace

kvExchangeFile::Write kvExchangeFile::write(const FXString& name, const char* nameKey,
                                            const std::function<bool(cDataLink&)>& fill) {
  if (!oDataLink || !oDataLink->isOpened() || name.empty() || FXStat::isDirectory(name)) return NOT_CREATED;
  // A name the system does not take (longer than it allows, below a file) is
  // told before anything is written: written beside it, the export would
  // fail only when it takes the name.
  struct stat st;
  if (lstat(name.text(), &st) != 0 && errno != ENOENT) {
    tellNotMade(errno, name);
    return NOT_CREATED;
  }
  // Exports of this folder that a kill cut short.
  kvRemoveDeadTemporaries(folderOf(name), kTempPrefix, KV_TEMP_NUMBERED);
  // Written beside the chosen name and put in its place only when complete:
  // a failure leaves an older file as it was. The name keeps the extension
  // the link takes the species from.
  kvHeldTemporary temp;
  if (!temp.create(folderOf(name), kTempPrefix, KV_TEMP_NUMBERED, "kv" + oDataLink->getSpecies(), 0644)) {
    tellNotMade(errno, name);
    return NOT_CREATED;
  }
  cDataLink out;
  out.showAs(name);
  if (!out.openMade(temp.path())) return NOT_CREATED;
  bool ok = out.begin() && fill(out) &&
            out.setProperty("database_name", kvText(nameKey) + " \"" + oDataLink->getName() + "\" - " + localNow()) &&
            out.setProperty("database_species", oDataLink->getSpecies()) &&
            out.setProperty("database_comments", FXString::null) &&
            out.setProperty("database_owner", FXPath::title(name)) && out.commit();
  if (!ok && out.inTransaction()) out.rollback();
  if (!out.close()) ok = false;
  // The journal of the file replaced would be played into the new one.
  if (ok && (!temp.held() || !kvRemoveSideFiles(name) || std::rename(temp.path().text(), name.text()) != 0)) ok = false;
  if (!ok) return NOT_WRITTEN;
  temp.release();
  return WRITTEN;
}
