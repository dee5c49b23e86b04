#include "kvOtherProcess.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "kvMessage.h"

namespace {

void writeAllTo(int fd, const std::string& text) {
  for (size_t done = 0; done < text.size();) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

// Dies with the process that made it, so that nothing is left running.
bool dieWithParent(pid_t parent) { return prctl(PR_SET_PDEATHSIG, SIGKILL) == 0 && getppid() == parent; }

}  // namespace

kvOtherProcess::kvOtherProcess(Place place, uid_t uid, const std::function<int(kvOtherProcess&)>& work) {
  int stopPipe[2], tellPipe[2];
  if (pipe2(stopPipe, O_CLOEXEC) != 0) {
    failure = "pipe";
    return;
  }
  if (pipe2(tellPipe, O_CLOEXEC) != 0) {
    close(stopPipe[0]);
    close(stopPipe[1]);
    failure = "pipe";
    return;
  }
  const pid_t test = getpid();
  pid = fork();
  if (pid == 0) {
    close(stopPipe[1]);
    close(tellPipe[0]);
    stopEnd = stopPipe[0];
    tellEnd = tellPipe[1];
    if (!dieWithParent(test)) _exit(120);
    if (place == OWN_PID_NAMESPACE) {
      // As `unshare --pid --fork --mount-proc`: the next child is the first
      // process of the new namespace and sees only its own in /proc.
      if (unshare(CLONE_NEWPID | CLONE_NEWNS) != 0) {
        tell(std::string("-unshare: ") + strerror(errno));
        _exit(121);
      }
      const pid_t middle = getpid();
      const pid_t inner = fork();
      if (inner < 0) {
        tell(std::string("-fork: ") + strerror(errno));
        _exit(122);
      }
      if (inner > 0) {
        close(stopEnd);
        close(tellEnd);
        int status = 0;
        while (waitpid(inner, &status, 0) < 0 && errno == EINTR) {
        }
        _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 123);
      }
      // Its parent lies outside the namespace: getppid() says 0 here.
      (void)middle;
      if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0) _exit(124);
      if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0)
        mount("proc", "/proc", "proc", MS_NOSUID | MS_NODEV | MS_NOEXEC, nullptr);
    }
    if (uid != 0) {
      const gid_t gid = static_cast<gid_t>(uid);
      if (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0) {
        tell(std::string("-setuid: ") + strerror(errno));
        _exit(125);
      }
    }
    tell("+");
    _exit(work(*this));
  }
  close(stopPipe[0]);
  close(tellPipe[1]);
  toOther = stopPipe[1];
  fromOther = tellPipe[0];
  if (pid < 0) {
    failure = "fork";
    return;
  }
  const std::string first = heard();
  if (first != "+") {
    failure = first.empty() ? "ended before it started" : first.substr(1);
    wait();
  }
}

kvOtherProcess::~kvOtherProcess() {
  if (pid > 0) kill();
  if (toOther >= 0) close(toOther);
  if (fromOther >= 0) close(fromOther);
}

void kvOtherProcess::tell(const std::string& line) { writeAllTo(tellEnd, line + "\n"); }

bool kvOtherProcess::stopAsked() {
  struct pollfd p = {stopEnd, POLLIN, 0};
  return poll(&p, 1, 0) != 0;
}

std::string kvOtherProcess::heard() {
  for (;;) {
    const size_t end = pending.find('\n');
    if (end != std::string::npos) {
      const std::string line = pending.substr(0, end);
      pending.erase(0, end + 1);
      return line;
    }
    char buffer[256];
    const ssize_t n = fromOther < 0 ? 0 : read(fromOther, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return std::string();
    pending.append(buffer, static_cast<size_t>(n));
  }
}

std::vector<std::string> kvOtherProcess::heardToEnd() {
  std::vector<std::string> lines;
  for (std::string line = heard(); !line.empty(); line = heard()) lines.push_back(line);
  return lines;
}

void kvTellBoxes(kvOtherProcess& self) {
  for (const kvMessage::Shown& box : kvMessage::shown) {
    std::string text = box.text.text();
    std::replace(text.begin(), text.end(), '\n', '|');
    self.tell(text);
  }
  kvMessage::shown.clear();
}

int kvOtherProcess::wait() {
  int status = 0;
  pid_t got;
  while ((got = waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
  }
  pid = -1;
  return got > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int kvOtherProcess::stop() {
  if (pid <= 0) return -1;
  // A byte, not the end of the pipe: processes forked later hold its end too.
  // Work that has already ended has closed its end: the byte is not to kill
  // the test with SIGPIPE then.
  if (toOther >= 0) {
    struct sigaction ignore = {}, before = {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, &before);
    writeAllTo(toOther, "x");
    sigaction(SIGPIPE, &before, nullptr);
  }
  return wait();
}

void kvOtherProcess::kill() {
  if (pid <= 0) return;
  ::kill(pid, SIGKILL);
  wait();
  // In its own namespace the work runs in a child that dies with it: gone
  // once the last end of its pipe is closed.
  while (!heard().empty()) {
  }
}
