#pragma once
// Real input through the X server (its XTEST extension): keys reach the window
// that has the keyboard focus, clicks the window under the pointer, exactly as
// a user's would; and what the display holds for the program and for other
// programs. Needs the application's display.
#include <fx.h>
#include <fxkeys.h>

#include <string>
#include <vector>

// Whether the display offers the extension.
bool kvXInputAvailable();
// Whether the window system shows the top-level window and has given it the
// keyboard, so that keys sent now reach it. Asked again and again from a
// timer or a wait: where the focus follows the pointer, a window mapped under
// a resting pointer may stay without the keyboard, so the pointer moves onto
// it now and then, as a hand would.
bool kvXHasKeyboard(FXTopWindow* window);
// Types the text key by key (printable ASCII; capitals and shifted signs with
// Shift).
void kvXType(const std::string& text);
// Presses and releases one key (a KEY_... symbol of the toolkit).
void kvXKey(FXuint keysym);
// The same with Alt held down (a hot key such as Alt+S).
void kvXAltKey(FXuint keysym);
// The same with Control held down (Ctrl+C, Ctrl+X, Ctrl+V).
void kvXCtrlKey(FXuint keysym);
// Moves the pointer off the window and back onto it (a point above its
// middle): a window mapped under a resting pointer sees no entering.
void kvXPointAt(FXWindow* window);
// Moves the pointer to the middle of the window and clicks the left button.
// A disabled window is a test's mistake, reported as a failure: the toolkit
// takes away its button events and keeps them from its parents, so the
// display drops the click and a wait for it never ends.
void kvXClick(FXWindow* window);
// Clicks on the middle of each window, in order, put straight into the
// program's event queue as if they had come before anything else waiting
// there: input the program has not read yet, with no window manager or
// server timing between. A disabled window, which ignores a click, is a
// test's mistake, reported as a failure: a click it did not carry out would
// prove nothing.
void kvXQueueClicks(const std::vector<FXWindow*>& windows);
// Whether the program has dispatched every key and button release sent
// through these functions so far (the input has been taken and acted on).
bool kvXTaken();
// Runs events until it has; false when it never came (the input went to
// another window). The wait is for the events, however long the server takes.
bool kvXWaitTaken();
// Waits until the display has taken every request sent so far.
void kvXSync();
// Of the events the display has sent the program and the program has not yet
// handled, once the display has taken every request sent so far, those the
// program's own making, moving, mapping and destroying of the windows inside
// its top-level windows left: no exposures, no pointer, no window manager's
// work, which a busy machine delivers later, so that load does not change
// their number.
int kvXInnerEventsWaiting();
// Waits until `count` button releases have reached the program's event
// queue, leaving them there for the event loop; false after waitMs without.
// The server turns fake input into events a moment after it took it.
bool kvXReleaseQueued(int waitMs, int count = 1);
// The text on the clipboard as another program reads it: asked for as UTF-8
// through a connection of its own to the display, while this program's
// event loop runs to answer. Empty when nobody holds it (the display answers
// at once), or when no answer came within waitMs.
std::string kvXClipboardOfOthers(int waitMs = 30000);

// Another program holding the clipboard (or the primary selection) with text
// in one form only (STRING: Latin-1 bytes, as older programs hold it),
// through a connection of its own answered on a thread of its own, while
// this object lives. It lists that form alone among its targets, and asked
// for any other (UTF8_STRING), answers with the same bytes as that form, as
// such programs do.
class kvXOtherClipboard {
public:
  kvXOtherClipboard(const std::string& bytes, const char* type = "STRING", const char* selection = "CLIPBOARD");
  ~kvXOtherClipboard();
  // Whether it took the clipboard.
  bool holds() const { return held; }

private:
  kvXOtherClipboard(const kvXOtherClipboard&) = delete;
  kvXOtherClipboard& operator=(const kvXOtherClipboard&) = delete;
  void serve();
  struct sState;
  sState* state;
  bool held = false;
};

// Counts the errors the display reports while it lives, in place of the
// toolkit's ending the program at the first: a test that draws what once
// ended it fails instead, and goes on.
class kvXErrors {
public:
  kvXErrors();
  ~kvXErrors();
  // The errors so far, once the display has answered every request sent.
  int count() const;

private:
  kvXErrors(const kvXErrors&) = delete;
  kvXErrors& operator=(const kvXErrors&) = delete;
  void* previous;
};
