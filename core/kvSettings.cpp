#include "kvSettings.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "core.h"
#include "kvPlatform.h"

namespace {

using Entries = std::map<std::string, std::map<std::string, std::string>>;

// What the file held when we last read or wrote it.
Entries baseline;
// Keys whose value this process put into the file (and has not removed
// since). One found missing was dropped by a writer that read the file
// before we wrote, not removed by hand: it is written again.
std::set<std::pair<std::string, std::string>> written;

enum class SettingsFileState { absent, read, unreadable };

// The entries of a settings store that belong in the user's file (the
// toolkit marks them; entries of system-wide files are not written).
Entries entriesOf(const FXSettings& settings) {
  Entries all;
  for (FXint s = settings.first(); s < settings.size(); s = settings.next(s)) {
    FXStringDict* section = settings.data(s);
    if (!section) continue;
    for (FXint e = section->first(); e < section->size(); e = section->next(e))
      if (section->mark(e)) all[settings.key(s)][section->key(e)] = section->data(e);
  }
  return all;
}

const std::string* find(const Entries& entries, const std::string& section, const std::string& key) {
  auto s = entries.find(section);
  if (s == entries.end()) return nullptr;
  auto k = s->second.find(key);
  return k == s->second.end() ? nullptr : &k->second;
}

bool same(const std::string* a, const std::string* b) { return a == b || (a && b && *a == *b); }

// The toolkit's format as Windows editors save it: its parser takes a
// leading byte-order mark for part of the first line (and drops that whole
// first section) and reads nothing past a lone CR.
std::string settingsTextInToolkitForm(const std::string& raw) {
  size_t from = raw.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  std::string text;
  text.reserve(raw.size() - from);
  for (size_t i = from; i < raw.size(); i++) {
    if (raw[i] != '\r') {
      text += raw[i];
    } else if (i + 1 >= raw.size() || raw[i + 1] != '\n') {
      text += '\n';
    }
  }
  return text;
}

// Lets the toolkit's own parser read text held in memory (it reads only
// from a file name): through a memory file, else a private temporary file.
bool parseSettingsText(const std::string& text, FXSettings* into) {
  int fd = memfd_create("kavrel-settings", MFD_CLOEXEC);
  if (fd >= 0) {
    bool ok = kvWriteAll(fd, text.data(), text.size()) &&
              into->parseFile(FXString("/proc/self/fd/") + FXStringVal(static_cast<FXint>(fd)), true);
    close(fd);
    if (ok) return true;
  }
  std::string name = (FXSystem::getTempDirectory() + PATHSEPSTRING "kavrel-settings-XXXXXX").text();
  fd = mkostemp(&name[0], O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = kvWriteAll(fd, text.data(), text.size()) && into->parseFile(name.c_str(), true);
  close(fd);
  unlink(name.c_str());
  return ok;
}

// The one reader of the settings file. Not a regular file, a failed read or
// a link to nothing counts as unreadable: such a file is the lab's, and is
// never written over.
SettingsFileState readSettingsFile(Entries* entries) {
  entries->clear();
  const FXString path = kvSettings::file();
  // Non-blocking: a FIFO in its place must not stop the program.
  int fd = open(path.text(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) {
    struct stat entry;
    if ((errno == ENOENT || errno == ENOTDIR) && lstat(path.text(), &entry) != 0) return SettingsFileState::absent;
    return SettingsFileState::unreadable;
  }
  std::string raw;
  struct stat st;
  bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  char buffer[16384];
  while (ok) {
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ok = false;
    if (n <= 0) break;
    raw.append(buffer, static_cast<size_t>(n));
  }
  close(fd);
  if (!ok) return SettingsFileState::unreadable;
  FXSettings disk;
  if (!parseSettingsText(settingsTextInToolkitForm(raw), &disk)) return SettingsFileState::unreadable;
  *entries = entriesOf(disk);
  return SettingsFileState::read;
}

long long settingsClockMs() {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<long long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// Held by every writer of the program from reading the file to renaming the
// new one into place (a lock file beside it: the file itself is replaced by
// each write). Works across processes and pid namespaces on a local file
// system. Another writer holds it only for the moment of a write.
class SettingsWriteLock {
public:
  enum State { held, busy, unsupported };

  SettingsWriteLock() : state(unsupported), fd(-1) {
    const FXString path = kvSettings::file();
    makeFolders(FXPath::directory(path));
    const FXString name = path + ".lock";
    fd = open(name.text(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY, 0600);
    if (fd < 0) fd = open(name.text(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return;
    const long long until = settingsClockMs() + 3000;
    for (;;) {
      if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
        state = held;
        return;
      }
      if (errno != EWOULDBLOCK && errno != EINTR) return;
      if (settingsClockMs() >= until) {
        state = busy;
        return;
      }
      usleep(2000);
    }
  }
  ~SettingsWriteLock() {
    if (fd >= 0) close(fd);
  }
  SettingsWriteLock(const SettingsWriteLock&) = delete;
  SettingsWriteLock& operator=(const SettingsWriteLock&) = delete;

  State state;

private:
  static void makeFolders(const FXString& folder) {
    for (FXint i = 1; i <= folder.length(); i++)
      if (i == folder.length() || folder[i] == PATHSEP) mkdir(folder.left(i).text(), 0777);
  }
  int fd;
};

// The toolkit writes the settings to "<application>_<pid>" beside the file
// and renames it into place; a writer killed in between leaves it. Called
// with the write lock held: every writer of the program holds it while its
// temporary exists, so one found now belongs to a dead writer, whatever pid
// namespace or machine it ran in. Only files of exactly that name shape and
// of this user are touched.
void removeDeadSettingsTemporaries() {
  const FXString path = kvSettings::file();
  const FXString folder = FXPath::directory(path);
  const std::string prefix = std::string(FXPath::name(path).text()) + "_";
  DIR* dir = opendir(folder.text());
  if (!dir) return;
  while (struct dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name.size() <= prefix.size() || name.size() > prefix.size() + 10 || name.compare(0, prefix.size(), prefix) != 0)
      continue;
    if (name.find_first_not_of("0123456789", prefix.size()) != std::string::npos) continue;
    const FXString full = folder + PATHSEPSTRING + name.c_str();
    struct stat st;
    if (lstat(full.text(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid()) unlink(full.text());
  }
  closedir(dir);
}

// Takes in what changed in the file (`disk`) since `baseline`.
void takeInSettings(const Entries& disk) {
  FXRegistry& reg = oApplicationManager->reg();
  const Entries mine = entriesOf(reg);
  const bool modified = reg.isModified();
  // Every key that the file or we hold, or held before.
  Entries keys = disk;
  const Entries& held = baseline;
  for (const Entries* e : {&mine, &held})
    for (const auto& s : *e)
      for (const auto& k : s.second) keys[s.first][k.first];
  for (const auto& s : keys) {
    for (const auto& k : s.second) {
      const std::string* before = find(baseline, s.first, k.first);
      const std::string* now = find(disk, s.first, k.first);
      const std::string* ours = find(mine, s.first, k.first);
      // Changed here and not written yet: ours stays.
      if (!same(ours, before) || same(ours, now)) continue;
      if (now) {
        reg.writeStringEntry(s.first.c_str(), k.first.c_str(), now->c_str());
      } else if (!written.count({s.first, k.first})) {
        reg.deleteEntry(s.first.c_str(), k.first.c_str());
      }
    }
  }
  // What was taken from the file is no change of ours.
  reg.setModified(modified);
  baseline = disk;
}

}  // namespace

FXString kvSettings::file() {
  FXRegistry& reg = oApplicationManager->reg();
  FXString path = FXSystem::getHomeDirectory() + PATHSEPSTRING ".foxrc" PATHSEPSTRING;
  if (!reg.getVendorKey().empty()) path += reg.getVendorKey() + PATHSEPSTRING;
  return path + reg.getAppKey();
}

void kvSettings::remember() {
  baseline.clear();
  written.clear();
  if (!oApplicationManager) return;
  Entries disk;
  // No file, or one we cannot read: all the program holds is its own.
  if (readSettingsFile(&disk) != SettingsFileState::read) return;
  // What the toolkit's parser missed of the file at start-up (a first
  // section behind a byte-order mark, all past a lone CR) is taken in.
  FXRegistry& reg = oApplicationManager->reg();
  const Entries mine = entriesOf(reg);
  for (const auto& s : disk)
    for (const auto& k : s.second)
      if (!same(find(mine, s.first, k.first), &k.second))
        reg.writeStringEntry(s.first.c_str(), k.first.c_str(), k.second.c_str());
  reg.setModified(false);
  baseline = disk;
}

void kvSettings::refresh() {
  if (!oApplicationManager) return;
  Entries disk;
  // A file we cannot read says nothing about what changed in it.
  if (readSettingsFile(&disk) == SettingsFileState::unreadable) return;
  takeInSettings(disk);
}

bool kvSettings::write() {
  if (!oApplicationManager) return false;
  FXRegistry& reg = oApplicationManager->reg();
  // Whatever happens below, the toolkit's exit must not write its copy over
  // the file unordered: the changes stay in memory, measured from the
  // baseline, for the next write.
  reg.setModified(false);
  SettingsWriteLock lock;
  if (lock.state == SettingsWriteLock::busy) return false;
  if (lock.state == SettingsWriteLock::held) removeDeadSettingsTemporaries();
  Entries disk;
  if (readSettingsFile(&disk) == SettingsFileState::unreadable) return false;
  takeInSettings(disk);
  const Entries mine = entriesOf(reg);
  // Nothing of ours differs from the file: nothing to write.
  if (mine == baseline) return true;
  reg.setModified(true);
  const bool ok = reg.write();
  reg.setModified(false);
  if (!ok) return false;
  for (const auto& s : mine)
    for (const auto& k : s.second)
      if (!same(&k.second, find(disk, s.first, k.first))) written.insert({s.first, k.first});
  for (const auto& s : disk)
    for (const auto& k : s.second)
      if (!find(mine, s.first, k.first)) written.erase({s.first, k.first});
  baseline = mine;
  return true;
}

bool kvSettings::wipe() {
  if (!oApplicationManager) return false;
  FXRegistry& reg = oApplicationManager->reg();
  SettingsWriteLock lock;
  if (lock.state == SettingsWriteLock::busy) return false;
  if (lock.state == SettingsWriteLock::held) removeDeadSettingsTemporaries();
  reg.clear();
  reg.setModified(true);
  const bool ok = reg.write();
  reg.setModified(false);
  baseline.clear();
  written.clear();
  return ok;
}
