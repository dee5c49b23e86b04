#include "kvPlatform.h"

#include <cctype>
#include <climits>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

int kvParseInt32(const char* s, int base) {
  if (!s) return 0;
  while (*s && std::isspace(static_cast<unsigned char>(*s))) s++;
  bool negative = false;
  if (*s == '+' || *s == '-') negative = (*s++ == '-');
  if (base == 0) {
    if (s[0] == '0' && (s[1] == 'x' || s[1] == 'X') && std::isxdigit(static_cast<unsigned char>(s[2]))) {
      base = 16;
      s += 2;
    } else if (s[0] == '0') {
      base = 8;
    } else {
      base = 10;
    }
  } else if (base == 16 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X') &&
             std::isxdigit(static_cast<unsigned char>(s[2]))) {
    s += 2;
  }
  long long value = 0;
  const long long limit = negative ? -static_cast<long long>(INT_MIN) : INT_MAX;
  bool saturated = false;
  for (;; s++) {
    int digit;
    unsigned char c = static_cast<unsigned char>(*s);
    if (c >= '0' && c <= '9') digit = c - '0';
    else if (c >= 'a' && c <= 'z') digit = c - 'a' + 10;
    else if (c >= 'A' && c <= 'Z') digit = c - 'A' + 10;
    else break;
    if (digit >= base) break;
    if (!saturated) {
      value = value * base + digit;
      if (value > limit) {
        value = limit;
        saturated = true;
      }
    }
  }
  return static_cast<int>(negative ? -value : value);
}

static unsigned int randState = 1;

void kvSrand(unsigned int seed) { randState = seed; }

int kvRand() {
  randState = randState * 214013u + 2531011u;
  return static_cast<int>((randState >> 16) & 0x7FFF);
}

bool kvSameFile(const FXString& a, const FXString& b) {
  struct stat sa, sb;
  return stat(a.text(), &sa) == 0 && stat(b.text(), &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

bool kvWriteAll(int fd, const void* data, size_t size) {
  const char* bytes = static_cast<const char*>(data);
  for (size_t done = 0; done < size;) {
    const ssize_t w = write(fd, bytes + done, size - done);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return false;
    done += static_cast<size_t>(w);
  }
  return true;
}

bool kvCopyBytes(int from, int to) {
  char buffer[65536];
  for (;;) {
    const ssize_t n = read(from, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (!kvWriteAll(to, buffer, static_cast<size_t>(n))) return false;
  }
  return fsync(to) == 0;
}

static const char* const kvSideFileNames[] = {"-journal", "-wal", "-shm"};

bool kvHasSideFiles(const FXString& file) {
  for (const char* side : kvSideFileNames)
    if (FXStat::exists(file + side)) return true;
  return false;
}

bool kvRemoveSideFiles(const FXString& file) {
  bool gone = true;
  for (const char* side : kvSideFileNames) {
    const FXString f = file + side;
    // A name longer than the system takes names no file.
    if (unlink(f.text()) != 0 && errno != ENOENT && errno != ENAMETOOLONG) gone = false;
  }
  return gone;
}

void kvRemoveWithSideFiles(const FXString& file) {
  unlink(file.text());
  kvRemoveSideFiles(file);
}

int kvDatabaseNameBytes() {
  size_t longest = 0;
  for (const char* side : kvSideFileNames) longest = std::max(longest, strlen(side));
  return 255 - static_cast<int>(longest);
}

namespace {

// The files this process holds: a clean-up here must not open and close one
// of them (closing any descriptor of a file drops the process's POSIX locks
// on it, a SQLite connection's among them).
std::mutex heldTemporariesLock;
std::vector<std::pair<dev_t, ino_t>> heldTemporaries;

bool heldHere(dev_t dev, ino_t ino) {
  std::lock_guard<std::mutex> guard(heldTemporariesLock);
  return std::find(heldTemporaries.begin(), heldTemporaries.end(), std::make_pair(dev, ino)) != heldTemporaries.end();
}

void forgetHeld(dev_t dev, ino_t ino) {
  std::lock_guard<std::mutex> guard(heldTemporariesLock);
  heldTemporaries.erase(std::remove(heldTemporaries.begin(), heldTemporaries.end(), std::make_pair(dev, ino)),
                        heldTemporaries.end());
}

bool temporaryNameDigit(char c) { return c >= '0' && c <= '9'; }
bool temporaryNameLower(char c) { return c >= 'a' && c <= 'z'; }
bool temporaryNameLetter(char c) { return temporaryNameDigit(c) || temporaryNameLower(c) || (c >= 'A' && c <= 'Z'); }

// Whether `name` is a temporary of the pattern or one of its side files; the
// length of the temporary's own name then.
bool temporaryShape(const char* name, const char* prefix, kvTemporaryPart part, size_t& mainLength) {
  const size_t n = strlen(prefix);
  if (strncmp(name, prefix, n) != 0) return false;
  const char* p = name + n;
  // The process id: digits without a leading zero, a positive int.
  const char* digits = p;
  while (temporaryNameDigit(*p)) p++;
  if (p == digits || *digits == '0' || p - digits > 10 || strtoll(digits, nullptr, 10) > INT_MAX || *p++ != '-')
    return false;
  if (part == KV_TEMP_RANDOM) {
    for (int i = 0; i < 6; i++, p++)
      if (!temporaryNameLetter(*p)) return false;
  } else {
    const char* number = p;
    while (temporaryNameDigit(*p)) p++;
    if (p == number || p - number > 9 || (*number == '0' && p - number > 1)) return false;
  }
  if (strncmp(p, ".kv", 3) != 0 || !temporaryNameLower(p[3])) return false;
  for (p += 3; temporaryNameLower(*p); p++) {
  }
  mainLength = static_cast<size_t>(p - name);
  if (!*p) return true;
  for (const char* side : kvSideFileNames)
    if (strcmp(p, side) == 0) return true;
  return false;
}

// Six letters and digits no other process is likely to draw.
FXString randomTemporaryPart() {
  static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  unsigned char bytes[6];
  if (getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) {
    static unsigned long long mix =
        static_cast<unsigned long long>(time(nullptr)) ^ (static_cast<unsigned long long>(getpid()) << 20);
    for (unsigned char& b : bytes) {
      mix = mix * 6364136223846793005ull + 1442695040888963407ull;
      b = static_cast<unsigned char>(mix >> 33);
    }
  }
  FXString part;
  for (unsigned char b : bytes) part.append(letters[b % (sizeof letters - 1)]);
  return part;
}

// With `fd` locked: whether `path` still names the file open as `fd`.
bool heldFileStillNamed(int fd, const FXString& path) {
  struct stat open, named;
  return fstat(fd, &open) == 0 && open.st_nlink > 0 && lstat(path.text(), &named) == 0 && open.st_dev == named.st_dev &&
         open.st_ino == named.st_ino;
}

}  // namespace

bool kvHeldTemporary::create(const FXString& folder, const char* prefix, kvTemporaryPart part,
                             const FXString& extension, unsigned int mode) {
  discard();
  const FXString dir = folder.empty() ? FXString(".") : folder;
  const FXString base = dir[dir.length() - 1] == PATHSEP ? dir : dir + PATHSEPSTRING;
  const FXString start = FXString(prefix) + FXString().format("%d-", static_cast<int>(getpid()));
  for (int attempt = 0; attempt < 10000; attempt++) {
    const FXString own = part == KV_TEMP_RANDOM ? randomTemporaryPart() : FXString().format("%d", attempt);
    const FXString file = start + own + "." + extension;
    size_t length = 0;
    // A name the clean-up would not know would stay for ever.
    if (!temporaryShape(file.text(), prefix, part, length) || file[static_cast<FXint>(length)] != '\0') {
      errno = EINVAL;
      return false;
    }
    const FXString path = base + file;
    // A side file left under the name would be played into the new file.
    if (kvHasSideFiles(path)) continue;
    const int fd = open(path.text(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0) {
      if (errno == EEXIST || errno == EINTR) continue;
      return false;
    }
    // A clean-up may have taken the file for dead between its making and the
    // lock, and removed it: then it is given up for another name.
    while (flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
    struct stat st;
    if (!heldFileStillNamed(fd, path) || fstat(fd, &st) != 0) {
      close(fd);
      continue;
    }
    // Held now: whatever lies beside the name is a dead writer's.
    if (!kvRemoveSideFiles(path)) {
      unlink(path.text());
      close(fd);
      continue;
    }
    {
      std::lock_guard<std::mutex> guard(heldTemporariesLock);
      heldTemporaries.emplace_back(st.st_dev, st.st_ino);
    }
    name = path;
    handle = fd;
    return true;
  }
  return false;
}

bool kvHeldTemporary::held() const {
  return handle >= 0 && flock(handle, LOCK_EX | LOCK_NB) == 0 && heldFileStillNamed(handle, name);
}

void kvHeldTemporary::release() {
  if (handle < 0) return;
  struct stat st;
  if (fstat(handle, &st) == 0) forgetHeld(st.st_dev, st.st_ino);
  close(handle);
  handle = -1;
  name = FXString::null;
}

void kvHeldTemporary::discard() {
  if (handle < 0) return;
  // Under its name still: only then is the name this one's to remove.
  if (heldFileStillNamed(handle, name)) {
    kvRemoveSideFiles(name);
    unlink(name.text());
  }
  release();
}

// With no file of the name: side files a writer left when it died between
// removing its file and them. The name is taken first, as a writer takes it,
// so that no writer starts on it meanwhile.
static bool removeOrphanSideFiles(const FXString& file) {
  if (!kvHasSideFiles(file)) return true;
  const int fd = open(file.text(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return errno == EEXIST ? kvRemoveUnheld(file) : false;
  bool gone = false;
  if (flock(fd, LOCK_EX | LOCK_NB) == 0 && heldFileStillNamed(fd, file)) {
    gone = kvRemoveSideFiles(file);
    unlink(file.text());
  }
  close(fd);
  return gone;
}

bool kvRemoveUnheld(const FXString& file) {
  struct stat named;
  if (lstat(file.text(), &named) != 0) return errno == ENOENT && removeOrphanSideFiles(file);
  if (!S_ISREG(named.st_mode) || heldHere(named.st_dev, named.st_ino)) return false;
  const int fd = open(file.text(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  bool gone = false;
  // Locked now by this process, and still the file of that name: no one
  // writes it, and no one can start to.
  if (flock(fd, LOCK_EX | LOCK_NB) == 0 && heldFileStillNamed(fd, file)) {
    gone = kvRemoveSideFiles(file);
    if (unlink(file.text()) != 0) gone = false;
  }
  close(fd);
  return gone;
}

void kvRemoveDeadTemporaries(const FXString& folder, const char* prefix, kvTemporaryPart part) {
  DIR* dir = opendir(folder.empty() ? "." : folder.text());
  if (!dir) return;
  const FXString base = folder.empty() || folder[folder.length() - 1] == PATHSEP ? folder : folder + PATHSEPSTRING;
  // Each file once, whether met by its own name or a side file's.
  std::set<std::string> files;
  while (dirent* e = readdir(dir)) {
    size_t length = 0;
    if (temporaryShape(e->d_name, prefix, part, length)) files.insert(std::string(e->d_name, length));
  }
  closedir(dir);
  for (const std::string& f : files) kvRemoveUnheld(base + f.c_str());
}
