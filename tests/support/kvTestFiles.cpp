#include "kvTestFiles.h"

#include <fx.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core.h"
#include "kvSettings.h"

// Whether this process is a death test's child: this program run again by
// the test, in the home its parent made.
static bool kvRunByDeathTest() {
  const char* maker = getenv("KV_HOME_MAKER");
  return maker && std::atol(maker) == static_cast<long>(getppid());
}

// A death test's child ends in exit(), past the destructors of the folders
// its test made on the way: they go when it ends.
static std::vector<std::string>& kvChildFolders() {
  static std::vector<std::string> folders;
  return folders;
}
static void kvRemoveChildFolders() {
  for (const std::string& folder : kvChildFolders()) FXFile::removeFiles(folder.c_str(), true);
}

kvTempDir::kvTempDir() : owner(getpid()) {
  char tmpl[] = "/tmp/kvtest.XXXXXX";
  char* made = mkdtemp(tmpl);
  dir = made ? made : "/tmp";
  if (made && kvRunByDeathTest()) {
    if (kvChildFolders().empty()) std::atexit(kvRemoveChildFolders);
    kvChildFolders().push_back(dir);
  }
}

kvTempDir::~kvTempDir() {
  if (owner == getpid() && dir.rfind("/tmp/kvtest.", 0) == 0) FXFile::removeFiles(dir.c_str(), true);
}

std::string kvPicturePath(const std::string& name) {
  if (!name.empty() && name[0] == '/') return name;
  // Without a chosen folder, a temporary one, named in the environment too:
  // a death test's child (this program run again) puts its pictures there,
  // where its parent looks for them.
  static kvTempDir pictures;
  const char* chosen = getenv("KV_SCREENSHOTS");
  if (!chosen || !*chosen) setenv("KV_SCREENSHOTS", pictures.path().c_str(), 1);
  const std::string base = getenv("KV_SCREENSHOTS");
  const std::string path = base + "/" + name;
  for (size_t at = 1; (at = path.find('/', at)) != std::string::npos; at++)
    mkdir(path.substr(0, at).c_str(), 0755);
  return path;
}

std::string kvFreshHome() {
  // A test of the program's exit runs this program again as its child, which
  // makes its homes anew: it keeps the one its parent made instead, where the
  // parent looks for what the child wrote, and leaves it to the parent.
  const char* current = getenv("HOME");
  if (current && kvRunByDeathTest()) {
    kvSettings::remember();
    return current;
  }
  // Removed with its settings when the program ends.
  static std::unique_ptr<kvTempDir> home;
  home.reset(new kvTempDir());
  setenv("HOME", home->path().c_str(), 1);
  setenv("KV_HOME_MAKER", std::to_string(getpid()).c_str(), 1);
  // No file yet: everything the program holds is its own to write there.
  kvSettings::remember();
  return home->path();
}

std::string kvSettingsFile() {
  const char* home = getenv("HOME");
  return std::string(home ? home : "") + "/.foxrc/" + VENDOR_NAME + "/" + APP_NAME;
}

void kvWriteFile(const std::string& path, const std::string& content) {
  FXString folder = FXPath::directory(path.c_str());
  for (FXint i = 1; i <= folder.length(); i++)
    if (i == folder.length() || folder[i] == PATHSEP) FXDir::create(folder.left(i));
  std::ofstream out(path, std::ios::binary);
  out << content;
}

std::string kvReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::string kvSourceDir() {
  const char* dir = getenv("KV_SOURCE_DIR");
  return dir ? dir : ".";
}

static pid_t startChild(long long maxFileBytes, const std::function<int()>& work) {
  const pid_t child = fork();
  if (child == 0) {
    if (maxFileBytes > 0) {
      // As the program meets the limit: a write past it fails.
      signal(SIGXFSZ, SIG_DFL);
      setUpProcess();
      struct rlimit limit = {static_cast<rlim_t>(maxFileBytes), static_cast<rlim_t>(maxFileBytes)};
      setrlimit(RLIMIT_FSIZE, &limit);
    }
    _exit(work());
  }
  return child;
}

bool kvKilledChildProcess(long long afterMicroseconds, const std::function<int()>& work) {
  const pid_t child = startChild(0, work);
  if (child < 0) return false;
  if (afterMicroseconds > 0) usleep(static_cast<useconds_t>(afterMicroseconds));
  kill(child, SIGKILL);
  // Waited for, so that its process id is free again when the test looks.
  int status = 0;
  if (waitpid(child, &status, 0) != child) return false;
  return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

int kvInChildProcess(long long maxFileBytes, const std::function<int()>& work) {
  const pid_t child = startChild(maxFileBytes, work);
  if (child < 0) return -1;
  int status = 0;
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

bool kvMemoryLimitWorks() {
#if defined(__SANITIZE_ADDRESS__)
  return false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  return false;
#else
  return true;
#endif
#else
  return true;
#endif
}

int kvInSmallMemory(long long moreBytes, const std::function<int()>& work) {
  return kvInChildProcess(0, [&] {
    if (kvMemoryLimitWorks()) {
      // The address space the child has now, in pages (the first field).
      long long pages = 0;
      std::ifstream("/proc/self/statm") >> pages;
      const rlim_t bytes = static_cast<rlim_t>(pages * sysconf(_SC_PAGESIZE) + moreBytes);
      struct rlimit limit = {bytes, bytes};
      if (pages <= 0 || setrlimit(RLIMIT_AS, &limit) != 0) return 250;
    }
    return work();
  });
}
