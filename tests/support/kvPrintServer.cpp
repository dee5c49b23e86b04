/*
 * Starts a CUPS daemon of the test's own through a helper tool in a forked child, waits for its
 * socket, then points this process and the programs it runs at it and adds one PDF queue with
 * lpadmin. The constructor records a failure text instead of throwing; running() is true only once
 * every step has passed. stop may be called early, to act as a print system that goes down, and is
 * called again by the destructor. pdfs and waitForPdf read the "pdf" folder the queue writes into.
 */
#include "kvPrintServer.h"

#include <cups/cups.h>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "kvGhostscript.h"

namespace {

// usleep takes microseconds, hence the factor of 1000.
void pause(int ms) { usleep(ms * 1000); }

long long nowMs() {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<long long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// Against a print system that hangs: on a busy machine it takes its time.
const long long kHangMs = 120000;

}  // namespace

kvPrintServer::kvPrintServer(const std::string& queue) : name(queue) {
  if (geteuid() != 0) {
    failure = "a print system of its own needs root";
    return;
  }
  const std::string tool = kvSourceDir() + "/tools/kv-print-server";
  const std::string socket = dir.file("cups.sock"), log = dir.file("server.log");
  const pid_t parent = getpid();
  pid = fork();
  if (pid == 0) {
    // Ends with the test program, however that ends.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    // If the test program had already ended before prctl took effect, this child would never get
    // the signal, so it quits instead.
    if (getppid() != parent) _exit(1);
    // The daemon's output and errors go to server.log, which the failure texts below quote.
    const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (out >= 0) {
      dup2(out, 1);
      dup2(out, 2);
      close(out);
    }
    execl(tool.c_str(), tool.c_str(), dir.path().c_str(), (char*)nullptr);
    _exit(127);
  }
  if (pid < 0) {
    failure = "cannot start " + tool;
    return;
  }
  struct stat st;
  // Polls every 50 ms until the socket file exists, for at most kHangMs.
  for (const long long guard = nowMs() + kHangMs; stat(socket.c_str(), &st) != 0 && nowMs() < guard;) {
    int status;
    // A daemon that ended early is reaped here, and pid is cleared so that stop sends no signal to
    // that id.
    if (waitpid(pid, &status, WNOHANG) == pid) {
      pid = -1;
      failure = "the print system stopped at once: " + kvReadFile(log);
      return;
    }
    pause(50);
  }
  if (stat(socket.c_str(), &st) != 0) {
    failure = "the print system did not come up: " + kvReadFile(log);
    return;
  }
  // This process and the programs it runs use this print system only.
  setenv("CUPS_SERVER", socket.c_str(), 1);
  // The variable reaches child programs such as lpadmin; cupsSetServer reaches the libcups calls
  // of this process.
  cupsSetServer(socket.c_str());
  if (command({"lpadmin", "-p", name, "-E", "-v", "cups-pdf:/", "-P",
               "/usr/share/ppd/cups-pdf/CUPS-PDF_noopt.ppd"}) != 0) {
    failure = "the PDF queue could not be made";
    return;
  }
  up = true;
}

kvPrintServer::~kvPrintServer() {
  stop();
  unsetenv("CUPS_SERVER");
  cupsSetServer(nullptr);
}

void kvPrintServer::stop() {
  up = false;
  if (pid > 0) {
    kill(pid, SIGTERM);
    int status;
    bool ended = false;
    // Allows 100 polls of 20 ms, about two seconds, for SIGTERM to work before SIGKILL is sent.
    for (int i = 0; i < 100 && !ended; i++) {
      ended = waitpid(pid, &status, WNOHANG) == pid;
      if (!ended) pause(20);
    }
    if (!ended) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
    }
    pid = -1;
  }
}

int kvPrintServer::command(std::vector<std::string> args) { return kvRunProgram(args); }

std::vector<std::string> kvPrintServer::pdfs() const {
  std::vector<std::pair<long long, std::string>> found;
  if (DIR* d = opendir(dir.file("pdf").c_str())) {
    while (struct dirent* e = readdir(d)) {
      const std::string file = dir.file("pdf") + "/" + e->d_name;
      struct stat st;
      // Only names ending in ".pdf" count; the key is the modification time in nanoseconds, so
      // sorting puts the oldest first.
      if (file.size() > 4 && file.compare(file.size() - 4, 4, ".pdf") == 0 && stat(file.c_str(), &st) == 0)
        found.push_back({(long long)st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec, file});
    }
    closedir(d);
  }
  std::sort(found.begin(), found.end());
  std::vector<std::string> files;
  for (const auto& f : found) files.push_back(f.second);
  return files;
}

std::string kvPrintServer::waitForPdf(size_t count) {
  // cups-pdf writes the file through Ghostscript while the job is active;
  // once the queue holds no active job, what it printed is there.
  for (const long long guard = nowMs() + kHangMs;;) {
    cups_job_t* jobs = nullptr;
    const int active = cupsGetJobs(&jobs, name.c_str(), 0, CUPS_WHICHJOBS_ACTIVE);
    cupsFreeJobs(active > 0 ? active : 0, jobs);
    // Waiting ends when no job is active, when the lookup failed with a negative count, or after
    // kHangMs; the files are checked below in every case.
    if (active <= 0 || nowMs() > guard) break;
    pause(50);
  }
  std::vector<std::string> files = pdfs();
  if (files.size() < count) return std::string();
  // Whole: up to its end marker.
  const std::string data = kvReadFile(files.back());
  // "%%EOF" must lie within the last 32 bytes; a file still being written gives an empty answer.
  if (data.size() > 32 && data.find("%%EOF", data.size() - 32) != std::string::npos) return files.back();
  return std::string();
}
