#pragma once
// A simulated plate reader on the master side of a pseudo-terminal. The
// program opens the slave side as its serial port. The reader runs a script:
// expect exact bytes, send bytes, echo what it receives, wait for the test (a
// prompt the user answered), close the line.
//
// The reader lives in the program's own thread and keeps the clock of its
// line: whenever the program's link would wait for the line, the script runs
// as far as it can, and what it sends is on the line before the link looks.
// Only when the reader has nothing more to say does the link's time pass, on
// the reader's clock (bytes take their time at the line's speed): a time-out
// is met by the reader falling silent, never by the machine being slow, and
// silence costs no real time.
#include <termios.h>

#include <functional>
#include <string>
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
  kvSimReader& expect(const std::string& bytes);
  kvSimReader& send(const std::string& bytes);
  // While on, every received byte is sent straight back.
  kvSimReader& echo(bool on);
  // Waits for signal() (the test answered a prompt).
  kvSimReader& waitSignal();
  // Answers every `request` with `reply` until the program asks something
  // else or lets go of the port: a reader that stays busy. Still asked after
  // `deadlineMs` on the line's clock is a failure: the program never gave up.
  kvSimReader& answerEach(const std::string& request, const std::string& reply, int deadlineMs = 3000);
  // Keeps sending `bytes` over and over until the program has let go of the
  // port (which it holds while it reads): a reader that never stops talking.
  // Still talking after `deadlineMs` on the line's clock is a failure: the
  // program was held by it.
  kvSimReader& talkUntilClosed(const std::string& bytes, int deadlineMs = 10000);
  // Stays silent for a while of the line's clock.
  kvSimReader& pause(int ms);
  // Closes the master side once the program has read what was sent: its
  // reads and writes fail from then on.
  kvSimReader& hangUp();
  // A point the test can wait for with waitMark.
  kvSimReader& mark(const std::string& name);

  // Starts the script: runs it as far as it goes before the program acts.
  void start();
  void signal();
  // Runs the script as far as it goes; whether it has reached the mark.
  bool waitMark(const std::string& name);
  // Runs the rest of the script as far as it goes without the program, then
  // reports (as test failures) every mismatch, every step not reached and
  // every byte nobody expected. The destructor does it when the test did not.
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
  // Runs steps until one waits for the program (or the script ends); true
  // when something reached the program's side (bytes, or the hang-up).
  bool run(bool programGone);
  // The link waits up to `ms`: the reader answers, or the time passes.
  void linkWaits(long long ms);
  // Takes in everything the program has written so far.
  void pull();
  // Takes `count` of the bytes that came (echoed while echoing).
  std::string take(size_t count);
  // Sends bytes and waits until they can be read on the slave side; how many
  // went (the slave side holds a few kilobytes).
  size_t put(const std::string& bytes);
  // Bytes waiting unread on the slave side.
  int pendingOnSlave() const;
  // Microseconds one byte takes at the line's speed.
  long long byteUs() const;
  // The program has let go of the port: its lock can be had.
  bool portReleased();
  void fail(const std::string& text);

  int masterFd = -1;
  int slaveFd = -1;
  std::string slaveName;
  std::vector<Step> steps;
  bool started = false;
  bool finished = false;
  bool stopped = false;  // a step failed

  // Where the script is.
  size_t at = 0;
  size_t sentOfStep = 0;     // bytes of the current send already sent
  std::string gotOfStep;     // bytes of the current expect already come
  long long stepBegan = -1;  // the clock when a pause, a talk or answering began
  int answered = 0;          // requests the current answerEach answered
  std::string arrived;       // what the program wrote, not yet taken by a step
  bool acted = false;        // something reached the program's side
  bool echoing = false;
  int signals = 0;
  long long clockUs = 0;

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
