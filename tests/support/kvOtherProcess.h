#pragma once
// Another program sharing a folder with the one under test: a process forked
// by the object, possibly as another user, or in a pid namespace of its own
// (as a container sees the machine, where no process id of this one's
// namespace can be found). Ended by its process id when the object goes,
// whichever way the test ends, and also when the test program dies.
#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

class kvOtherProcess {
public:
  enum Place { SAME_NAMESPACE, OWN_PID_NAMESPACE };
  // Runs `work` in the other process; its answer is the process's exit
  // code. `uid` 0 keeps this process's user, another one is taken (root only).
  kvOtherProcess(Place place, uid_t uid, const std::function<int(kvOtherProcess& self)>& work);
  ~kvOtherProcess();
  kvOtherProcess(const kvOtherProcess&) = delete;
  kvOtherProcess& operator=(const kvOtherProcess&) = delete;

  // It runs; otherwise why() says why it could not start (e.g. no namespace
  // may be made here).
  bool started() const { return pid > 0; }
  const std::string& why() const { return failure; }

  // In the other process: a line to the test, and whether the test asked it
  // to stop.
  void tell(const std::string& line);
  bool stopAsked();

  // In the test: the next line the other process told (waited for), empty
  // when it ended without one.
  std::string heard();
  // In the test: the lines it tells until it ends (or tells an empty one).
  std::vector<std::string> heardToEnd();
  // Asks it to stop and waits for it; its exit code, -1 when it did not end
  // normally.
  int stop();
  // Kills it at once (SIGKILL), as a crash or a power cut would, and waits.
  void kill();

private:
  pid_t pid = -1;
  int toOther = -1;    // the test's end: a byte asks for the stop
  int fromOther = -1;  // the test's end of the lines told
  int stopEnd = -1;    // the other process's ends
  int tellEnd = -1;
  std::string pending;
  std::string failure;
  int wait();
};

// In the other process: tells each box the program showed since the last
// call (as kvMessage records them), its line breaks as "|", and forgets them.
void kvTellBoxes(kvOtherProcess& self);
