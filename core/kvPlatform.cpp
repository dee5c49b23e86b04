#include "kvPlatform.h"

#include <cctype>
#include <climits>
#include <cstring>

#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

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

static const char* const kSideFiles[] = {"-journal", "-wal", "-shm"};

bool kvHasSideFiles(const FXString& file) {
  for (const char* side : kSideFiles)
    if (FXStat::exists(file + side)) return true;
  return false;
}

bool kvRemoveSideFiles(const FXString& file) {
  bool gone = true;
  for (const char* side : kSideFiles) {
    const FXString f = file + side;
    if (unlink(f.text()) != 0 && errno != ENOENT) gone = false;
  }
  return gone;
}

void kvRemoveWithSideFiles(const FXString& file) {
  unlink(file.text());
  kvRemoveSideFiles(file);
}

FXString kvTemporaryPrefix(const char* prefix) { return FXString(prefix) + FXString().format("%d-", getpid()); }

// The id of the process that wrote a file of the pattern, or 0.
static pid_t writerOf(const char* name, const char* prefix) {
  const size_t n = strlen(prefix);
  if (strncmp(name, prefix, n) != 0 || !isdigit(static_cast<unsigned char>(name[n]))) return 0;
  char* end = nullptr;
  const long pid = strtol(name + n, &end, 10);
  return *end == '-' && pid > 0 && pid <= INT_MAX ? static_cast<pid_t>(pid) : 0;
}

void kvRemoveDeadTemporaries(const FXString& folder, const char* prefix) {
  DIR* dir = opendir(folder.empty() ? "." : folder.text());
  if (!dir) return;
  const FXString base = folder.empty() || folder[folder.length() - 1] == PATHSEP ? folder : folder + PATHSEPSTRING;
  while (dirent* e = readdir(dir)) {
    const pid_t pid = writerOf(e->d_name, prefix);
    // A process that still runs may be writing it (only its absence is sure).
    if (!pid || pid == getpid() || kill(pid, 0) == 0 || errno != ESRCH) continue;
    const FXString f = base + e->d_name;
    struct stat st;
    if (lstat(f.text(), &st) == 0 && S_ISREG(st.st_mode)) unlink(f.text());
  }
  closedir(dir);
}
