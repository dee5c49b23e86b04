#pragma once
// A simulated plate reader on the master side of a pseudo-terminal. The
// program opens the slave side as its serial port. The reader runs a script in
// a thread of its own: expect exact bytes, send bytes, echo what it receives,
// wait for the test (a prompt the user answered), close the line.
//
// Scripts reply only after a whole command has arrived and never send while
// the driver may be flushing, so that nothing depends on timing.
#include <termios.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class kvSimReader {
public:
  kvSimReader();
  ~kvSimReader();
  kvSimReader(const kvSimReader&) = delete;
  kvSimReader& operator=(const kvSimReader&) = delete;

  // The slave device, the port name the program is given.
  const std::string& port() const { return slaveName; }

  // Script steps, in order.
  kvSimReader& expect(const std::string& bytes, int deadlineMs = 5000);
  kvSimReader& send(const std::string& bytes);
  // While on, every received byte is sent straight back.
  kvSimReader& echo(bool on);
  // Waits for signal() (the test answered a prompt).
  kvSimReader& waitSignal(int deadlineMs = 10000);
  // Answers every `request` with `reply` until the program stops asking
  // (nothing for quietMs): a reader that stays busy.
  kvSimReader& answerEach(const std::string& request, const std::string& reply, int quietMs = 300);
  // Keeps sending `bytes` over and over until the program has let go of the
  // port (which it holds while it reads): a reader that never stops talking.
  // Still talking at the deadline is a failure: the program was held by it.
  kvSimReader& talkUntilClosed(const std::string& bytes, int deadlineMs = 10000);
  // Waits a while without reading.
  kvSimReader& pause(int ms);
  // Closes the master side once the program has read what was sent: its
  // reads and writes fail from then on.
  kvSimReader& hangUp();
  // A point the test can wait for with waitMark.
  kvSimReader& mark(const std::string& name);

  // Runs the script in its own thread.
  void start();
  void signal();
  bool waitMark(const std::string& name, int ms = 5000);
  // Waits for the end of the script and reports (as test failures) every
  // mismatch, every step not reached and every byte nobody expected. The
  // destructor does it when the test did not.
  void finish();
  // True when bytes sent by the simulator wait unread on the slave side.
  bool inputPending(int ms = 1000);

  // The line settings as the pseudo-terminal holds them.
  struct termios line() const;

private:
  enum class Kind { Expect, Send, Echo, Wait, Pause, HangUp, Mark, AnswerEach, Talk };
  struct Step {
    Kind kind;
    std::string bytes;
    int ms;
    std::string reply;
  };
  void run();
  bool readExact(std::string& got, size_t count, int ms);
  bool write(const std::string& bytes);
  // The program has let go of the port: its lock can be had.
  bool portReleased();
  void fail(const std::string& text);

  int masterFd = -1;
  int slaveFd = -1;
  std::string slaveName;
  std::vector<Step> steps;
  std::thread worker;
  std::atomic<bool> stopping{false};
  std::atomic<size_t> reached{0};
  bool echoing = false;
  bool started = false;
  bool finished = false;

  std::mutex lock;
  std::condition_variable changed;
  int signals = 0;
  std::vector<std::string> marks;
  std::vector<std::string> failures;
};

// The script of an Emax reading a plate: greeted, set to `wavelengths`
// ("SWV1", "DWV2,4", …), then sending the first `count` of the plate's 96
// fields (`field(well)`) separated by blanks; a whole plate is followed by the
// reader's return to its start settings.
void kvEmaxReads(kvSimReader& sim, const std::string& wavelengths, const std::function<std::string(int)>& field,
                 int count = 96);


// Bytes as hexadecimal pairs, printable characters shown beside them.
std::string kvHexDump(const std::string& bytes);
