#pragma once
// A print system of the test's own: a CUPS daemon started by
// tools/kv-print-server in a temporary folder (its own configuration, spool,
// socket and mount namespace, never the system's), with one PDF queue, and
// libcups of this process pointed at it. The daemon is stopped by its process
// id when the object goes, whichever way the test ends, and also when the
// test program dies. Several test programs may each run one at once. Root only.
#include <sys/types.h>

#include <string>
#include <vector>

#include "kvTestFiles.h"

class kvPrintServer {
public:
  explicit kvPrintServer(const std::string& queue = "kvpdf");
  ~kvPrintServer();
  kvPrintServer(const kvPrintServer&) = delete;
  kvPrintServer& operator=(const kvPrintServer&) = delete;

  // Up with its queue; otherwise why() says what failed.
  bool running() const { return up; }
  const std::string& why() const { return failure; }
  const std::string& queue() const { return name; }

  // Stops the daemon, as a print system that goes down: libcups stays
  // pointed at it, so the program finds no print system answering.
  void stop();

  // Runs a CUPS command line program (lpadmin, cupsreject, ...) on this
  // print system; its exit code.
  int command(std::vector<std::string> args);
  // The PDFs the queue has finished, oldest first.
  std::vector<std::string> pdfs() const;
  // Waits until the queue holds no active job; the newest of the PDFs it
  // finished when there are `count`, or empty.
  std::string waitForPdf(size_t count);

private:
  kvTempDir dir;
  std::string name;
  pid_t pid = -1;
  bool up = false;
  std::string failure;
};
