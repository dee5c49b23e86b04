// The settings file, shared with a lab that edits it by hand while the
// program runs and with other copies of the program. What each part guards
// against:
// - One reader (kvSettingsText): any text the lab saved is read, as UTF-8,
//   8-bit or UTF-16 text; the toolkit's own reading is replaced by ours at
//   start-up, so none of its limits (cut long lines, a first section lost
//   behind a byte-order mark) reach the program.
// - Each write leaves a mark of its own in the file ("[written]", "mark=").
//   A save carrying a mark was made from the text under that mark: a save
//   made before our write is told from one made after it, and another
//   copy's write (its own mark) from an editor's stale save.
// - One rule for a save of the lab's (takeIn), whichever way it reaches us:
//   in the file, in a file our write took out of place, at start-up. What
//   it changed against the text it was made from is the lab's change, and
//   stands; what it holds as that text held it is not (ours written since,
//   or another copy's, is written again). The program's changes not written
//   yet stay. Of the texts under earlier marks only what differs from the
//   next is kept. A save whose mark names no write we saw is measured from
//   the file as last read less the keys our writes put there.
// - A write rewrites only the lines of the program's changes, through a
//   temporary beside the file that takes its place in one step (so the file
//   is never half written), with the file's mode, owner, group, ACL and
//   extended attributes. What the step took out is checked to be the file
//   that was read; a save of the lab's that came between goes back in place,
//   to be merged. A file of several names (hard links) is written in place
//   instead, so that its names stay one file; there the room the text needs
//   is had first, a shorter text cuts the file only once it is on disk, and
//   the old bytes go back where the write or its sync fails anyway: a full
//   disk or quota leaves the file as it was, never cut short.
// - The kernel tells (inotify) when a file we read is changed and when its
//   writer closes it: one changed and not closed since is a save under way
//   (an editor saving in place empties the file before it writes). It is
//   waited for, for a while, and never taken as the lab's save nor replaced.
// - Where no such news comes (a file first seen, such as one just renamed
//   into place, a writer on another machine sharing the folder, no inotify
//   to be had), a read that would lose keys or lines of the lab's is looked
//   at again until it holds still; one that also lost the mark of the file
//   as we last saw it (no mark, or an older one), and holds no key or is cut
//   short in the middle of a line, is a save under way, waited for until it
//   changes and never taken nor replaced meanwhile.
// - Files our writes took out of place stay open while anyone else has them
//   open for writing (a read lease tells): an editor that opened the file
//   before may save into one of them, and its save is taken in once its
//   writer closes it (or, with no news of it, once it loses no keys or holds
//   still), with the comment lines it added or dropped. Those no one can
//   write any more are let go.
// - A lock on the settings folder makes copies of the program take turns:
//   two copies never swap at once, where one could take out and put back
//   the other's file. A holder that keeps it more than a moment (a copy
//   stopped in a debugger, another account) is passed by: the check of what
//   the swap took out keeps every save without it.
// Windows that stay open: where no lease can be had (a file of another
// owner, a file system without leases) only the 128 files last taken out
// are watched; a copy killed in the instant between taking out a lab's save
// and putting it back (the save is left under the copy's temporary name,
// which the next write removes), or in the middle of writing a file of
// several names in place; a write in place failing where not even the old
// bytes can go back (a disk failing); a save under a mark none of whose
// writes this copy saw (made from the file as it stood before this copy's
// first read of it, with a write since, or after more than seven writes of
// others since this copy's last read) is measured from the file as last
// read: it undoes what others wrote since it was made, though it removes no
// key this copy wrote; a copy of the file put back (a backup) is a save made
// from the file it was copied from, undone where this copy wrote or read a
// change since; and, while the lock is passed by, two copies swapping in the
// same instant.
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
#include <sys/random.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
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
// Files taken out of place watched at once where the system cannot tell
// whether anyone still has them open for writing (no lease to be had); more
// would only be a flood of writes, and the oldest go.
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
    if (kvSettings::hooks.withoutNews) return false;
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
  nlink_t names = 1;  // hard links to it
  Stamp stamp;
  // What its writers told, where the file was followed as it was read.
  int watch = -1;
  bool writing = false;           // a save under way in it
  bool changedWhileRead = false;  // it changed as we read it
  bool closedByWriter = false;    // it changed since our last read, and its writer closed it
};

// Each write of the program leaves in the file a mark of its own (a key of
// a section of its own, which editors keep as any other line): a save
// carrying a mark was made from the text that write left, and only what it
// changed against that text is the lab's change.
const char* const MARK_SECTION = "written";
const char* const MARK_KEY = "mark";

// What the file held when we last read or wrote it: its entries (the mark
// aside), its mark ("" for none) and its text.
Entries baseline;
std::string baselineMark;
std::string baselineText;
// What it held under each earlier mark we saw, oldest first: the values
// that differ from what it held next (none: the key was not there). Only
// what differs is kept, however many writes came since.
struct Earlier {
  std::string mark;
  std::map<Key, std::optional<std::string>> differs;
};
std::vector<Earlier> earlier;
// Keys the program's writes put in the file. A save whose mark names no
// write we saw (more writes of others came between two of our reads than a
// mark carries) may have been made from a text older than them: one of them
// it lacks is not removed by it.
std::set<Key> ownKeys;
// The watch of the file in place as we last read or wrote it.
int placeWatch = -1;
// Saves of the lab's that reached us outside the file (in a file our write
// took out of place) and are not in it yet: a value, or none for a removal;
// and the comment lines they added or dropped.
std::map<Key, std::optional<std::string>> owed;
kvSettingsText::NoteChanges owedNotes;
// Files our writes took out of place that someone may still write, with
// what a save into them is measured from: the text under their mark, or the
// last save of them taken in.
struct Watched {
  int fd;
  int watch;
  std::string mark;
  std::optional<Entries> taken;
  std::vector<std::string> notes;  // the lab's comment lines in it
  size_t seen;                     // a hash of its bytes when last looked at
  Stamp stamp;
  long long changedMs;  // steady clock of the last change seen
  bool pending;         // changed since, and not taken in yet
};
std::vector<Watched> watched;
// The last write passed by a lock held long: the next do not wait for it.
bool lockPassedBy = false;
// The disk failed a step of a write since start-up. Told at quit whatever
// the file holds since: a write in place that failed may have left our
// values over part of the lab's lines, and a later read finds them there.
bool stepFailed = false;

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

// Calls `differing(key, inA, inB)` for each key whose value differs between
// `a` and `b` (null where one holds none), walking both in step: a large
// file costs no copy of its keys.
template <class F>
void eachDifference(const Entries& a, const Entries& b, F differing) {
  static const std::map<std::string, std::string> none;
  auto sa = a.begin(), sb = b.begin();
  while (sa != a.end() || sb != b.end()) {
    const bool inA = sa != a.end() && (sb == b.end() || sa->first <= sb->first);
    const bool inB = sb != b.end() && (sa == a.end() || sb->first <= sa->first);
    const std::string& section = inA ? sa->first : sb->first;
    const auto& ka = inA ? sa->second : none;
    const auto& kb = inB ? sb->second : none;
    auto ia = ka.begin(), ib = kb.begin();
    while (ia != ka.end() || ib != kb.end()) {
      const bool keyA = ia != ka.end() && (ib == kb.end() || ia->first <= ib->first);
      const bool keyB = ib != kb.end() && (ia == ka.end() || ib->first <= ia->first);
      const std::string* va = keyA ? &ia->second : nullptr;
      const std::string* vb = keyB ? &ib->second : nullptr;
      if (!(va && vb && *va == *vb)) differing(Key(section, keyA ? ia->first : ib->first), va, vb);
      if (keyA) ++ia;
      if (keyB) ++ib;
    }
    if (inA) ++sa;
    if (inB) ++sb;
  }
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

// The entries of a text, and the mark of the write it was made from ("" for
// none), which is no setting.
Entries entriesOf(const std::string& text, std::string& mark) {
  Entries entries = kvSettingsText::parse(text);
  mark.clear();
  const auto s = entries.find(MARK_SECTION);
  if (s != entries.end() && s->second.count(MARK_KEY)) {
    mark = s->second[MARK_KEY];
    s->second.erase(MARK_KEY);
    if (s->second.empty()) entries.erase(s);
  }
  return entries;
}

void put(Entries& entries, const Key& key, const std::optional<std::string>& value) {
  if (value) {
    entries[key.first][key.second] = *value;
    return;
  }
  const auto s = entries.find(key.first);
  if (s == entries.end()) return;
  s->second.erase(key.second);
  if (s->second.empty()) entries.erase(s);
}

std::optional<std::string> valueOf(const Entries& entries, const Key& key) {
  const std::string* value = find(entries, key);
  return value ? std::optional<std::string>(*value) : std::nullopt;
}

// Codes of earlier writes a mark carries.
const size_t MARK_CODES = 8;

// The codes a mark holds: its write's own, then those of the writes before
// it, newest first ("" alone for a text without a mark); more than a mark
// carries are passed over. Another copy's write we never read is known by
// one before it we did.
std::vector<std::string> codesOf(const std::string& mark) {
  std::vector<std::string> codes;
  for (size_t at = 0; at < mark.size() && codes.size() < MARK_CODES;) {
    const size_t end = std::min(mark.find(' ', at), mark.size());
    if (end > at) codes.push_back(mark.substr(at, end - at));
    at = end + 1;
  }
  if (codes.empty()) codes.emplace_back();
  return codes;
}
std::string codeOf(const std::string& mark) { return codesOf(mark).front(); }

// What the file held under `mark`, as we last saw it so: under the newest of
// its codes we saw. None for a mark of which we saw no write.
std::optional<Entries> heldUnder(const std::string& mark) {
  const std::vector<std::string> codes = codesOf(mark);
  // The newest of its codes we saw: the one standing first in it.
  size_t best = codes.size(), steps = 0;
  const auto rank = [&](const std::string& code) {
    return static_cast<size_t>(std::find(codes.begin(), codes.end(), code) - codes.begin());
  };
  if (rank(codeOf(baselineMark)) < best) best = rank(codeOf(baselineMark));
  for (size_t i = earlier.size(); i-- > 0;)
    if (rank(earlier[i].mark) < best) {
      best = rank(earlier[i].mark);
      steps = earlier.size() - i;
    }
  if (best == codes.size()) return std::nullopt;
  Entries state = baseline;
  for (size_t i = earlier.size(); i-- > earlier.size() - steps;)
    for (const auto& d : earlier[i].differs) put(state, d.first, d.second);
  return state;
}

// The text a save carrying `mark` was made from: the file as it was under
// that mark, or, for a mark of which we saw no write, as we last saw it less
// the keys of our writes (another copy's values are its choice).
Entries madeFrom(const std::string& mark) {
  std::optional<Entries> held = heldUnder(mark);
  if (held) return *held;
  Entries base = baseline;
  for (const Key& key : ownKeys) put(base, key, std::nullopt);
  return base;
}

// The file holds `entries` under `mark` now, as `text`.
void settle(const Entries& entries, const std::string& mark, const std::string& text) {
  std::map<Key, std::optional<std::string>> differs;
  // The same mark again (a save of the lab's over that write): what was
  // kept of the mark before is measured from the new text.
  const bool again = codeOf(mark) == codeOf(baselineMark) && !earlier.empty();
  if (again) {
    const std::map<Key, std::optional<std::string>>& kept = earlier.back().differs;
    eachDifference(baseline, entries, [&](const Key& key, const std::string* was, const std::string*) {
      if (!kept.count(key)) differs[key] = was ? std::optional<std::string>(*was) : std::nullopt;
    });
    for (const auto& k : kept)
      if (k.second != valueOf(entries, k.first)) differs[k.first] = k.second;
    earlier.back().differs = std::move(differs);
  } else if (codeOf(mark) != codeOf(baselineMark)) {
    eachDifference(baseline, entries, [&](const Key& key, const std::string* was, const std::string*) {
      differs[key] = was ? std::optional<std::string>(*was) : std::nullopt;
    });
    earlier.push_back({codeOf(baselineMark), std::move(differs)});
  }
  baseline = entries;
  baselineMark = mark;
  baselineText = text;
}

// The one rule for a save of the lab's: `after`, made from a text that held
// `before`. What it changed against that text is the lab's change, and
// stands; what it holds as that text held it was not the lab's to change
// (a save made before a later write). The program's changes not written yet
// stay. `inTheFile`: the save stands in the file; otherwise it is owed to
// the file.
void takeIn(const Entries& before, const Entries& after, bool inTheFile) {
  FXRegistry& reg = oApplicationManager->reg();
  const bool modified = reg.isModified();
  const Entries mine = entriesOf(reg);
  eachDifference(before, after, [&](const Key& key, const std::string*, const std::string* now) {
    if (inTheFile) owed.erase(key);
    // The program's change not written yet stays.
    if (!same(find(mine, key), expected(key))) return;
    if (now)
      reg.writeStringEntry(key.first.c_str(), key.second.c_str(), now->c_str());
    else
      removeEntry(reg, key);
    if (!inTheFile) owed[key] = now ? std::optional<std::string>(*now) : std::nullopt;
  });
  // What was taken in is no change of the program's.
  reg.setModified(modified);
}

// A save in the file, as `text`, taken in.
void takeInTheFile(const std::string& text) {
  if (text == baselineText && !baselineText.empty()) return;
  std::string mark;
  const Entries entries = entriesOf(text, mark);
  takeIn(madeFrom(mark), entries, true);
  settle(entries, mark, text);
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
    file.names = st.st_nlink;
    file.stamp = stampOf(st);
  }
  return file;
}

// Whether taking in `text` as a save made from a text holding `base` would
// lose what that text held: keys gone, a last line cut short, or lines of
// the lab's (comments, notes) of `baseText` gone. An editor saving in place
// shows that between emptying the file and writing it.
bool losesLines(const std::string& text, const Entries& base, const std::string& baseText) {
  if (!text.empty() && text.back() != '\n' && text.back() != '\r') return true;
  std::string mark;
  const Entries entries = entriesOf(text, mark);
  for (const auto& s : base)
    for (const auto& k : s.second)
      if (!find(entries, {s.first, k.first})) return true;
  if (baseText.empty()) return false;
  std::map<std::string, int> notes;
  for (const std::string& note : kvSettingsText::notes(text)) notes[note]++;
  for (const std::string& note : kvSettingsText::notes(baseText))
    if (--notes[note] < 0) return true;
  return false;
}

// The same for the file in place, measured from the text its mark names
// (whose notes we know where it is the file as we last saw it).
bool looksCutShort(const std::string& text) {
  std::string mark;
  entriesOf(text, mark);
  const std::optional<Entries> held = heldUnder(mark);
  if (!held || codeOf(mark) == codeOf(baselineMark)) return losesLines(text, baseline, baselineText);
  return losesLines(text, *held, std::string());
}

// Where no word of its writer came, a save under way shows so: without the
// mark of the file as we last saw it (none where it had one, or an older one
// of ours: an editor writing anew what it read), the file emptied, or cut
// short in the middle of a line with keys of the text it was made from
// gone. A key removed by hand shows neither, nor a last line saved without
// its line end. `closed`: a writer closed it since we last read it (which
// may be another than the one still saving: a copy letting go of the file
// it put in place): then only the file emptied shows it.
bool looksUnderWay(const std::string& text, bool closed) {
  if (baselineMark.empty()) return false;
  std::string mark;
  const Entries entries = entriesOf(text, mark);
  if (codeOf(mark) == codeOf(baselineMark) || (!mark.empty() && !heldUnder(mark))) return false;
  if (entries.empty()) return true;
  if (closed) return false;
  const bool unfinished = !text.empty() && text.back() != '\n' && text.back() != '\r';
  return unfinished && losesLines(text + "\n", madeFrom(mark), std::string());
}

// A file that looked like a save under way through a whole wait: not waited
// for again until it changes.
Stamp waitedInVainOn;

// Reads the file in place, as a save of the lab's may be taken in: a save
// under way is waited for until its writer closes the file; a change that
// would lose keys or lines of the lab's and of which no news came is read
// again until it holds still (on the steady clock: the file's times may come
// from a clock set apart), or, where it looks like a save under way, until
// it changes. A file gone that held keys is looked for again a moment later (an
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
    const bool underWay = !gone && file.state == FileState::read && file.text != baselineText &&
                          looksUnderWay(file.text, file.closedByWriter);
    if (!gone && !underWay &&
        (file.state != FileState::read || file.text == baselineText || file.closedByWriter ||
         !looksCutShort(file.text)))
      return file;
    if (!underWay && now - stillSince >= SETTLE_MS) return file;
    if (now - start >= SAVE_WAIT_MS || (underWay && file.stamp == waitedInVainOn)) {
      if (underWay) waitedInVainOn = file.stamp;
      file.state = FileState::unsettled;
      return file;
    }
    if (underWay && !toldOfSave && kvSettings::hooks.saveUnderWay) kvSettings::hooks.saveUnderWay();
    toldOfSave = toldOfSave || underWay;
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
  baselineMark.clear();
  baselineText.clear();
  earlier.clear();
  ownKeys.clear();
  owed.clear();
  owedNotes = kvSettingsText::NoteChanges();
  waitedInVainOn = Stamp();
  stepFailed = false;
  stopFollowing();
}

size_t hashOf(const std::string& bytes) { return std::hash<std::string>()(bytes); }

// Whether anyone but us may still write the file open read-only as `fd`: a
// read lease is given only on a file no one has open for writing. Where none
// can be had (a file of another owner, a file system without leases), as if
// someone had.
bool writersMayRemain(int fd) {
  if (fcntl(fd, F_SETLEASE, F_RDLCK) != 0) return true;
  fcntl(fd, F_SETLEASE, F_UNLCK);
  return false;
}

// Watches the file named `path` (or open as `fd`), taken out of place while
// it held a text made under `mark`, or holding `taken`: unless `always`,
// only where someone else may still write it. `bytes`: what it holds now.
// Null where it is not watched.
Watched* watch(int fd, const std::string& path, const std::string& mark, std::optional<Entries> taken,
               std::string& bytes, bool always = false) {
  Watched w;
  // Read-only, on its own: a lease tells whether anyone else may still
  // write it.
  const std::string name = fd >= 0 ? "/proc/self/fd/" + std::to_string(fd) : path;
  w.fd = open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  struct stat st;
  if (w.fd < 0) return nullptr;
  if (!always && !writersMayRemain(w.fd)) {
    close(w.fd);
    return nullptr;
  }
  writers.drain();
  w.watch = writers.follow(w.fd);
  if (fstat(w.fd, &st) != 0 || !readWhole(w.fd, bytes)) {
    close(w.fd);
    return nullptr;
  }
  if (Writers::File* news = writers.find(w.watch)) news->newsAtRead = news->news;
  std::string text;
  Encoding encoding;
  if (kvSettingsText::decode(bytes, text, encoding)) w.notes = kvSettingsText::notes(text);
  w.mark = mark;
  w.taken = std::move(taken);
  w.seen = hashOf(bytes);
  w.stamp = stampOf(st);
  w.changedMs = steadyMs();
  w.pending = false;
  watched.push_back(std::move(w));
  // Where no lease tells, the oldest go past a number.
  while (watched.size() > WATCHED_MAX) {
    close(watched.front().fd);
    watched.erase(watched.begin());
  }
  return &watched.back();
}

// A save into a file taken out of place, measured from the text it was
// taken out with (or the last save of it taken in).
void takeInWatched(Watched& w, const std::string& bytes) {
  std::string text, mark;
  Encoding encoding;
  if (!kvSettingsText::decode(bytes, text, encoding)) return;
  Entries saved = entriesOf(text, mark);
  const Entries base = w.taken ? *w.taken : madeFrom(w.mark);
  if (saved != base) {
    takeIn(base, saved, false);
    w.taken = std::move(saved);
  }
  // Its comment lines too, owed to the file.
  const kvSettingsText::NoteChanges notes = kvSettingsText::noteChanges(w.notes, text);
  owedNotes.added.insert(owedNotes.added.end(), notes.added.begin(), notes.added.end());
  owedNotes.dropped.insert(owedNotes.dropped.end(), notes.dropped.begin(), notes.dropped.end());
  w.notes = kvSettingsText::notes(text);
}

// Saves into files our writes took out of place: each is taken in once its
// writer has closed it, or, with no news of its writer, once it no longer
// looks cut short or holds still. A file is watched as long as anyone has
// it open for writing (an editor that opened it before our write may save
// into it at any time); one no one can write any more is looked at a last
// time and let go, with the disk it held.
void takeInLateSaves() {
  writers.drain();
  const long long now = steadyMs();
  for (auto it = watched.begin(); it != watched.end();) {
    Watched& w = *it;
    const bool last = !writersMayRemain(w.fd);
    Writers::File* news = writers.find(w.watch);
    // A save under way in it is taken in once it is done.
    if (news && news->writing && !last) {
      ++it;
      continue;
    }
    const bool closed = news && news->news != news->newsAtRead;
    struct stat st;
    std::string bytes;
    const bool readable = fstat(w.fd, &st) == 0;
    if (readable && !closed && !w.pending && stampOf(st) == w.stamp) {
      if (last) {
        close(w.fd);
        it = watched.erase(it);
      } else {
        ++it;
      }
      continue;
    }
    const unsigned long newsBefore = news ? news->news : 0;
    if (!readable || !readWhole(w.fd, bytes)) {
      close(w.fd);
      it = watched.erase(it);
      continue;
    }
    writers.drain();
    if (!last && (news = writers.find(w.watch)) && (news->writing || news->news != newsBefore)) {
      // Written as we read: looked at next time.
      ++it;
      continue;
    }
    if (news) news->newsAtRead = news->news;
    // Its text changed (not only its times, as our removal of its name
    // changes them).
    if (hashOf(bytes) != w.seen) {
      w.seen = hashOf(bytes);
      w.changedMs = now;
      w.pending = true;
    }
    w.stamp = stampOf(st);
    std::string text;
    Encoding encoding;
    if (w.pending && (last || closed || now - w.changedMs >= SETTLE_MS ||
                      (kvSettingsText::decode(bytes, text, encoding) &&
                       !losesLines(text, w.taken ? *w.taken : madeFrom(w.mark), std::string())))) {
      takeInWatched(w, bytes);
      w.pending = false;
    }
    if (last) {
      close(w.fd);
      it = watched.erase(it);
      continue;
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

// A step of a write on the disk, remembered where it failed.
bool stepDone(bool done) {
  if (!done) stepFailed = true;
  return done;
}

// Writes, syncs and cuts of the settings file and its temporary, where a
// test may have the disk refuse them.
bool writeOut(int fd, const char* data, size_t size) {
  if (kvSettings::hooks.diskTakes) {
    const size_t taken = kvSettings::hooks.diskTakes(size);
    if (taken < size) {
      kvWriteAll(fd, data, taken);
      errno = ENOSPC;
      return stepDone(false);
    }
  }
  return stepDone(kvWriteAll(fd, data, size));
}

bool syncOut(int fd) {
  if (kvSettings::hooks.syncFails && kvSettings::hooks.syncFails()) {
    errno = EIO;
    return stepDone(false);
  }
  return stepDone(fsync(fd) == 0);
}

bool cutTo(int fd, size_t size) {
  if (kvSettings::hooks.cutFails && kvSettings::hooks.cutFails()) {
    errno = EIO;
    return stepDone(false);
  }
  return stepDone(ftruncate(fd, static_cast<off_t>(size)) == 0);
}

// After a write over the file open as `fd` failed: the old text `was` back
// over what it changed, the bytes the write reached and, where the file was
// cut already, all past the cut. Only with all of that back is the file cut
// to the old length: a put-back that fails too leaves it no shorter than it
// stands, never filled out with zeros.
void putBack(int fd, const std::string& was) {
  const off_t reached = lseek(fd, 0, SEEK_CUR);
  struct stat st;
  size_t end = was.size();
  if (reached >= 0 && fstat(fd, &st) == 0 && static_cast<size_t>(st.st_size) >= was.size())
    end = std::min(was.size(), static_cast<size_t>(reached));
  if (lseek(fd, 0, SEEK_SET) == 0 && writeOut(fd, was.data(), end) && cutTo(fd, was.size())) syncOut(fd);
}

// Writes `bytes` over the file open as `fd`, standing at its start, which
// holds `was`. A write that fails must leave the file as it was: cut short,
// it would lose the lab's lines below the cut, and the program would read its
// own cut text as the lab's save. So the space is had first (a full disk or
// quota fails here, before a byte changed), and a shorter text cuts the file
// only once it is on disk. Where the write or a sync fails anyway (a file
// system that cannot reserve, a quota a network home tells only at the sync,
// a failing disk), the old text goes back over what changed: before the
// cut, into blocks the file still has.
bool overwrite(int fd, const std::string& was, const std::string& bytes) {
  if (!bytes.empty()) {
    int reserved;
    while ((reserved = fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(bytes.size()))) != 0 &&
           errno == EINTR) {
    }
    if (reserved != 0 && errno != EOPNOTSUPP && errno != ENOSYS) return stepDone(false);
  }
  if (writeOut(fd, bytes.data(), bytes.size()) && syncOut(fd) &&
      (bytes.size() >= was.size() || (cutTo(fd, bytes.size()) && syncOut(fd))))
    return true;
  putBack(fd, was);
  return false;
}

// A file with more than one name (a hard link) is written where it stands:
// a new file in its place would leave its other names with the old text.
// Checked first to be the file that was read, holding what it held then.
Replaced writeInPlace(const std::string& target, const FileRead& before, const std::string& bytes) {
  const int fd = open(target.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return Replaced::failed;
  Replaced result = Replaced::failed;
  struct stat st;
  std::string was, text;
  Encoding encoding;
  // Read with pread: it still stands at its start.
  if (fstat(fd, &st) == 0 && readWhole(fd, was)) {
    if (st.st_dev != before.stamp.device || st.st_ino != before.stamp.inode ||
        !kvSettingsText::decode(was, text, encoding) || text != before.text)
      result = Replaced::changed;
    else if (overwrite(fd, was, bytes))
      result = Replaced::done;
  }
  close(fd);
  return result;
}

// Puts `text` in place of `target`, which was read as `before`. Checking
// that it still holds that and the replacement are one step: the new file is
// swapped in, and what came out is compared with what was read; a save of
// the lab's that came between is swapped back, to be merged.
Replaced replaceSettingsFile(const std::string& target, const FileRead& before, const std::string& text) {
  std::string bytes;
  if (!kvSettingsText::encode(text, before.encoding, bytes)) return Replaced::failed;
  if (before.state == FileState::read && before.names > 1) return writeInPlace(target, before, bytes);
  const std::string prefix = temporaryPrefix(target);
  kvHeldTemporary temporary;
  if (!temporary.create(FXPath::directory(target.c_str()), prefix.c_str(), KV_TEMP_RANDOM, TEMPORARY_EXTENSION, 0600))
    return Replaced::failed;
  struct stat made;
  if (!writeOut(temporary.fd(), bytes.data(), bytes.size()) || fstat(temporary.fd(), &made) != 0)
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
  if (!syncOut(temporary.fd())) return Replaced::failed;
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
    // An editor may have opened it a moment before, and save into it. It
    // holds what we took in last, under the baseline's mark.
    std::string bytes;
    watch(-1, path, baselineMark, std::nullopt, bytes);
    unlink(path.c_str());
    placeWatch = ourWatch;
    temporary.release();
    return Replaced::done;
  }
  // Saved by the lab since we read it: theirs goes back in place. Ours, out
  // again, is watched as any file taken out of place: an editor may have
  // opened it in the moment it stood there.
  exchange(path, target);
  std::string mark, bytesNow;
  watch(temporary.fd(), path, std::string(), entriesOf(text, mark), bytesNow);
  struct stat out;
  if (lstat(path.c_str(), &out) == 0 && (out.st_dev != made.st_dev || out.st_ino != made.st_ino)) {
    // Saved again meanwhile, through a file renamed over ours: the newest
    // stays in place, and the one between is taken in as a save of what we
    // read.
    exchange(path, target);
    entriesOf(before.text, mark);
    if (Watched* between = watch(-1, path, mark, std::nullopt, bytesNow, true)) takeInWatched(*between, bytesNow);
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
  // This write's code: the same through its rounds, each copy's and each
  // write's its own.
  unsigned char random[6] = {};
  if (getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) return false;
  std::string code;
  for (unsigned char c : random) code += "0123456789abcdef"[c >> 4], code += "0123456789abcdef"[c & 15];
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
        (file.text != early.text &&
         ((!file.closedByWriter && looksCutShort(file.text)) || looksUnderWay(file.text, file.closedByWriter))))
      continue;
    takeInTheFile(file.text);
    const Entries mine = writableEntriesOf(reg);
    // Nothing of ours differs from the file: nothing to write.
    if (mine == baseline && owedNotes.empty()) return true;
    // Its mark: its code, then those of the writes the file had.
    std::string mark = code;
    const std::vector<std::string> before = codesOf(baselineMark);
    for (size_t i = 0; i < before.size() && i + 1 < MARK_CODES && !before[i].empty(); i++) mark += " " + before[i];
    Entries marked = mine;
    marked[MARK_SECTION][MARK_KEY] = mark;
    const std::string text = kvSettingsText::withNoteChanges(kvSettingsText::rewrite(file.text, marked), owedNotes);
    const Replaced replaced = replaceSettingsFile(target, file, text);
    if (replaced == Replaced::failed) return false;
    if (replaced == Replaced::done) {
      // The file holds what we wrote, and nothing is owed to it any more.
      eachDifference(baseline, mine, [](const Key& key, const std::string*, const std::string* value) {
        if (value) ownKeys.insert(key);
      });
      settle(mine, mark, text);
      owed.clear();
      owedNotes = kvSettingsText::NoteChanges();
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

FXString kvSettings::missing() {
  std::string at = file().text();
  // Along the links, to the first name that is not there.
  for (int hops = 0; hops < 40; hops++) {
    struct stat st;
    if (lstat(at.c_str(), &st) != 0) {
      if (hops == 0) return FXString();
      break;
    }
    if (!S_ISLNK(st.st_mode)) return FXString();
    std::vector<char> target(PATH_MAX + 1);
    const ssize_t n = readlink(at.c_str(), target.data(), PATH_MAX);
    if (n <= 0) return FXString();
    const std::string to(target.data(), static_cast<size_t>(n));
    at = to[0] == '/' ? to : std::string(FXPath::directory(at.c_str()).text()) + "/" + to;
  }
  // The first part of that path that is missing.
  for (size_t slash = at.find('/', 1);; slash = at.find('/', slash + 1)) {
    const std::string part = at.substr(0, slash);
    struct stat st;
    if (lstat(part.c_str(), &st) != 0) return FXPath::simplify(part.c_str());
    if (slash == std::string::npos) return FXString();
  }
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
    const Entries disk = entriesOf(read.text, baselineMark);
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
  if (read.state != FileState::unreadable && read.state != FileState::unsettled) takeInTheFile(read.text);
  followOnlyOurs();
}

bool kvSettings::write() {
  if (!oApplicationManager) return false;
  ownNews();
  const bool written = writeSettingsRounds();
  followOnlyOurs();
  return written;
}

bool kvSettings::diskFailed() { return stepFailed; }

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
