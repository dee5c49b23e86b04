// The settings file, shared with a lab that edits it by hand while the
// program runs and with other copies of the program. What each part guards
// against:
// - One reader (kvSettingsText): any text the lab saved is read, as UTF-8,
//   8-bit or UTF-16 text; the toolkit's own reading is replaced by ours at
//   start-up, so none of its limits (cut long lines, a first section lost
//   behind a byte-order mark) reach the program.
// - One rule for a save of the lab's (takeIn), whichever way it reaches us:
//   in the file, in a file our write took out of place, at start-up. The
//   program's changes not written yet stay. A key is the program's own once
//   the program set its value and the file holds it (also when it got there
//   through another copy's write); a save that drops it, or sets it back to
//   a value it had before our write, was made from a file older than that
//   write, and ours is written again. Any other change of the lab's stands.
// - A write rewrites only the lines of the program's changes, through a
//   temporary beside the file that takes its place in one step (so the file
//   is never half written), with the file's mode, owner, group, ACL and
//   extended attributes. What the step took out is checked to be the file
//   that was read; a save of the lab's that came between goes back in place,
//   to be merged.
// - The kernel tells (inotify) when a file we read is changed and when its
//   writer closes it: one changed and not closed since is a save under way
//   (an editor saving in place empties the file before it writes). It is
//   waited for, for a while, and never taken as the lab's save nor replaced.
// - Where no such news comes (a file first seen, a writer on another
//   machine sharing the folder, no inotify to be had), a read that would
//   lose keys is looked at again until it holds still.
// - Files our writes took out of place stay open: an editor that opened the
//   file before may save into one of them, and its save is taken in once its
//   writer closes it (or, with no news of it, once it loses no keys or holds
//   still).
// - A lock on the settings folder makes copies of the program take turns:
//   two copies never swap at once, where one could take out and put back
//   the other's file. A holder that keeps it more than a moment (a copy
//   stopped in a debugger, another account) is passed by: the check of what
//   the swap took out keeps every save without it.
// Windows that stay open: with no news of writers, an editor that waits
// longer than a moment between emptying the file and writing it (its empty
// file is taken as its save, and its write comes in as the next one); a save
// into a file taken out of place brings its keys, not its comment lines; a
// copy killed in the instant between taking out a lab's save and putting it
// back (the save is left under the copy's temporary name, which the next
// write removes); and, while the lock is passed by, two copies swapping in
// the same instant.
#include "kvSettings.h"

#include <acl/libacl.h>
#include <attr/libattr.h>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <stdio.h>
#include <sys/acl.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <initializer_list>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core.h"
#include "kvPlatform.h"
#include "kvSettingsText.h"

kvSettings::sHooks kvSettings::hooks;

namespace {

using kvSettingsText::Encoding;
using kvSettingsText::Entries;
using Key = std::pair<std::string, std::string>;

// How long a write waits for another copy's: one holds the lock only for the
// moment of its write. Counted in looks, not time: on a busy machine the
// holder is slowed as much as we are.
const int LOCK_LOOKS = 100;
const int LOCK_LOOK_MS = 2;
// With no news of its writers, a file that changed less than this ago may be
// in the middle of a save.
const int SETTLE_MS = 300;
// How long a read waits for a save under way.
const int SAVE_WAIT_MS = 3000;
// Files taken out of place watched at once; more would only be a flood of
// writes in one moment, and the oldest go.
const size_t WATCHED_MAX = 128;

long long steadyMs() {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<long long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// Set in a child process forked from this one: the news it inherited is its
// parent's.
bool forked = false;

// News of the writers of the files we read, from the kernel: a file changed
// and not closed by its writer since is a save under way.
class Writers {
public:
  struct File {
    bool writing = false;          // changed since its writer last closed it
    bool fresh = true;             // what came before we followed it is unknown
    unsigned long news = 0;        // changes and closes seen
    unsigned long newsAtRead = 0;  // `news` when we last read it whole
    bool waitedInVain = false;     // a read waited for its writer, who did not close it
  };

  // Follows the file open as `fd`: its watch, or -1 where no news comes.
  // `ours`: we made it, and know all that came before.
  int follow(int fd, bool ours = false) {
    if (!usable()) return -1;
    char path[64];
    snprintf(path, sizeof path, "/proc/self/fd/%d", fd);
    const int watch = inotify_add_watch(events, path, IN_MODIFY | IN_CLOSE_WRITE);
    if (watch < 0) return -1;
    File& file = files[watch];
    if (ours) file.fresh = false;
    return watch;
  }
  File* find(int watch) {
    const auto f = files.find(watch);
    return f == files.end() ? nullptr : &f->second;
  }
  // Takes in the news that came.
  void drain() {
    if (events < 0) return;
    alignas(struct inotify_event) char buffer[8192];
    for (;;) {
      const ssize_t n = read(events, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return;
      for (const char* at = buffer; at < buffer + n;) {
        const auto* event = reinterpret_cast<const struct inotify_event*>(at);
        at += sizeof(struct inotify_event) + event->len;
        if (event->mask & IN_Q_OVERFLOW) {
          // News was lost: what each file holds is judged as if first seen.
          for (auto& f : files) f.second = File();
          continue;
        }
        File* file = find(event->wd);
        if (!file) continue;
        if (event->mask & IN_IGNORED) {
          files.erase(event->wd);
          continue;
        }
        file->news++;
        if (event->mask & IN_MODIFY) file->writing = true;
        if (event->mask & IN_CLOSE_WRITE) {
          file->writing = false;
          file->waitedInVain = false;
        }
      }
    }
  }
  // Waits up to `ms` for news.
  void wait(long long ms) {
    if (events < 0 || ms <= 0) return;
    struct pollfd p = {events, POLLIN, 0};
    poll(&p, 1, static_cast<int>(ms));
  }
  // Stops following every file but these.
  void keepOnly(const std::set<int>& kept) {
    for (auto f = files.begin(); f != files.end();) {
      if (kept.count(f->first)) {
        ++f;
        continue;
      }
      inotify_rm_watch(events, f->first);
      f = files.erase(f);
    }
  }
  // Whether the descriptor is one a fork left us (the parent's queue).
  bool inherited() const { return events >= 0 && (forked || owner != getpid()); }
  void reset() {
    if (events >= 0) close(events);
    events = -1;
    files.clear();
  }

private:
  bool usable() {
    if (events >= 0) return true;
    static bool toldOfForks = false;
    if (!toldOfForks) toldOfForks = pthread_atfork(nullptr, nullptr, [] { forked = true; }) == 0;
    forked = false;
    owner = getpid();
    events = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    return events >= 0;
  }

  int events = -1;
  pid_t owner = 0;
  std::map<int, File> files;
};
Writers writers;

// Enough of a file's state to see that it changed.
struct Stamp {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  long long modified = 0, changed = 0;
  bool operator==(const Stamp& o) const {
    return device == o.device && inode == o.inode && size == o.size && modified == o.modified && changed == o.changed;
  }
};

Stamp stampOf(const struct stat& st) {
  Stamp s;
  s.device = st.st_dev;
  s.inode = st.st_ino;
  s.size = st.st_size;
  s.modified = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  s.changed = static_cast<long long>(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
  return s;
}

enum class FileState { absent, read, unreadable, unsettled };

struct FileRead {
  FileState state = FileState::absent;
  std::string text;  // as UTF-8 or the file's 8-bit text
  Encoding encoding = Encoding::bytes;
  mode_t mode = 0600;
  uid_t owner = 0;
  gid_t group = 0;
  Stamp stamp;
  // What its writers told, where the file was followed as it was read.
  int watch = -1;
  bool writing = false;           // a save under way in it
  bool changedWhileRead = false;  // it changed as we read it
  bool closedByWriter = false;    // it changed since our last read, and its writer closed it
};

// What the file held when we last read or wrote it.
Entries baseline;
std::string baselineText;
// The watch of the file in place as we last read or wrote it.
int placeWatch = -1;
// Saves of the lab's that reached us outside the file (in a file our write
// took out of place) and are not in it yet: a value, or none for a removal.
std::map<Key, std::optional<std::string>> owed;
// Keys whose value the program set and the file holds, each with the values
// the file had before our writes of it.
std::map<Key, std::set<std::string>> own;
// Files our writes took out of place, with what we took of them.
struct Watched {
  int fd;
  int watch;
  std::string text;  // what we have taken in of it
  std::string seen;  // its text when last looked at
  Stamp stamp;
  long long changedMs;  // steady clock of the last change seen
  bool pending;         // changed since, and not taken in yet
};
std::vector<Watched> watched;
// The last write passed by a lock held long: the next do not wait for it.
bool lockPassedBy = false;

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

const std::string* find(const Entries& entries, const Key& key) {
  auto s = entries.find(key.first);
  if (s == entries.end()) return nullptr;
  auto k = s->second.find(key.second);
  return k == s->second.end() ? nullptr : &k->second;
}

// Every key any of them holds.
std::set<Key> keysOf(std::initializer_list<const Entries*> all) {
  std::set<Key> keys;
  for (const Entries* e : all)
    for (const auto& s : *e)
      for (const auto& k : s.second) keys.insert({s.first, k.first});
  return keys;
}

bool same(const std::string* a, const std::string* b) { return a == b || (a && b && *a == *b); }

// The toolkit's own removal stops the program on an empty name.
void removeEntry(FXSettings& settings, const Key& key) {
  if (FXStringDict* group = settings.find(key.first.c_str())) group->remove(key.second.c_str());
}

// What the settings hold but for the program's own changes: the file as
// last read or written, with the lab's saves owed to it.
const std::string* expected(const Key& key) {
  const auto o = owed.find(key);
  if (o == owed.end()) return find(baseline, key);
  return o->second ? &*o->second : nullptr;
}

// The key is the program's own in the file, which held `before` ahead of it.
void makeOwn(const Key& key, const std::string* before) {
  std::set<std::string>& earlier = own[key];
  if (before) earlier.insert(*before);
}

// The one rule for a save of the lab's that changed `before` into `after`.
// `inTheFile`: the save stands in the file (which is then our new picture
// of it); otherwise it is owed to the file.
void takeIn(const Entries& before, const Entries& after, bool inTheFile) {
  FXRegistry& reg = oApplicationManager->reg();
  const bool modified = reg.isModified();
  const Entries mine = entriesOf(reg);
  for (const Key& key : keysOf({&before, &after})) {
    const std::string* was = find(before, key);
    const std::string* now = find(after, key);
    if (same(was, now)) continue;
    const std::string* ours = find(mine, key);
    const std::string* held = expected(key);
    if (!same(ours, held)) {
      // The program's change not written yet stays. Where the save holds it
      // already (another copy read our file in the moment it stood in
      // place), it is the program's own there.
      if (now && ours && *now == *ours) makeOwn(key, held);
      if (inTheFile) owed.erase(key);
      continue;
    }
    if (inTheFile) owed.erase(key);
    // A key of ours that the save drops or sets back to a value from before
    // our write: made from a file older than that write.
    const auto o = own.find(key);
    if (o != own.end() && (!now || o->second.count(*now))) continue;
    if (now) {
      reg.writeStringEntry(key.first.c_str(), key.second.c_str(), now->c_str());
      // Its value is the lab's now.
      own.erase(key);
    } else {
      removeEntry(reg, key);
    }
    if (!inTheFile) owed[key] = now ? std::optional<std::string>(*now) : std::nullopt;
  }
  if (inTheFile) baseline = after;
  // What was taken in is no change of the program's.
  reg.setModified(modified);
}

// The file now holds `written` (`text`): the program's changes in it are
// its own keys, and nothing is owed any more.
void committed(const Entries& written, const std::string& text) {
  std::set<Key> keys = keysOf({&written, &baseline});
  for (const auto& o : owed) keys.insert(o.first);
  for (const Key& key : keys) {
    const std::string* value = find(written, key);
    const std::string* held = expected(key);
    if (same(value, held)) continue;
    if (value)
      makeOwn(key, held);
    else
      own.erase(key);
  }
  baseline = written;
  baselineText = text;
  owed.clear();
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

// The one reader of the settings file. Not a regular file, a failed read, a
// link to nothing, or bytes that are no text we can write back as they were
// count as unreadable: such a file is the lab's, and is never written over.
// `follow`: the file is followed from now on, and what its writers told
// since our last read of it comes with it.
FileRead readSettingsFile(const std::string& path, bool follow = false) {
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
  bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  Writers::File* news = nullptr;
  unsigned long newsBefore = 0;
  bool known = false;
  if (ok && follow) {
    writers.drain();
    file.watch = writers.follow(fd);
    if ((news = writers.find(file.watch))) {
      known = !news->fresh;
      news->fresh = false;
      newsBefore = news->news;
    }
  }
  std::string bytes;
  ok = ok && readWhole(fd, bytes);
  // Its state after the read: a change that came while we read shows.
  ok = ok && fstat(fd, &st) == 0 && kvSettingsText::decode(bytes, file.text, file.encoding);
  if (news) {
    writers.drain();
    if ((news = writers.find(file.watch))) {
      file.writing = news->writing;
      file.changedWhileRead = news->news != newsBefore;
      file.closedByWriter = known && !file.writing && newsBefore != news->newsAtRead;
      if (!file.writing && !file.changedWhileRead) news->newsAtRead = news->news;
    }
  }
  close(fd);
  file.state = ok ? FileState::read : FileState::unreadable;
  if (ok) {
    file.mode = st.st_mode & 07777;
    file.owner = st.st_uid;
    file.group = st.st_gid;
    file.stamp = stampOf(st);
  }
  return file;
}

// Whether taking in `text` as a save of `held` would lose what it held: keys
// gone that are not the program's own (those it writes again), or a last
// line cut short. An editor saving in place shows that between emptying the
// file and writing it.
bool looksCutShort(const std::string& text, const Entries& held) {
  if (!text.empty() && text.back() != '\n' && text.back() != '\r') return true;
  const Entries entries = kvSettingsText::parse(text);
  for (const auto& s : held)
    for (const auto& k : s.second)
      if (!find(entries, {s.first, k.first}) && !own.count({s.first, k.first})) return true;
  return false;
}

// Reads the file in place, as a save of the lab's may be taken in: a save
// under way is waited for until its writer closes the file; a change that
// would lose keys and of which no news came is read again until it holds
// still (on the steady clock: the file's times may come from a clock set
// apart). A file gone that held keys is looked for again a moment later (an
// editor may save by removing and making it). Unsettled when the wait ran
// out; a writer waited for in vain is not waited for again until it closes
// the file.
FileRead readSettled(const std::string& path) {
  const long long start = steadyMs();
  long long stillSince = start;
  bool toldOfSave = false;
  FileRead file = readSettingsFile(path, true);
  for (;;) {
    placeWatch = file.watch;
    const long long now = steadyMs();
    if (now - start >= SAVE_WAIT_MS && (file.writing || file.changedWhileRead)) {
      if (Writers::File* news = writers.find(file.watch)) news->waitedInVain = file.writing;
      file.state = FileState::unsettled;
      return file;
    }
    if (file.writing) {
      Writers::File* news = writers.find(file.watch);
      if (news && news->waitedInVain) {
        file.state = FileState::unsettled;
        return file;
      }
      if (!toldOfSave && kvSettings::hooks.saveUnderWay) kvSettings::hooks.saveUnderWay();
      toldOfSave = true;
      writers.wait(start + SAVE_WAIT_MS - now);
      file = readSettingsFile(path, true);
      stillSince = steadyMs();
      continue;
    }
    if (file.changedWhileRead) {
      file = readSettingsFile(path, true);
      stillSince = steadyMs();
      continue;
    }
    const bool gone = file.state == FileState::absent && !baseline.empty();
    if (!gone && (file.state != FileState::read || file.text == baselineText || file.closedByWriter ||
                  !looksCutShort(file.text, baseline)))
      return file;
    if (now - stillSince >= SETTLE_MS) return file;
    if (now - start >= SAVE_WAIT_MS) {
      file.state = FileState::unsettled;
      return file;
    }
    usleep(20000);
    FileRead next = readSettingsFile(path, true);
    if (next.state != file.state || !(next.stamp == file.stamp) || next.text != file.text) stillSince = steadyMs();
    file = std::move(next);
  }
}

// Held by a write of the program from reading the file to putting the new
// one in place: a lock on the settings folder itself, which no file left in
// it (a lock file of another user, a FIFO, a link) can make unusable. Works
// across processes and pid namespaces on a local file system.
class SettingsWriteLock {
public:
  // Looks up to `looks` times more for another holder to let go, then goes
  // on without the lock.
  SettingsWriteLock(const std::string& folder, int looks) {
    fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return;
    for (int look = 0;; look++) {
      if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
        held = true;
        return;
      }
      if (errno != EWOULDBLOCK && errno != EINTR) return;
      if (look >= looks) {
        passedBy = true;
        return;
      }
      if (kvSettings::hooks.lockBusy) kvSettings::hooks.lockBusy(look + 1);
      usleep(LOCK_LOOK_MS * 1000);
    }
  }
  ~SettingsWriteLock() {
    if (fd >= 0) close(fd);
  }
  SettingsWriteLock(const SettingsWriteLock&) = delete;
  SettingsWriteLock& operator=(const SettingsWriteLock&) = delete;

  bool held = false;
  bool passedBy = false;

private:
  int fd = -1;
};

void makeFolders(const std::string& folder) {
  for (size_t i = 1; i <= folder.size(); i++)
    if (i == folder.size() || folder[i] == PATHSEP) mkdir(folder.substr(0, i).c_str(), 0777);
}

// The program's temporaries beside the file: a name only it makes, held
// while they exist (so that only a dead writer's are removed).
std::string temporaryPrefix(const std::string& target) {
  return "." + std::string(FXPath::name(target.c_str()).text()) + ".";
}
const char* const TEMPORARY_EXTENSION = "kvsettings";

// Whether `path` is the very file that was read as `file` and holds what it
// held then.
bool stillAsRead(const std::string& path, const FileRead& file) {
  struct stat st;
  if (lstat(path.c_str(), &st) != 0 || st.st_dev != file.stamp.device || st.st_ino != file.stamp.inode) return false;
  const FileRead now = readSettingsFile(path);
  return now.state == FileState::read && now.text == file.text;
}

int exchange(const std::string& a, const std::string& b) {
  return renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE);
}

// Follows no file any more, and lets go of those taken out of place.
void stopFollowing() {
  for (const Watched& w : watched) close(w.fd);
  watched.clear();
  writers.reset();
  placeWatch = -1;
}

// Forgets all that was known of the file.
void forgetTheFile() {
  baseline.clear();
  baselineText.clear();
  owed.clear();
  own.clear();
  stopFollowing();
}

// Watches the file open as `fd` (or named `path`), taken out of place while
// it held `text`, which is taken in of it already.
void watch(int fd, const std::string& path, const std::string& text) {
  Watched w;
  w.fd = fd >= 0 ? fcntl(fd, F_DUPFD_CLOEXEC, 0) : open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  struct stat st;
  if (w.fd < 0) return;
  writers.drain();
  w.watch = writers.follow(w.fd);
  if (fstat(w.fd, &st) != 0 || !readWhole(w.fd, w.seen)) {
    close(w.fd);
    return;
  }
  if (Writers::File* news = writers.find(w.watch)) news->newsAtRead = news->news;
  w.text = text;
  w.stamp = stampOf(st);
  w.changedMs = steadyMs();
  w.pending = false;
  if (watched.size() >= WATCHED_MAX) {
    close(watched.front().fd);
    watched.erase(watched.begin());
  }
  watched.push_back(std::move(w));
}

// A save into a file taken out of place, measured from what we took of it.
void takeInWatched(Watched& w, const std::string& bytes) {
  std::string text;
  Encoding encoding;
  if (!kvSettingsText::decode(bytes, text, encoding) || text == w.text) return;
  takeIn(kvSettingsText::parse(w.text), kvSettingsText::parse(text), false);
  w.text = text;
}

// Saves into files our writes took out of place: each is taken in once its
// writer has closed it, or, with no news of its writer, once it no longer
// looks cut short or holds still. A file is watched as long as we may: an
// editor that has it open may save into it at any time.
void takeInLateSaves() {
  writers.drain();
  const long long now = steadyMs();
  for (auto it = watched.begin(); it != watched.end();) {
    Watched& w = *it;
    Writers::File* news = writers.find(w.watch);
    // A save under way in it is taken in once it is done.
    if (news && news->writing) {
      ++it;
      continue;
    }
    const bool closed = news && news->news != news->newsAtRead;
    struct stat st;
    std::string bytes;
    const bool readable = fstat(w.fd, &st) == 0;
    if (readable && !closed && !w.pending && stampOf(st) == w.stamp) {
      ++it;
      continue;
    }
    const unsigned long newsBefore = news ? news->news : 0;
    if (!readable || !readWhole(w.fd, bytes)) {
      close(w.fd);
      it = watched.erase(it);
      continue;
    }
    writers.drain();
    if ((news = writers.find(w.watch)) && (news->writing || news->news != newsBefore)) {
      // Written as we read: looked at next time.
      ++it;
      continue;
    }
    if (news) news->newsAtRead = news->news;
    if (bytes != w.seen || !(stampOf(st) == w.stamp)) {
      w.seen = bytes;
      w.stamp = stampOf(st);
      w.changedMs = now;
      w.pending = true;
    }
    std::string text;
    Encoding encoding;
    if (w.pending &&
        (closed || now - w.changedMs >= SETTLE_MS ||
         (kvSettingsText::decode(bytes, text, encoding) && !looksCutShort(text, kvSettingsText::parse(w.text))))) {
      takeInWatched(w, bytes);
      w.pending = false;
    }
    ++it;
  }
}

// The ACL and extended attributes of the file open as `from` given to the
// one open as `to`; false where they cannot be (the new file would let
// other people read or write it otherwise than the old one did).
bool keepAccess(int from, int to) {
  if (acl_t acl = acl_get_fd(from)) {
    const bool kept = acl_set_fd(to, acl) == 0;
    acl_free(acl);
    if (!kept) return false;
  } else if (errno != ENOTSUP && errno != ENOSYS) {
    return false;
  }
  // All but the ACL (kept above) and what the system's list says not to copy.
  return attr_copy_fd(nullptr, from, nullptr, to, nullptr, nullptr) == 0;
}

enum class Replaced { done, changed, failed };

// Puts `text` in place of `target`, which was read as `before`. Checking
// that it still holds that and the replacement are one step: the new file is
// swapped in, and what came out is compared with what was read; a save of
// the lab's that came between is swapped back, to be merged.
Replaced replaceSettingsFile(const std::string& target, const FileRead& before, const std::string& text) {
  std::string bytes;
  if (!kvSettingsText::encode(text, before.encoding, bytes)) return Replaced::failed;
  const std::string prefix = temporaryPrefix(target);
  kvHeldTemporary temporary;
  if (!temporary.create(FXPath::directory(target.c_str()), prefix.c_str(), KV_TEMP_RANDOM, TEMPORARY_EXTENSION, 0600))
    return Replaced::failed;
  struct stat made;
  if (!kvWriteAll(temporary.fd(), bytes.data(), bytes.size()) || fstat(temporary.fd(), &made) != 0)
    return Replaced::failed;
  // Its owner and group as before: a file other accounts read (a lab's group)
  // is not replaced by one they cannot.
  if (before.state == FileState::read && (made.st_uid != before.owner || made.st_gid != before.group) &&
      fchown(temporary.fd(), before.owner, before.group) != 0)
    return Replaced::failed;
  if (fchmod(temporary.fd(), before.mode) != 0) return Replaced::failed;
  if (before.state == FileState::read) {
    // And who else may read or write it: its ACL and extended attributes.
    const int old = open(target.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    struct stat was;
    const bool same =
        old >= 0 && fstat(old, &was) == 0 && was.st_dev == before.stamp.device && was.st_ino == before.stamp.inode;
    const bool kept = same && keepAccess(old, temporary.fd());
    if (old >= 0) close(old);
    if (!same) return Replaced::changed;
    if (!kept) return Replaced::failed;
  }
  if (fsync(temporary.fd()) != 0) return Replaced::failed;
  const std::string path = temporary.path().text();
  // Ours: we know all that came before.
  const int ourWatch = writers.follow(temporary.fd(), true);

  if (before.state == FileState::absent) {
    // No file yet: made only where still none is.
    if (renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) {
      placeWatch = ourWatch;
      temporary.release();
      return Replaced::done;
    }
    if (errno == EEXIST) return Replaced::changed;
    if (errno != EINVAL && errno != ENOSYS) return Replaced::failed;
    if (link(path.c_str(), target.c_str()) != 0) return errno == EEXIST ? Replaced::changed : Replaced::failed;
    unlink(path.c_str());
    placeWatch = ourWatch;
    temporary.release();
    return Replaced::done;
  }

  // A save of the lab's since we read is mostly seen here, before our file
  // stands in place even for a moment.
  if (!stillAsRead(target, before)) return Replaced::changed;
  if (kvSettings::hooks.beforeSwap) kvSettings::hooks.beforeSwap();
  if (exchange(path, target) != 0) {
    if (errno == ENOENT) return Replaced::changed;
    if (errno != EINVAL && errno != ENOSYS) return Replaced::failed;
    // A file system without the swap: checked a moment before, and renamed.
    if (rename(path.c_str(), target.c_str()) != 0) return Replaced::failed;
    placeWatch = ourWatch;
    temporary.release();
    return Replaced::done;
  }
  if (kvSettings::hooks.afterSwap) kvSettings::hooks.afterSwap();
  if (stillAsRead(path, before)) {
    // An editor may have opened it a moment before, and save into it.
    watch(-1, path, before.text);
    unlink(path.c_str());
    placeWatch = ourWatch;
    temporary.release();
    return Replaced::done;
  }
  // Saved by the lab since we read it: theirs goes back in place. Ours, out
  // again, is watched as any file taken out of place: an editor may have
  // opened it in the moment it stood there.
  exchange(path, target);
  watch(temporary.fd(), path, text);
  struct stat out;
  if (lstat(path.c_str(), &out) == 0 && (out.st_dev != made.st_dev || out.st_ino != made.st_ino)) {
    // Saved again meanwhile, through a file renamed over ours: the newest
    // stays in place, and the one between is taken in as a save of what we
    // read.
    exchange(path, target);
    watch(-1, path, before.text);
    if (!watched.empty()) takeInWatched(watched.back(), watched.back().seen);
  }
  unlink(path.c_str());
  temporary.release();
  return Replaced::changed;
}

bool writeSettingsRounds() {
  FXRegistry& reg = oApplicationManager->reg();
  // Whatever happens below, the toolkit's exit must not write its copy over
  // the file: the changes stay in memory, measured from the baseline, for
  // the next write.
  reg.setModified(false);
  takeInLateSaves();
  const std::string path = kvSettings::file().text();
  // A few rounds: each one that finds a save of the lab's in between merges
  // that save too.
  for (int round = 0; round < 8; round++) {
    const std::string target = writeTarget(path);
    if (target.empty()) return false;
    const std::string folder = FXPath::directory(target.c_str()).text();
    makeFolders(folder);
    // A save under way is waited for without the lock, which other writers
    // wait for only a moment.
    const FileRead early = readSettled(target);
    if (early.state == FileState::unreadable || early.state == FileState::unsettled) return false;
    SettingsWriteLock lock(folder, lockPassedBy ? 0 : LOCK_LOOKS);
    lockPassedBy = lock.passedBy;
    kvRemoveDeadTemporaries(folder.c_str(), temporaryPrefix(target).c_str(), KV_TEMP_RANDOM);
    const FileRead file = readSettingsFile(target, true);
    placeWatch = file.watch;
    if (file.state == FileState::unreadable) return false;
    // Changed again since: looked at again, unless it is a whole save and
    // nothing would be lost.
    if (file.writing || file.changedWhileRead ||
        (file.text != early.text && !file.closedByWriter && looksCutShort(file.text, baseline)))
      continue;
    const Entries disk = kvSettingsText::parse(file.text);
    takeIn(baseline, disk, true);
    baselineText = file.text;
    const Entries mine = writableEntriesOf(reg);
    // Nothing of ours differs from the file: nothing to write.
    if (mine == disk) return true;
    const std::string text = kvSettingsText::rewrite(file.text, mine);
    const Replaced replaced = replaceSettingsFile(target, file, text);
    if (replaced == Replaced::failed) return false;
    if (replaced == Replaced::done) {
      committed(mine, text);
      return true;
    }
  }
  return false;
}

// A child forked from this process (another copy, in tests) shares its
// parent's descriptors: it follows the files anew, on its own.
void ownNews() {
  if (!writers.inherited()) return;
  stopFollowing();
}

// Only the file in place and those taken out of place are followed.
void followOnlyOurs() {
  std::set<int> kept = {placeWatch};
  for (const Watched& w : watched) kept.insert(w.watch);
  writers.keepOnly(kept);
}

}  // namespace

FXString kvSettings::file() {
  FXRegistry& reg = oApplicationManager->reg();
  FXString path = FXSystem::getHomeDirectory() + PATHSEPSTRING ".foxrc" PATHSEPSTRING;
  if (!reg.getVendorKey().empty()) path += reg.getVendorKey() + PATHSEPSTRING;
  return path + reg.getAppKey();
}

void kvSettings::remember() {
  forgetTheFile();
  lockPassedBy = false;
  if (!oApplicationManager) return;
  FXRegistry& reg = oApplicationManager->reg();
  // What the toolkit read of the user's file goes; entries without a name
  // among them would stop the program at any later call.
  std::vector<std::pair<FXStringDict*, std::string>> gone;
  for (FXint s = reg.first(); s < reg.size(); s = reg.next(s)) {
    FXStringDict* section = reg.data(s);
    if (!section) continue;
    for (FXint e = section->first(); e < section->size(); e = section->next(e))
      if (!reg.key(s)[0] || !section->key(e)[0] || section->mark(e)) gone.emplace_back(section, section->key(e));
  }
  // Removed once found: a removal may reorder the dictionary.
  for (const auto& g : gone) g.first->remove(g.second.c_str());
  // Ours instead; one still changing after the wait is taken as it is.
  const FileRead read = readSettled(file().text());
  if (read.state == FileState::read || read.state == FileState::unsettled) {
    const Entries disk = kvSettingsText::parse(read.text);
    for (const auto& s : disk)
      for (const auto& k : s.second) reg.writeStringEntry(s.first.c_str(), k.first.c_str(), k.second.c_str());
    baseline = disk;
    baselineText = read.text;
  }
  reg.setModified(false);
  followOnlyOurs();
}

void kvSettings::refresh() {
  if (!oApplicationManager) return;
  ownNews();
  takeInLateSaves();
  const FileRead read = readSettled(file().text());
  // A file we cannot read, or one in the middle of a save, says nothing
  // about what changed in it.
  if (read.state != FileState::unreadable && read.state != FileState::unsettled) {
    takeIn(baseline, kvSettingsText::parse(read.text), true);
    baselineText = read.text;
  }
  followOnlyOurs();
}

bool kvSettings::write() {
  if (!oApplicationManager) return false;
  ownNews();
  const bool written = writeSettingsRounds();
  followOnlyOurs();
  return written;
}

bool kvSettings::wipe() {
  if (!oApplicationManager) return false;
  FXRegistry& reg = oApplicationManager->reg();
  reg.clear();
  reg.setModified(false);
  forgetTheFile();
  const std::string path = file().text();
  for (int round = 0; round < 5; round++) {
    const std::string target = writeTarget(path);
    if (target.empty()) return false;
    const std::string folder = FXPath::directory(target.c_str()).text();
    makeFolders(folder);
    SettingsWriteLock lock(folder, LOCK_LOOKS);
    const FileRead read = readSettingsFile(target);
    if (read.state == FileState::unreadable) return false;
    if (read.state == FileState::read && read.text.empty()) return true;
    const Replaced replaced = replaceSettingsFile(target, read, std::string());
    if (replaced != Replaced::changed) return replaced == Replaced::done;
  }
  return false;
}
