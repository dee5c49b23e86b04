#include "kvGhostscript.h"

#include <sys/wait.h>
#include <unistd.h>

int kvRunProgram(const std::vector<std::string>& args, std::string* out) {
  int pipefd[2];
  if (pipe(pipefd) != 0) return -1;
  pid_t pid = fork();
  if (pid == 0) {
    dup2(pipefd[1], 1);
    close(pipefd[0]);
    close(pipefd[1]);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  close(pipefd[1]);
  std::string text;
  char buf[4096];
  ssize_t n;
  while ((n = read(pipefd[0], buf, sizeof buf)) > 0) text.append(buf, n);
  close(pipefd[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (out) *out = text;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<std::string> kvGs(const std::string& device) {
  return {"gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=" + device};
}

bool kvGsAccepts(const std::string& ps) {
  auto args = kvGs("nullpage");
  args.push_back(ps);
  return kvRunProgram(args) == 0;
}

std::string kvGsText(const std::string& ps) {
  auto args = kvGs("txtwrite");
  args.push_back("-sOutputFile=-");
  args.push_back(ps);
  std::string out;
  kvRunProgram(args, &out);
  // Words are placed one by one: runs of blanks become one space.
  std::string words;
  for (char c : out) {
    if (c == ' ' && !words.empty() && words.back() == ' ') continue;
    words += c;
  }
  return words;
}
