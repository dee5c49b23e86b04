#include "kvSettings.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <initializer_list>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core.h"
#include "kvPlatform.h"
#include "kvSettingsText.h"

namespace {

using kvSettingsText::Entries;

// What the file held when we last read or wrote it, and its text then.
Entries baseline;
std::string baselineText;
// Keys whose value this process put into the file (and has not removed
// since). One found missing was dropped by a writer that read the file
// before we wrote, not removed by hand: it is written again.
std::set<std::pair<std::string, std::string>> written;
// Files our writes swapped out, watched for a moment: an editor saving in
// place may have opened one just before the swap and write into it after.
struct SwappedOut {
  int fd;
  std::string text;   // what it held when swapped out
  long long sinceMs;  // steady clock of the swap
};
std::vector<SwappedOut> swappedOut;
// More would only be a flood of writes in one moment; the oldest go.
const size_t SWAPPED_OUT_MAX = 128;

// The last write found another writer holding the lock for long (a copy
// stopped in a debugger, say): the next ones do not wait for it again.
bool lockLastBusy = false;

// How long a write waits for another writer: one holds the lock only for the
// moment of its write. At quit, the last chance to save, longer.
const int LOCK_WAIT_MS = 200;
const int LOCK_WAIT_AT_QUIT_MS = 2000;
// At most, while other writers go on writing one after another.
const int LOCK_WAIT_BUSY_MS = 5000;
// A file changed less than this ago may be in the middle of an editor's save
// (truncated, not yet written again).
const int SETTLE_MS = 300;
// How long a read waits for a file that keeps changing.
const int SETTLE_WAIT_MS = 1500;

enum class FileState { absent, read, unreadable, unsettled };

struct FileRead {
  FileState state = FileState::absent;
  std::string text;
  mode_t mode = 0600;
  dev_t device = 0;
  ino_t inode = 0;
  long long changedMs = 0;  // wall clock of its last change
};

long long settingsWallMs() {
  struct timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  return static_cast<long long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

long long settingsSteadyMs() {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<long long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

long long statMs(const struct timespec& t) { return static_cast<long long>(t.tv_sec) * 1000 + t.tv_nsec / 1000000; }

// The entries of a settings store that belong in the user's file (the
// toolkit marks them; entries of system-wide files are not written).
Entries entriesOf(const FXSettings& settings) {
  Entries all;
  for (FXint s = settings.first(); s < settings.size(); s = settings.next(s)) {
    FXStringDict* section = settings.data(s);
    if (!section || !settings.key(s)[0]) continue;
    for (FXint e = section->first(); e < section->size(); e = section->next(e))
      if (section->mark(e) && section->key(e)[0]) all[settings.key(s)][section->key(e)] = section->data(e);
  }
  return all;
}

// Of those, the ones the file can hold; any other stays in memory only.
Entries writableEntriesOf(const FXSettings& settings) {
  Entries all = entriesOf(settings);
  for (auto& s : all)
    for (auto k = s.second.begin(); k != s.second.end();)
      k = kvSettingsText::writable(s.first, k->first) ? std::next(k) : s.second.erase(k);
  return all;
}

const std::string* find(const Entries& entries, const std::string& section, const std::string& key) {
  auto s = entries.find(section);
  if (s == entries.end()) return nullptr;
  auto k = s->second.find(key);
  return k == s->second.end() ? nullptr : &k->second;
}

// Every key any of them holds (values empty).
Entries keysOf(std::initializer_list<const Entries*> all) {
  Entries keys;
  for (const Entries* e : all)
    for (const auto& s : *e)
      for (const auto& k : s.second) keys[s.first][k.first];
  return keys;
}

bool same(const std::string* a, const std::string* b) { return a == b || (a && b && *a == *b); }

// The toolkit's own removal stops the program on an empty name.
void removeEntry(FXSettings& settings, const std::string& section, const std::string& key) {
  if (FXStringDict* group = settings.find(section.c_str())) group->remove(key.c_str());
}

// The file the settings are written to: the target of a link to it, so that
// the link stays. Empty for a link to nothing.
std::string writeTarget(const std::string& path) {
  struct stat st;
  if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
  char* real = realpath(path.c_str(), nullptr);
  if (!real) return std::string();
  std::string target = real;
  free(real);
  return target;
}

// Reads what `fd` holds from its start; false on a failed read.
bool readWhole(int fd, std::string& text) {
  text.clear();
  char buffer[16384];
  for (off_t at = 0;;) {
    const ssize_t n = pread(fd, buffer, sizeof buffer, at);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    text.append(buffer, static_cast<size_t>(n));
    at += n;
  }
}

// The one reader of the settings file. Not a regular file, a failed read or
// a link to nothing counts as unreadable: such a file is the lab's, and is
// never written over.
FileRead readSettingsFile(const std::string& path) {
  FileRead file;
  // Non-blocking: a FIFO in its place must not stop the program.
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) {
    struct stat entry;
    file.state = (errno == ENOENT || errno == ENOTDIR) && lstat(path.c_str(), &entry) != 0 ? FileState::absent
                                                                                          : FileState::unreadable;
    return file;
  }
  struct stat st;
  bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && readWhole(fd, file.text);
  // Its times after the read: a change that came while we read shows.
  ok = ok && fstat(fd, &st) == 0;
  close(fd);
  file.state = ok ? FileState::read : FileState::unreadable;
  if (ok) {
    file.mode = st.st_mode & 07777;
    file.device = st.st_dev;
    file.inode = st.st_ino;
    file.changedMs = std::max(statMs(st.st_mtim), statMs(st.st_ctim));
  }
  return file;
}

// Whether taking in `text` would lose what the file held: keys gone that
// this process did not write (its own it writes again), or a last line cut
// short. An editor saving in place shows that between its truncation and its
// write.
bool looksCutShort(const std::string& text, const Entries& held = baseline) {
  if (!text.empty() && text.back() != '\n' && text.back() != '\r') return true;
  const Entries entries = kvSettingsText::parse(text);
  for (const auto& s : held)
    for (const auto& k : s.second)
      if (!find(entries, s.first, k.first) && !written.count({s.first, k.first})) return true;
  return false;
}

// Whether a read can be taken as what the file holds: nothing would be lost
// by it, or the file has not changed for a moment.
bool settled(const FileRead& file, long long* age) {
  *age = 0;
  if (file.state != FileState::read || file.text == baselineText || !looksCutShort(file.text)) return true;
  *age = settingsWallMs() - file.changedMs;
  // A time far ahead is a clock set apart, not a save under way.
  return *age >= SETTLE_MS || *age < -60000;
}

// Reads the file once it holds still. A file gone that held keys is looked
// for again a moment later (an editor may save by removing and making it).
FileRead readSettled(const std::string& path) {
  const long long start = settingsSteadyMs();
  const long long until = start + SETTLE_WAIT_MS;
  for (;;) {
    FileRead file = readSettingsFile(path);
    long long age = 0;
    if (file.state == FileState::absent && !baseline.empty() && settingsSteadyMs() < start + SETTLE_MS) {
      usleep(50000);
      continue;
    }
    if (settled(file, &age)) return file;
    if (settingsSteadyMs() >= until) {
      file.state = FileState::unsettled;
      return file;
    }
    usleep(static_cast<useconds_t>(std::min<long long>(SETTLE_MS - age, 50) * 1000));
  }
}

// Held by every writer of the program from reading the file to putting the
// new one in place: a lock on the settings folder itself, which no file
// left in it (a lock file of another user, a FIFO, a link) can make
// unusable. Works across processes and pid namespaces on a local file
// system.
class SettingsWriteLock {
public:
  enum State { held, busy, unsupported };

  // Waits up to `waitMs` for a holder that does nothing; one that goes on
  // writing the file is waited for longer (copies writing in turn).
  explicit SettingsWriteLock(int waitMs) {
    const FXString file = kvSettings::file();
    const FXString folder = FXPath::directory(file);
    makeFolders(folder);
    fd = open(folder.text(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return;
    const long long start = settingsSteadyMs();
    long long until = start + waitMs;
    long long seen = lastChange(file);
    for (;;) {
      if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
        state = held;
        return;
      }
      if (errno != EWOULDBLOCK && errno != EINTR) return;
      const long long now = settingsSteadyMs();
      const long long change = lastChange(file);
      if (change != seen) {
        seen = change;
        until = std::min(std::max(until, now + waitMs), start + LOCK_WAIT_BUSY_MS);
      }
      if (now >= until) {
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

  State state = unsupported;

private:
  static long long lastChange(const FXString& file) {
    struct stat st;
    if (stat(file.text(), &st) != 0) return 0;
    return std::max(statMs(st.st_mtim), statMs(st.st_ctim)) ^ static_cast<long long>(st.st_ino);
  }
  static void makeFolders(const FXString& folder) {
    for (FXint i = 1; i <= folder.length(); i++)
      if (i == folder.length() || folder[i] == PATHSEP) mkdir(folder.left(i).text(), 0777);
  }
  int fd = -1;
};

// The program's temporaries beside the file: a name only it makes, held
// while they exist (so that only a dead writer's are removed).
std::string temporaryPrefix(const std::string& target) {
  return "." + std::string(FXPath::name(target.c_str()).text()) + ".";
}
const char* const TEMPORARY_EXTENSION = "kvsettings";

bool sameInode(int fd, const std::string& path) {
  struct stat a, b;
  return fstat(fd, &a) == 0 && lstat(path.c_str(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether `path` is still the very file that was read as `file` and holds
// what it held then.
bool stillAsRead(const std::string& path, const FileRead& file) {
  struct stat st;
  if (lstat(path.c_str(), &st) != 0 || st.st_dev != file.device || st.st_ino != file.inode) return false;
  const FileRead now = readSettingsFile(path);
  return now.state == FileState::read && now.text == file.text;
}

int exchange(const std::string& a, const std::string& b) {
  return renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE);
}

void forgetSwappedOut() {
  for (const SwappedOut& s : swappedOut) close(s.fd);
  swappedOut.clear();
}

void watchSwappedOut(const std::string& path, const std::string& text) {
  SwappedOut s;
  s.fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (s.fd < 0) return;
  s.text = text;
  s.sinceMs = settingsSteadyMs();
  if (swappedOut.size() >= SWAPPED_OUT_MAX) {
    close(swappedOut.front().fd);
    swappedOut.erase(swappedOut.begin());
  }
  swappedOut.push_back(std::move(s));
}

enum class Replaced { done, changed, failed };

// Puts `text` in place of `target`, which held `before` when we merged.
// The check that it still does and the replacement are one step: the new
// file is swapped in, and what came out is compared with what was merged;
// a save of the lab's that came between is swapped back, to merge again.
Replaced replaceSettingsFile(const std::string& target, const FileRead& before, const std::string& text) {
  const std::string prefix = temporaryPrefix(target);
  kvHeldTemporary temporary;
  if (!temporary.create(FXPath::directory(target.c_str()), prefix.c_str(), KV_TEMP_RANDOM, TEMPORARY_EXTENSION, 0600))
    return Replaced::failed;
  if (!kvWriteAll(temporary.fd(), text.data(), text.size()) || fchmod(temporary.fd(), before.mode) != 0 ||
      fsync(temporary.fd()) != 0)
    return Replaced::failed;
  const std::string made = temporary.path().text();

  if (before.state == FileState::absent) {
    // No file yet: made only where still none is.
    if (renameat2(AT_FDCWD, made.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) {
      temporary.release();
      return Replaced::done;
    }
    if (errno == EEXIST) return Replaced::changed;
    if (errno != EINVAL && errno != ENOSYS) return Replaced::failed;
    if (link(made.c_str(), target.c_str()) != 0) return errno == EEXIST ? Replaced::changed : Replaced::failed;
    unlink(made.c_str());
    temporary.release();
    return Replaced::done;
  }

  // A save of the lab's since we read is mostly seen here, before our file
  // stands in place even for a moment: a reader then would take it for the
  // lab's file and an editor opening it would save it without their edit.
  if (!stillAsRead(target, before)) return Replaced::changed;
  if (exchange(made, target) != 0) {
    if (errno == ENOENT) return Replaced::changed;
    if (errno != EINVAL && errno != ENOSYS) return Replaced::failed;
    // A file system without the swap: checked a moment before, and renamed.
    if (rename(made.c_str(), target.c_str()) != 0) return Replaced::failed;
    temporary.release();
    return Replaced::done;
  }
  // Checked again after the swap, that one step: another file than ours
  // read goes back at once, before its content is looked at.
  if (stillAsRead(made, before)) {
    watchSwappedOut(made, before.text);
    unlink(made.c_str());
    temporary.release();
    return Replaced::done;
  }
  // Saved by the lab since we read it: theirs goes back in place.
  exchange(made, target);
  if (!sameInode(temporary.fd(), made)) {
    // Replaced again meanwhile: the newest stays, the one between goes.
    exchange(made, target);
    unlink(made.c_str());
    temporary.release();
  }
  return Replaced::changed;
}

// Takes in what changed in the file (`disk`) since `baseline`.
void takeInSettings(const Entries& disk, const std::string& text) {
  FXRegistry& reg = oApplicationManager->reg();
  const Entries mine = entriesOf(reg);
  const bool modified = reg.isModified();
  // Every key that the file or we hold, or held before.
  const Entries keys = keysOf({&disk, &mine, &baseline});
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
        removeEntry(reg, s.first, k.first);
      }
    }
  }
  // What was taken from the file is no change of ours.
  reg.setModified(modified);
  baseline = disk;
  baselineText = text;
}

// A save of the lab's that went into a file after our write had swapped it
// out (an editor that opened it a moment before) is taken in as their edit of
// what that file held; it goes into the file with our next write.
void takeInLateSaves() {
  FXRegistry& reg = oApplicationManager->reg();
  const bool modified = reg.isModified();
  for (auto it = swappedOut.begin(); it != swappedOut.end();) {
    std::string text;
    struct stat st;
    bool watch = settingsSteadyMs() - it->sinceMs < SETTLE_MS;
    if (readWhole(it->fd, text) && text != it->text && fstat(it->fd, &st) == 0) {
      const Entries before = kvSettingsText::parse(it->text);
      const long long age = settingsWallMs() - statMs(st.st_mtim);
      // Truncated and not written yet: looked at again.
      watch = looksCutShort(text, before) && age < SETTLE_MS && age > -60000;
      if (!watch) {
        const Entries after = kvSettingsText::parse(text);
        for (const auto& s : keysOf({&before, &after}))
          for (const auto& k : s.second) {
            const std::string* was = find(before, s.first, k.first);
            const std::string* now = find(after, s.first, k.first);
            if (same(was, now)) continue;
            if (now)
              reg.writeStringEntry(s.first.c_str(), k.first.c_str(), now->c_str());
            else if (!written.count({s.first, k.first}))
              removeEntry(reg, s.first, k.first);
          }
      }
    }
    if (watch) {
      ++it;
    } else {
      close(it->fd);
      it = swappedOut.erase(it);
    }
  }
  // Written by our next write, measured from the baseline, as any change.
  reg.setModified(modified);
}

bool writeSettings(int lockWaitMs) {
  if (!oApplicationManager) return false;
  FXRegistry& reg = oApplicationManager->reg();
  // Whatever happens below, the toolkit's exit must not write its copy over
  // the file unordered: the changes stay in memory, measured from the
  // baseline, for the next write.
  reg.setModified(false);
  takeInLateSaves();
  const std::string path = kvSettings::file().text();
  // A few rounds: each one that finds a save of the lab's in between merges
  // that save too.
  for (int round = 0; round < 8; round++) {
    const std::string target = writeTarget(path);
    if (target.empty()) return false;
    // A save under way is waited for without the lock, which other writers
    // wait for only a moment.
    const FileRead early = readSettled(target);
    if (early.state == FileState::unreadable || early.state == FileState::unsettled) return false;
    SettingsWriteLock lock(lockWaitMs);
    lockLastBusy = lock.state == SettingsWriteLock::busy;
    if (lockLastBusy) return false;
    if (lock.state == SettingsWriteLock::held)
      kvRemoveDeadTemporaries(FXPath::directory(target.c_str()), temporaryPrefix(target).c_str(), KV_TEMP_RANDOM);
    const FileRead file = readSettingsFile(target);
    if (file.state == FileState::unreadable) return false;
    long long age = 0;
    if (!settled(file, &age)) continue;
    const Entries disk = kvSettingsText::parse(file.text);
    takeInSettings(disk, file.text);
    const Entries mine = writableEntriesOf(reg);
    // Nothing of ours differs from the file: nothing to write.
    if (mine == disk) return true;
    const std::string text = kvSettingsText::rewrite(file.text, mine);
    const Replaced replaced = replaceSettingsFile(target, file, text);
    if (replaced == Replaced::failed) return false;
    if (replaced == Replaced::changed) continue;
    for (const auto& s : mine)
      for (const auto& k : s.second)
        if (!same(&k.second, find(disk, s.first, k.first))) written.insert({s.first, k.first});
    for (const auto& s : disk)
      for (const auto& k : s.second)
        if (!find(mine, s.first, k.first)) written.erase({s.first, k.first});
    baseline = mine;
    baselineText = text;
    return true;
  }
  return false;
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
  baselineText.clear();
  written.clear();
  forgetSwappedOut();
  lockLastBusy = false;
  if (!oApplicationManager) return;
  FXRegistry& reg = oApplicationManager->reg();
  // Entries without a name that the toolkit's parser took in: any later
  // call on them would stop the program.
  for (FXint s = reg.first(); s < reg.size(); s = reg.next(s)) {
    FXStringDict* section = reg.data(s);
    if (!section) continue;
    if (!reg.key(s)[0]) {
      while (section->no() > 0) section->remove(section->key(section->first()));
      continue;
    }
    if (section->find("")) section->remove("");
  }
  const FileRead read = readSettled(file().text());
  // No file, or one we cannot read: all the program holds is its own.
  if (read.state != FileState::read) {
    reg.setModified(false);
    return;
  }
  // The file as we read it is what the program holds of it: what the
  // toolkit's parser missed (a first section behind a byte-order mark, all
  // past a lone CR) is taken in, and what it made of lines it could not
  // read whole is dropped.
  const Entries disk = kvSettingsText::parse(read.text);
  const Entries mine = entriesOf(reg);
  for (const auto& s : mine)
    for (const auto& k : s.second)
      if (!find(disk, s.first, k.first)) removeEntry(reg, s.first, k.first);
  for (const auto& s : disk)
    for (const auto& k : s.second)
      if (!same(find(mine, s.first, k.first), &k.second))
        reg.writeStringEntry(s.first.c_str(), k.first.c_str(), k.second.c_str());
  reg.setModified(false);
  baseline = disk;
  baselineText = read.text;
}

void kvSettings::refresh() {
  if (!oApplicationManager) return;
  takeInLateSaves();
  const std::string path = file().text();
  const FileRead read = readSettled(path);
  // A file we cannot read, or one in the middle of a save, says nothing
  // about what changed in it.
  if (read.state == FileState::unreadable || read.state == FileState::unsettled) return;
  takeInSettings(kvSettingsText::parse(read.text), read.text);
}

bool kvSettings::write() { return writeSettings(lockLastBusy ? 0 : LOCK_WAIT_MS); }

bool kvSettings::writeAtQuit() { return writeSettings(LOCK_WAIT_AT_QUIT_MS); }

bool kvSettings::wipe() {
  if (!oApplicationManager) return false;
  FXRegistry& reg = oApplicationManager->reg();
  reg.clear();
  reg.setModified(false);
  baseline.clear();
  baselineText.clear();
  written.clear();
  forgetSwappedOut();
  SettingsWriteLock lock(LOCK_WAIT_AT_QUIT_MS);
  if (lock.state == SettingsWriteLock::busy) return false;
  const std::string path = file().text();
  for (int round = 0; round < 5; round++) {
    const std::string target = writeTarget(path);
    if (target.empty()) return false;
    const FileRead read = readSettingsFile(target);
    if (read.state == FileState::unreadable) return false;
    if (read.state == FileState::read && read.text.empty()) return true;
    const Replaced replaced = replaceSettingsFile(target, read, std::string());
    if (replaced != Replaced::changed) return replaced == Replaced::done;
  }
  return false;
}
