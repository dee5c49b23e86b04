#pragma once
// Driving and answering real windows and taking pictures of them, for the
// tests and the benchmarks that need a display.
#include <fx.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "kvTestFiles.h"
#include "kvTestProgram.h"

class cWinMain;

// Runs every pending event, repaint, chore and GUI update, leaving nothing
// queued; `rounds` times, each ending with a refresh, a round trip to the
// display and the repaints of what it exposed.
void kvPump(int rounds = 3);
// Whether the window system shows the window now (mapped with all its
// ancestors).
bool kvViewable(FXWindow* window);
// Runs events until the window system shows the window, then until it has
// painted what the display exposed. A window manager maps a top-level window
// in its own time, later still on a busy machine: a picture taken before
// holds what stood there before, and keys typed before go elsewhere. False
// when it was never shown (a guard against a hang, not a clock).
bool kvWaitShown(FXWindow* window);

// The main window as start-up leaves it once the splash is gone: created,
// oWinMain and the owner of boxes. Deleting it forgets both.
cWinMain* kvOpenMainWindow();
// For a benchmark program: the program as it starts and its main window
// (not shown) over a database of `count` generated cases
// (kvStoreGeneratedCases), made on the first call and kept until the program
// ends; later calls give the same window whatever they ask. Null when the
// database could not be made.
cWinMain* kvMainWindowOverGeneratedCases(int count, int perReading = 100);
// Settings that place the main window at the screen's corner with this size,
// neither maximised nor minimised, so that no window manager decides it (for
// the next kvOpenMainWindow).
void kvFixMainWindowSize(int width, int height);
// The same with the size the window manager of the tests (jwm) gives a
// maximised main window on a screen of this size: its frame and title bar and
// its task bar take 8 × 56 pixels (1016 × 712 on a 1024 × 768 screen).
void kvFixMainWindowToScreen(int screenWidth, int screenHeight);

// Something that answers real modal windows: while one attends, a modal
// window may wait for it. A modal window that nobody attends waits for no one:
// the test application meets it the moment its loop would wait, tells
// kvUnattendedWindow and answers it as Escape does, so the code goes on.
class kvAttendant {
public:
  kvAttendant();
  virtual ~kvAttendant();
  kvAttendant(const kvAttendant&) = delete;
  kvAttendant& operator=(const kvAttendant&) = delete;
  // Whether it will still answer a window.
  virtual bool attending() const { return true; }
  // Whether any attendant attends now.
  static bool any();
};
// Told of each modal window nobody attends (the test base fails the test).
extern std::function<void(FXTopWindow*)> kvUnattendedWindow;

// Answers real modal windows from a timer while it lives. For each modal
// window the next answer of the queue is used: the selector sent to the window
// (e.g. FXMessageBox::ID_CLICKED_OK, FXDialogBox::ID_ACCEPT), after an optional
// action on the window (to fill fields). Every answered window's title is kept.
// Looks for a modal window every `everyMs` milliseconds.
class kvAutoAnswer : public FXObject, public kvAttendant {
  FXDECLARE(kvAutoAnswer)
public:
  struct Answer {
    FXSelector id;
    std::function<void(FXTopWindow*)> before;
  };
  explicit kvAutoAnswer(FXApp* app, int everyMs = 50);
  ~kvAutoAnswer();
  void push(FXSelector id, std::function<void(FXTopWindow*)> before = nullptr);
  // What every window is answered with once the queue is empty (each is
  // counted in titles): a window the test did not expect then fails it
  // instead of waiting for ever. Without it such windows stay up.
  void otherwise(FXSelector id) {
    fallback = id;
    hasFallback = true;
  }
  std::vector<std::string> titles;  // titles of the windows answered
  std::vector<std::string> texts;   // message texts of answered message boxes
  bool attending() const override { return !queue.empty() || hasFallback; }
  long onTimeout(FXObject*, FXSelector, void*);
  enum { ID_TIMER = 1 };

private:
  kvAutoAnswer() {}
  FXApp* app = nullptr;
  int everyMs = 50;
  std::vector<Answer> queue;
  FXSelector fallback = 0;
  bool hasFallback = false;
};

// Runs a task once from a timer of the event loop, `ms` after it is made
// (e.g. inside a modal loop the code under test runs); removed when gone.
// Attends modal windows until it ran.
class kvLater : public FXObject, public kvAttendant {
  FXDECLARE(kvLater)
public:
  kvLater(FXApp* app, std::function<void()> task, int ms = 1);
  ~kvLater();
  long onTimeout(FXObject*, FXSelector, void*);
  bool attending() const override { return !ran; }
  bool ran = false;

private:
  kvLater() {}
  FXApp* app = nullptr;
  std::function<void()> task;
};

// The wait box of long work on the screen, if any.
FXDialogBox* kvShownWaitBox();

// The texts of the labels inside a window (a message box's message).
std::string kvWindowText(FXWindow* window);

// `n` words numbered from 1 ("Flock001 Flock002 ..."): a long text whose
// start looks unlike its end.
std::string kvNumberedWords(const char* word, int n);

// Saves a picture of a window (PNG) for people to look at.
bool kvScreenshot(FXWindow* window, const std::string& file);

// Sends a command message to a window, as a menu entry or button does.
long kvCommand(FXObject* target, FXSelector id, void* data = nullptr);
// A key press delivered to a window; `state` holds modifier masks.
long kvKey(FXWindow* window, FXuint keysym, FXuint state = 0);
// A key pressed and released over a window, as a keyboard does, typing
// `text`; the results of the press and of the release.
std::pair<long, long> kvStroke(FXWindow* window, FXuint keysym, const FXString& text = FXString::null,
                               FXuint state = 0);
// A left-button press at (x, y) inside a window.
long kvClick(FXWindow* window, FXint x = 1, FXint y = 1);
// A left click at (x, y) inside a window as the mouse gives it: the press,
// then the release (clicks: 2 for the second click of a double click).
void kvPressRelease(FXWindow* window, FXint x = 2, FXint y = 2, FXint clicks = 1);
// Runs events until `done` answers true or `ms` milliseconds have passed. The
// default only guards against a hang: on a busy machine an event may take
// seconds.
bool kvWaitFor(const std::function<bool()>& done, int ms = 30000);

// Every Alt hot key (Alt with a Latin-1 character) a window's own accelerator
// table holds, with the object it reaches.
std::map<FXHotKey, FXObject*> kvHotKeys(FXWindow* window);
// The first window of class T inside `root` (depth first), or null.
template <class T>
T* kvFindChild(FXWindow* root) {
  for (FXWindow* c = root ? root->getFirst() : nullptr; c; c = c->getNext()) {
    if (T* hit = dynamic_cast<T*>(c)) return hit;
    if (T* inner = kvFindChild<T>(c)) return inner;
  }
  return nullptr;
}

// The first window of class T inside `root` (depth first) that sends message
// `id`, or null.
template <class T>
T* kvFindChild(FXWindow* root, FXSelector id) {
  for (FXWindow* c = root ? root->getFirst() : nullptr; c; c = c->getNext()) {
    if (T* hit = dynamic_cast<T*>(c); hit && c->getSelector() == id) return hit;
    if (T* inner = kvFindChild<T>(c, id)) return inner;
  }
  return nullptr;
}
// Whether `window` is still one of `parent`'s child windows: compared, never
// followed, so it may be gone.
bool kvHasChild(FXWindow* parent, const FXWindow* window);

// The pixels a window shows with its child windows drawn in, row by row
// (width × height), once it is shown and painted (kvWaitShown); empty when
// the window has no size.
std::vector<FXColor> kvWindowPixels(FXWindow* window);
// Like kvScreenshot, with the child windows drawn in: a whole window or dialog.
bool kvScreenshotTree(FXWindow* window, const std::string& file);
// Saves what the screen shows where a window is, its child windows included
// (kvScreenshot copies the window alone, so child windows come out black).
// Both pictures first raise the window, wait until it is mapped, maximise its
// top-level window where that cuts it off, and let it paint.
bool kvScreenGrab(FXWindow* window, const std::string& file);

// A print job of pages 1 to `pages` into a PostScript file on A4, one copy
// in colour, as the print dialog hands one over.
FXPrinter kvPostScriptJob(const std::string& file, int pages);

// The faces, sizes and weights the reports draw their texts in.
struct kvReportFace {
  const char* face;
  FXuint points, weight;
};
extern const std::vector<kvReportFace> kvReportFaces;
