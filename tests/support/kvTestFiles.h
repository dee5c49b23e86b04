#pragma once
// Files for tests and benchmarks: temporary folders, a fresh HOME, the
// settings file and the source tree.
#include <functional>
#include <string>

// A temporary folder removed with everything in it at the end of its scope,
// whichever way the scope is left, by the process that made it (a child
// forked for a death test leaves it to its parent).
class kvTempDir {
public:
  kvTempDir();
  ~kvTempDir();
  kvTempDir(const kvTempDir&) = delete;
  kvTempDir& operator=(const kvTempDir&) = delete;
  const std::string& path() const { return dir; }
  std::string file(const std::string& name) const { return dir + "/" + name; }

private:
  std::string dir;
  int owner;  // process id
};

// Points HOME at a new empty folder for the rest of the program (removed
// when the next one is made or the program ends).
std::string kvFreshHome();
// Where a test's picture named `name` is written: a relative name lands in
// the folder KV_SCREENSHOTS names (to look at afterwards) or, without it, in a
// temporary folder of the process; the folders on the way are made.
std::string kvPicturePath(const std::string& name);
// The settings file of the program under the current HOME.
std::string kvSettingsFile();
void kvWriteFile(const std::string& path, const std::string& content);
std::string kvReadFile(const std::string& path);
// The source tree (for fixtures and the language package).
std::string kvSourceDir();

// Runs work in a child process whose files cannot grow past maxFileBytes (a
// full disk; 0: no limit), which meets the limit as the program does (set up
// as it sets itself up). The child's exit code, work's answer; -1 when the
// child did not end normally (ended by the limit's signal, say) or could not
// be made.
int kvInChildProcess(long long maxFileBytes, const std::function<int()>& work);
// Runs work in a child process and kills it (SIGKILL) `afterMicroseconds`
// after it was made, as a power cut or a crash would: true when it was
// killed at work, false when it had ended by then or could not be made.
bool kvKilledChildProcess(long long afterMicroseconds, const std::function<int()>& work);
// The same in a child that may take only `moreBytes` of address space beyond
// what it starts with, so that it runs out of memory. Without effect under
// the address sanitizer, which reserves far more (kvMemoryLimitWorks false).
int kvInSmallMemory(long long moreBytes, const std::function<int()>& work);
bool kvMemoryLimitWorks();
