#include "cDatabaseManager.h"

#include "kvHooks.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "cDLGDatabase.h"
#include "cDataLink.h"
#include "cLanguage.h"
#include "cSpeciesManager.h"
#include "core.h"
#include "kvMessage.h"
#include "kvPlatform.h"
#include "kvSql.h"
#include "kvUnicode.h"


static bool isLetterOrDigit(FXchar c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// What of a display name its file name keeps: its letters and digits of
// every script, in their order, each with the combining marks written after
// it (an accent typed apart from its letter), one entry per letter or digit.
// Every other character, and any byte that is no UTF-8, is dropped.
static std::vector<FXString> fileCharacters(const FXString& name) {
  std::vector<FXString> kept;
  bool afterKept = false;
  for (size_t i = 0, length = 1; i < static_cast<size_t>(name.length()); i += length) {
    const FXint c = kvUtf8At(name.text(), static_cast<size_t>(name.length()), i, length);
    if (c >= 0 && (Unicode::isLetter(c) || Unicode::isDigit(c))) {
      kept.push_back(name.mid(static_cast<FXint>(i), static_cast<FXint>(length)));
      afterKept = true;
    } else if (c >= 0 && afterKept && Unicode::isMark(c)) {
      kept.back().append(name.mid(static_cast<FXint>(i), static_cast<FXint>(length)));
    } else {
      afterKept = false;
    }
  }
  return kept;
}

// The same by the rule of earlier versions, which kept A to Z, a to z and 0
// to 9 alone: files they named keep their names.
static std::vector<FXString> asciiFileCharacters(const FXString& name) {
  std::vector<FXString> kept;
  for (FXint i = 0; i < name.length(); i++)
    if (isLetterOrDigit(name[i])) kept.push_back(FXString(name[i], 1));
  return kept;
}

// The first bytes of a letter with its marks that fit in `room`: the letter
// and as many of its marks as fit, whole.
static FXString cutMarks(const FXString& character, FXint room) {
  size_t end = 0;
  for (size_t i = 0, length = 1; i < static_cast<size_t>(character.length()); i += length) {
    kvUtf8At(character.text(), static_cast<size_t>(character.length()), i, length);
    if (i > 0 && static_cast<FXint>(i + length) > room) break;
    end = i + length;
  }
  return character.left(static_cast<FXint>(end));
}

// The path of a database file: as many whole characters as fit before the
// suffix and the species extension, so that SQLite can always make the
// file's journal beside it. A cut never parts a letter from its marks, but
// a first letter with more marks than fit keeps those that fit: the stem is
// never empty, which would hide the file.
static FXString fittedPath(const std::vector<FXString>& characters, const FXString& suffix, const FXString& species) {
  const FXString extension = ".kv" + species;
  const FXint room = kvDatabaseNameBytes() - suffix.length() - extension.length();
  FXString stem;
  for (const FXString& c : characters) {
    if (stem.length() + c.length() > room) {
      if (stem.empty()) stem = cutMarks(c, room);
      break;
    }
    stem += c;
  }
  return DATABASES_PATH + stem + suffix + extension;
}

static bool isProgramDatabase(const FXString& path) { return oDataLink && oDataLink->holdsFile(path); }

bool cDatabaseManager::isLinkFile(const FXString& path) {
  if (!oDataLink) return false;
  const FXString linked = oDataLink->getFilename();
  return !linked.empty() && (linked == path || kvSameFile(linked, path));
}

static bool moveNoReplace(const FXString& from, const FXString& to) {
  if (renameat2(AT_FDCWD, from.text(), AT_FDCWD, to.text(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  // File systems without the no-replace rename: a hard link fails on an existing name too.
  if (link(from.text(), to.text()) != 0) return false;
  unlink(from.text());
  return true;
}

// Hidden copies of databases being duplicated: this prefix, the writing
// process's id, "-", six random characters and the species extension (the
// link takes the species from it), locked by their writer while they exist.
// Before they carried the id they were ".kvcopy." and six characters.
static const char* const kCopyPrefix = ".kvcopy-";
static const char* const kOldCopyPrefix = ".kvcopy.";
static const time_t programStart = time(nullptr);

// Copies `from` into a new hidden file beside `to`, held by `hidden`.
static bool copyToHidden(const FXString& from, const FXString& to, kvHeldTemporary& hidden) {
  int in = open(from.text(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return false;
  if (!hidden.create(FXPath::directory(to), kCopyPrefix, KV_TEMP_RANDOM, FXPath::extension(to), 0600)) {
    close(in);
    return false;
  }
  // Written through the descriptor that holds the lock: it stays open until
  // the copy is in place or removed.
  const int out = hidden.fd();
  // The copy is the user's to write, whatever the source allows.
  struct stat st;
  if (fstat(in, &st) == 0) fchmod(out, (st.st_mode & 0666) | S_IRUSR | S_IWUSR);
  const bool ok = kvCopyBytes(in, out);
  close(in);
  if (!ok) hidden.discard();
  return ok;
}

static bool isOldCopyName(const FXString& name) {
  if (name.length() != 14 || name.left(8) != kOldCopyPrefix) return false;
  for (FXint i = 8; i < name.length(); i++)
    if (!isLetterOrDigit(name[i])) return false;
  return true;
}

// Hidden copies whose duplicate was cut short (the program killed, the
// machine off): those no one holds. Copies of the old pattern had no lock:
// only those older than this program's start are taken.
static void removeDeadCopies() {
  kvRemoveDeadTemporaries(DATABASES_PATH, kCopyPrefix, KV_TEMP_RANDOM);
  FXString* names = nullptr;
  FXint n = FXDir::listFiles(names, DATABASES_PATH, FXString(kOldCopyPrefix) + "??????",
                             FXDir::NoDirs | FXDir::HiddenFiles | FXDir::NoParent);
  for (FXint i = 0; i < n; i++) {
    const FXString f = DATABASES_PATH + names[i];
    struct stat st;
    if (isOldCopyName(names[i]) && lstat(f.text(), &st) == 0 && S_ISREG(st.st_mode) && st.st_mtime < programStart)
      kvRemoveUnheld(f);
  }
  delete[] names;
}

// Database files of a species, without SQLite's side files, sorted.
static std::vector<FXString> databaseFiles(const FXString& species) {
  removeDeadCopies();
  std::vector<FXString> files;
  FXString* names = nullptr;
  FXint n = FXDir::listFiles(names, DATABASES_PATH, "*.kv" + species, FXDir::NoDirs | FXDir::CaseFold);
  for (FXint i = 0; i < n; i++) {
    const FXString& f = names[i];
    if (f.empty() || f[0] == '.') continue;
    if (f.right(8) == "-journal" || f.right(4) == "-wal" || f.right(4) == "-shm") continue;
    if (!FXStat::isFile(DATABASES_PATH + f)) continue;
    files.push_back(DATABASES_PATH + f);
  }
  delete[] names;
  std::sort(files.begin(), files.end(), [](const FXString& a, const FXString& b) { return compare(a, b) < 0; });
  return files;
}

bool cDatabaseManager::makeFolder() {
  const FXString folder = DATABASES_PATH.left(DATABASES_PATH.length() - 1);
  struct stat st;
  if (stat(folder.text(), &st) == 0 && S_ISDIR(st.st_mode)) return true;
  int error = 0;
  if (mkdir(folder.text(), 0777) != 0) {
    error = errno;
    // Another copy of the program may have made it meanwhile.
    if (error == EEXIST && stat(folder.text(), &st) == 0) {
      if (S_ISDIR(st.st_mode)) return true;
      error = ENOTDIR;
    }
  }
  if (!error) return true;
  kvMessage::error(nullptr, MBOX_OK, kvText("str_error"),
                   kvText("str_dbfoldererror") + "\n" + folder + "\n" + strerror(error));
  return false;
}

int cDatabaseManager::getDatabaseCount(const FXString& species) {
  return static_cast<int>(databaseFiles(species).size());
}

int cDatabaseManager::getDatabaseCount() { return getDatabaseCount("*"); }

kvList<sDatabaseObject> cDatabaseManager::listDatabases(const FXString& species) {
  std::vector<FXString> files = databaseFiles(species);
  std::vector<sDatabaseObject> list;
  try {
    list.resize(files.size());
  } catch (const std::bad_alloc&) {
    kvMessage::error(nullptr, MBOX_OK, kvText("str_error"), kvText("str_memalloc"));
    return std::nullopt;
  }
  cDataLink link;
  for (size_t i = 0; i < files.size(); i++) {
    list[i].path = files[i];
    if (link.openAsIs(files[i], true)) {
      list[i].name = link.getProperty("database_name");
      list[i].species = link.getProperty("database_species");
      list[i].owner = link.getProperty("database_owner");
      list[i].comments = link.getProperty("database_comments");
      link.close();
    } else {
      list[i].name = "(inaccessible database)";
    }
  }
  return list;
}

kvList<sDatabaseObject> cDatabaseManager::listDatabases() { return listDatabases("*"); }

bool cDatabaseManager::databaseExists(const FXString& name, const FXString& species) {
  const kvList<sDatabaseObject> list = listDatabases(species);
  if (!list) return false;
  // As they show, in any case as the searches compare: a name an earlier
  // version stored with a zero-width space is the name it shows.
  const FXString folded = kvFold(kvShownName(name));
  for (const sDatabaseObject& d : *list)
    if (kvFold(kvShownName(d.name)) == folded) return true;
  return false;
}

bool cDatabaseManager::databaseExists(const FXString& name) { return databaseExists(name, "*"); }

static bool isOwnFile(const FXString& path, const FXString& own) {
  return own.length() && (path == own || kvSameFile(path, own));
}

static FXString freePath(const std::vector<FXString>& characters, const FXString& species, const FXString& own) {
  FXString path = fittedPath(characters, FXString::null, species);
  // A journal left beside a name would be played into the file that next
  // takes it: such a name counts as taken too.
  for (int n = 1; (FXStat::exists(path) || kvHasSideFiles(path)) && !isOwnFile(path, own); n++)
    path = fittedPath(characters, FXString().format("_%d", n), species);
  return path;
}

FXString cDatabaseManager::databasePath(const FXString& name, const FXString& species, const FXString& own) {
  return freePath(fileCharacters(name), species, own);
}

FXString cDatabaseManager::createDatabase(const FXString& typed, const FXString& species, const FXString& owner,
                                          const FXString& comments) {
  const FXString name = kvShownName(typed);
  if (fileCharacters(name).empty() || !makeFolder()) return FXString::null;
  const FXString path = databasePath(name, species);
  cDataLink link;
  // The tables, the properties and the built-in kits reach the file together.
  if (!link.create(path)) return FXString::null;
  // Without its species the file would be refused at every open.
  bool stored = link.setProperty("database_species", species) && link.setProperty("database_name", name) &&
                link.setProperty("database_owner", owner) && link.setProperty("database_comments", comments);
  if (stored) {
    const FXString extra = cSpeciesManager::getSpeciesSqlBase(species);
    if (!extra.empty()) link.query(extra);
    link.ensureKitUpgrade(true);
    stored = link.commit();
  }
  link.close();
  if (!stored) {
    kvRemoveWithSideFiles(path);
    return FXString::null;
  }
  return path;
}

static FXWindow* dialogOwner() { return kvMessage::defaultOwner; }

static cDLGDatabase* makeDialog(const FXString& title, int speciesIndex) {
  ensureAppCreated();
  if (dialogOwner()) return new cDLGDatabase(dialogOwner(), title, speciesIndex);
  return new cDLGDatabase(oApplicationManager, title, speciesIndex);
}

static void nameError(const char* key) { kvMessage::error(nullptr, MBOX_OK, kvText("str_error"), kvText(key)); }

const char* cDatabaseManager::nameProblem(const FXString& typed, const FXString& current,
                                          const std::function<bool(const FXString&)>& taken) {
  // Stored as it shows: a name of blanks and invisible characters alone is none.
  const FXString name = kvShownName(typed);
  if (name.empty()) return "str_dlg_newdb_incomplete";
  // It would make a file name starting with a point: hidden and never listed.
  if (fileCharacters(name).empty()) return "str_dlg_newdb_noletter";
  // The test ignores case, so a change of case alone finds the database itself.
  if (name != kvShownName(current) && taken(name)) return "str_dlg_newdb_exists";
  return nullptr;
}

FXString cDatabaseManager::newDatabase(int speciesIndex) {
  cDLGDatabase* dlg = makeDialog(kvText("str_dlg_newdb"), speciesIndex);
  FXString path;
  while (dlg->execute(PLACEMENT_OWNER)) {
    const FXString name = dlg->getName();
    FXString species;
    sSpeciesObject* list = cSpeciesManager::getSpeciesList();
    const int index = dlg->getSpeciesIndex();
    if (list && index >= 0 && index < cSpeciesManager::getSpeciesCount()) species = kvLowerAscii(list[index].name);
    delete[] list;
    const char* problem =
        nameProblem(name, FXString::null, [&species](const FXString& n) { return databaseExists(n, species); });
    if (problem) nameError(problem);
    if (problem || species.empty()) continue;
    path = createDatabase(name, species, dlg->getOwner(), dlg->getComments());
    break;
  }
  delete dlg;
  return path;
}

FXString cDatabaseManager::editDatabase(const FXString& path) {
  cDataLink local;
  cDataLink* link = oDataLink;
  if (!isProgramDatabase(path)) {
    if (!local.open(path, false, nullptr, false)) return FXString::null;
    if (local.refusedAsNewer()) {
      local.close();
      return FXString::null;
    }
    link = &local;
  }
  const FXString current = link->getProperty("database_name");
  const FXString species = link->getProperty("database_species");
  cDLGDatabase* dlg = makeDialog(kvText("str_dlg_editdb"), -1);
  dlg->setName(current);
  dlg->setOwner(link->getProperty("database_owner"));
  dlg->setComments(link->getProperty("database_comments"));
  FXString result;
  bool accepted = false;
  while (dlg->execute(PLACEMENT_OWNER)) {
    const char* problem =
        nameProblem(dlg->getName(), current, [&species](const FXString& n) { return databaseExists(n, species); });
    if (!problem) {
      accepted = true;
      break;
    }
    nameError(problem);
  }
  if (accepted) {
    result = storeDatabase(link, dlg->getName(), dlg->getOwner(), dlg->getComments());
  } else if (link == &local) {
    local.close();
  }
  delete dlg;
  return result;
}

FXString cDatabaseManager::storeDatabase(cDataLink* link, const FXString& typed, const FXString& owner,
                                         const FXString& comments) {
  if (!link || !link->isOpened()) return FXString::null;
  const FXString name = kvShownName(typed);
  const bool program = link == oDataLink;
  link->setProperty("database_name", name);
  link->setProperty("database_owner", owner);
  link->setProperty("database_comments", comments);
  const FXString species = kvLowerAscii(link->getProperty("database_species"));
  const FXString current = link->getFilename();
  if (!link->close()) return FXString::null;

  FXString target = databasePath(name, species, current);
  // A file an earlier version named after the name's A to Z and digits alone
  // keeps that name while it fits it.
  if (!isOwnFile(target, current) && isOwnFile(freePath(asciiFileCharacters(name), species, current), current))
    target = current;
  if (target != current && !kvSameFile(target, current)) {
    bool moved = makeFolder();
    if (moved && !(moved = moveNoReplace(current, target)))
      kvMessage::warning(nullptr, MBOX_OK, kvText("str_error"), kvText("str_dbfileerror"));
    if (!moved) {
      // Open windows still show this database: it must stay the open one, or
      // the next database opened would receive their saves.
      if (program) oDataLink->open(current, false, nullptr, false);
      return FXString::null;
    }
  }
  if (program) {
    if (!oDataLink->open(target, true, nullptr, false)) return FXString::null;
    oDataLink->saveDesignated();
  }
  return target;
}

FXString cDatabaseManager::duplicateDatabase(const FXString& path) {
  cDataLink link;
  // Reading is all a copy needs.
  if (!link.openAsIs(path, false)) return FXString::null;
  if (link.refusedAsNewer()) {
    link.close();
    return FXString::null;
  }
  const FXString name = link.getProperty("database_name");
  const FXString species = kvLowerAscii(link.getProperty("database_species"));
  link.close();

  if (!makeFolder()) return FXString::null;
  FXString copyName;
  for (int n = 1;; n++) {
    copyName = kvShownName(FXStringFormat("%s (%d)", name.text(), n));
    if (!databaseExists(copyName, species)) break;
  }
  const FXString target = databasePath(copyName, species);
  kvHeldTemporary hidden;
  if (!copyToHidden(path, target, hidden)) {
    kvMessage::warning(nullptr, MBOX_OK, kvText("str_error"), kvText("str_dbfileerror"));
    return FXString::null;
  }
  // The copy takes its own name while still hidden: cut short after it became
  // visible, it would be a second database of the source's name.
  cDataLink copy;
  copy.showAs(target);
  bool named = copy.open(hidden.path(), false, nullptr, false);
  if (named) {
    named = copy.setProperty("database_name", copyName);
    if (!copy.close()) named = false;
  }
  if (!named) {
    hidden.discard();
    return FXString::null;
  }
  if (!hidden.held() || kvHasSideFiles(target) || !moveNoReplace(hidden.path(), target)) {
    hidden.discard();
    kvMessage::warning(nullptr, MBOX_OK, kvText("str_error"), kvText("str_dbfileerror"));
    return FXString::null;
  }
  hidden.release();
  return target;
}

bool cDatabaseManager::removeDatabase(const FXString& path, FXObject* sender) {
  if (isProgramDatabase(path)) {
    // Its windows go first: left open, they would save into the next database.
    if (kvHooks.closeAllWindows && !kvHooks.closeAllWindows(sender)) return false;
    if (!oDataLink->closeDesignated()) return false;
  }
  if (unlink(path.text()) != 0) {
    // A file already gone leaves nothing to tell.
    if (errno != ENOENT) {
      FXString text;
      text.format("%s (%s)\n\n%s", strerror(errno), path.text(), kvText("str_dbremoveerror").text());
      kvMessage::warning(nullptr, MBOX_OK, kvText("str_error"), text);
    }
    return false;
  }
  // A journal a killed writer left would be played into the next file of
  // this name. Removed after the file: a file kept needs its journal.
  kvRemoveSideFiles(path);
  return true;
}
