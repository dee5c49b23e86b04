/*
 * Drives the program through the X server the way a user would, with fake key, button and motion
 * events from the XTest extension, and checks what came of them. Each fake release is recorded by
 * sending against kvDispatched's count at that moment, and kvXTaken compares those counts to tell
 * when the program has dispatched them all. Other helpers look through the event queue without
 * removing events and read or own the clipboard from a second display connection. kvXErrors counts
 * X errors for as long as an object of it lives.
 */
#include "kvXInput.h"

#include <gtest/gtest.h>

#include <cctype>
#include <atomic>
#include <map>
#include <thread>
#include <utility>

#include "kvTestSupport.h"

// After the toolkit's headers: Xlib defines short macro names.
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <X11/extensions/XTest.h>

static Display* display() { return static_cast<Display*>(FXApp::instance()->getDisplay()); }

// The releases sent since the input was last taken, by event type and key
// code or button, and how many of each the program had dispatched before.
typedef std::pair<int, unsigned> sReleaseKind;
// Shared by sending and kvXTaken; the key is the event type with the key code or button.
static std::map<sReleaseKind, unsigned long> sent, before;

static void sending(int type, unsigned detail) {
  const sReleaseKind kind{type, detail};
  // The baseline is taken only at the first release of a kind since the last taking. For example,
  // two releases of one key code with 5 already dispatched give before 5 and sent 2, and the key
  // is taken once the count reaches 7.
  if (!sent.count(kind)) before[kind] = kvDispatched(type, detail);
  sent[kind]++;
}

bool kvXTaken() {
  for (const auto& s : sent)
    if (kvDispatched(s.first.first, s.first.second) < before[s.first] + s.second) return false;
  // Cleared, so that the next batch gets fresh baselines.
  sent.clear();
  before.clear();
  return true;
}

bool kvXWaitTaken() {
  // Only against a hang: the events come in their own time.
  if (kvWaitFor(kvXTaken, 120000)) return true;
  // On a hang the bookkeeping is dropped, so later calls do not wait for these releases.
  sent.clear();
  before.clear();
  return false;
}

bool kvXInputAvailable() {
  int event, error, major, minor;
  // False when the toolkit has no display.
  return display() && XTestQueryExtension(display(), &event, &error, &major, &minor);
}

void kvXPointAt(FXWindow* window) {
  Display* d = display();
  FXint x = 0, y = 0;
  // The target is in root coordinates, at mid-width and a third of the height.
  window->translateCoordinatesTo(x, y, window->getRoot(), window->getWidth() / 2, window->getHeight() / 3);
  // Moving to the root's corner first makes the second motion a change of position even when the
  // pointer already stands there.
  XTestFakeMotionEvent(d, -1, 0, 0, CurrentTime);
  XTestFakeMotionEvent(d, -1, x, y, CurrentTime);
  XFlush(d);
}

// Meant to be polled: true once the window has focus. Otherwise the pointer is moved onto it again
// every 200 ms, counting FXThread::time in nanoseconds.
bool kvXHasKeyboard(FXTopWindow* window) {
  static FXTopWindow* waitingFor = nullptr;
  static FXlong pointed = 0;
  if (!window || !kvViewable(window)) return false;
  if (window->hasFocus()) {
    waitingFor = nullptr;
    return true;
  }
  const FXlong now = FXThread::time();
  // A newly asked-for window only starts the timer; the first pointing comes 200 ms later.
  if (window != waitingFor) {
    waitingFor = window;
    pointed = now;
  } else if (now - pointed > 200000000) {
    kvXPointAt(window);
    pointed = now;
  }
  return false;
}

// Presses the key while `held` (a modifier key, or 0 for none) is down.
static void pressHolding(KeySym sym, KeySym held) {
  Display* d = display();
  // 0 when there is no held key, or when the keysym has no key code.
  KeyCode heldCode = held ? XKeysymToKeycode(d, held) : 0;
  KeyCode code = XKeysymToKeycode(d, sym);
  if (heldCode) XTestFakeKeyEvent(d, heldCode, True, CurrentTime);
  XTestFakeKeyEvent(d, code, True, CurrentTime);
  XTestFakeKeyEvent(d, code, False, CurrentTime);
  // Only releases are recorded, because kvXTaken waits for their dispatch.
  sending(KeyRelease, code);
  if (heldCode) {
    XTestFakeKeyEvent(d, heldCode, False, CurrentTime);
    sending(KeyRelease, heldCode);
  }
  XFlush(d);
}

static void press(KeySym sym, bool shift) { pressHolding(sym, shift ? XK_Shift_L : 0); }

void kvXType(const std::string& text) {
  for (char c : text) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (c == ' ') {
      press(XK_space, false);
    } else if (std::isalnum(u)) {
      // Letters and digits use the keysym named by the lowercase character, with Shift for
      // uppercase: 'Q' is the "q" key with Shift.
      press(XStringToKeysym(std::string(1, static_cast<char>(std::tolower(u))).c_str()), std::isupper(u) != 0);
    } else {
      // Other printable ASCII: its keysym is its code; Shift where the key
      // gives something else unshifted ("_" on the "-" key).
      const KeySym sym = static_cast<KeySym>(u);
      const KeyCode code = XKeysymToKeycode(display(), sym);
      // Compares the key's unshifted symbol in group 0. When no key gives the symbol, the code is
      // 0 and no Shift is used.
      press(sym, code && XkbKeycodeToKeysym(display(), code, 0, 0) != sym);
    }
  }
}

void kvXKey(FXuint keysym) { press(static_cast<KeySym>(keysym), false); }

void kvXAltKey(FXuint keysym) { pressHolding(static_cast<KeySym>(keysym), XK_Alt_L); }

void kvXCtrlKey(FXuint keysym) { pressHolding(static_cast<KeySym>(keysym), XK_Control_L); }

void kvXClick(FXWindow* window) {
  if (!window->isEnabled()) {
    ADD_FAILURE() << "a click on a disabled window: the display drops it";
    return;
  }
  Display* d = display();
  FXint x = 0, y = 0;
  window->translateCoordinatesTo(x, y, window->getRoot(), window->getWidth() / 2, window->getHeight() / 2);
  XTestFakeMotionEvent(d, -1, x, y, CurrentTime);
  XTestFakeButtonEvent(d, 1, True, CurrentTime);
  XTestFakeButtonEvent(d, 1, False, CurrentTime);
  // Button 1's release is recorded for kvXTaken.
  sending(ButtonRelease, 1);
  XFlush(d);
}

// The events are built in this client's own queue and never go through the server. They carry each
// window's centre, in both window and root coordinates.
void kvXQueueClicks(const std::vector<FXWindow*>& windows) {
  Display* d = display();
  std::vector<XEvent> events;
  for (FXWindow* window : windows) {
    if (!window->isEnabled()) ADD_FAILURE() << "a click queued for a disabled window, which ignores it";
    XEvent e = {};
    e.xbutton.display = d;
    e.xbutton.window = static_cast<Window>(window->id());
    e.xbutton.root = static_cast<Window>(window->getRoot()->id());
    e.xbutton.x = window->getWidth() / 2;
    e.xbutton.y = window->getHeight() / 2;
    window->translateCoordinatesTo(e.xbutton.x_root, e.xbutton.y_root, window->getRoot(), e.xbutton.x, e.xbutton.y);
    e.xbutton.time = CurrentTime;
    e.xbutton.button = Button1;
    e.xbutton.same_screen = True;
    e.type = ButtonPress;
    events.push_back(e);
    e.type = ButtonRelease;
    // The release carries the button-1 state, as a real release does while the button is still
    // down.
    e.xbutton.state = Button1Mask;
    events.push_back(e);
  }
  // Each goes to the front of the queue: the last first.
  for (auto e = events.rbegin(); e != events.rend(); ++e) XPutBackEvent(d, &*e);
}

void kvXSync() { XSync(display(), False); }

// Only what the program itself does to the windows inside its top-level
// windows: a window manager acts on top-level windows, and the pointer and
// exposures come whenever the server gets to them.
static Bool countInner(Display*, XEvent* event, XPointer seen) {
  switch (event->type) {
    case ConfigureNotify:
    case MapNotify:
    case UnmapNotify:
    case ReparentNotify:
    case CreateNotify:
    case DestroyNotify:
    case GravityNotify:
    case CirculateNotify: {
      FXApp* app = FXApp::instance();
      const FXWindow* w = app->findWindowWithId(event->xany.window);
      // A window the toolkit no longer knows was destroyed after the event
      // was sent: counted, as the windows a page took down with it.
      if (!w || (w->getParent() && w->getParent() != app->getRootWindow())) ++*reinterpret_cast<int*>(seen);
      break;
    }
    default:
      break;
  }
  return False;  // look only, take nothing out of the queue
}

// XSync first brings every event the server had into the local queue. The predicate returns False
// for each one, so XCheckIfEvent visits the whole queue and removes nothing.
int kvXInnerEventsWaiting() {
  XSync(display(), False);
  int seen = 0;
  XEvent unused;
  XCheckIfEvent(display(), &unused, countInner, reinterpret_cast<XPointer>(&seen));
  return seen;
}

static Bool countRelease(Display*, XEvent* event, XPointer seen) {
  if (event->type == ButtonRelease) ++*reinterpret_cast<int*>(seen);
  return False;  // look only, take nothing out of the queue
}

// Checks every 5 ms: with waitMs 20 it checks at 0, 5, 10, 15 and 20 ms, then returns whether
// count releases were queued.
bool kvXReleaseQueued(int waitMs, int count) {
  for (int waited = 0;; waited += 5) {
    XSync(display(), False);
    int seen = 0;
    XEvent unused;
    XCheckIfEvent(display(), &unused, countRelease, reinterpret_cast<XPointer>(&seen));
    if (seen >= count || waited >= waitMs) return seen >= count;
    FXThread::sleep(5000000);
  }
}

// A second connection asks for CLIPBOARD as UTF8_STRING into KV_PASTED on a 1×1 window it never
// maps. The result is empty when there is no display, no reply in time, or a refusal with property
// None.
std::string kvXClipboardOfOthers(int waitMs) {
  FXApp* app = FXApp::instance();
  Display* other = XOpenDisplay(DisplayString(display()));
  if (!other) return std::string();
  const Window asking = XCreateSimpleWindow(other, DefaultRootWindow(other), 0, 0, 1, 1, 0, 0, 0);
  const Atom clipboard = XInternAtom(other, "CLIPBOARD", False);
  const Atom utf8 = XInternAtom(other, "UTF8_STRING", False);
  const Atom into = XInternAtom(other, "KV_PASTED", False);
  XConvertSelection(other, clipboard, utf8, into, asking, CurrentTime);
  XFlush(other);
  std::string text;
  for (int waited = 0; waited <= waitMs; waited += 5) {
    // This program answers from its own event loop.
    app->runWhileEvents();
    XEvent event;
    if (XCheckTypedWindowEvent(other, asking, SelectionNotify, &event)) {
      if (event.xselection.property != None) {
        Atom type;
        int format;
        unsigned long items, left;
        unsigned char* data = nullptr;
        // Reads the whole property and deletes it. With format 8 the length is items bytes; with
        // format 32 it would be items × 4.
        if (XGetWindowProperty(other, asking, into, 0, 1 << 20, True, AnyPropertyType, &type, &format, &items, &left,
                               &data) == Success &&
            data) {
          text.assign(reinterpret_cast<const char*>(data), items * (format / 8));
          XFree(data);
        }
      }
      break;
    }
    FXThread::sleep(5000000);
  }
  XDestroyWindow(other, asking);
  XCloseDisplay(other);
  return text;
}

// Kept behind a pointer; stop is atomic because the test thread sets it while the server thread
// reads it.
struct kvXOtherClipboard::sState {
  Display* other = nullptr;
  Window owner = 0;
  std::string bytes;
  Atom type = 0, targets = 0;
  std::atomic<bool> stop{false};
  std::thread server;
};

// Owns the named selection from a second connection and offers TARGETS and the given type. held
// tells whether the ownership took.
kvXOtherClipboard::kvXOtherClipboard(const std::string& bytes, const char* type, const char* selection)
    : state(new sState) {
  state->bytes = bytes;
  state->other = XOpenDisplay(DisplayString(display()));
  if (!state->other) return;
  Display* other = state->other;
  state->owner = XCreateSimpleWindow(other, DefaultRootWindow(other), 0, 0, 1, 1, 0, 0, 0);
  state->type = XInternAtom(other, type, False);
  state->targets = XInternAtom(other, "TARGETS", False);
  const Atom clipboard = XInternAtom(other, selection, False);
  XSetSelectionOwner(other, clipboard, state->owner, CurrentTime);
  held = XGetSelectionOwner(other, clipboard) == state->owner;
  XSync(other, False);
  // From here on only the thread uses the connection.
  state->server = std::thread([this] { serve(); });
}

// Polls every 2 ms. TARGETS is answered with two atoms, and any other target with the bytes as
// format-8 data of the given type.
void kvXOtherClipboard::serve() {
  Display* other = state->other;
  while (!state->stop) {
    if (!XPending(other)) {
      FXThread::sleep(2000000);
      continue;
    }
    XEvent event;
    XNextEvent(other, &event);
    if (event.type != SelectionRequest) continue;
    const XSelectionRequestEvent& asked = event.xselectionrequest;
    XEvent answer = {};
    answer.xselection.type = SelectionNotify;
    answer.xselection.display = other;
    answer.xselection.requestor = asked.requestor;
    answer.xselection.selection = asked.selection;
    answer.xselection.target = asked.target;
    answer.xselection.time = asked.time;
    answer.xselection.property = None;
    // A request without a property names the target as the property, as the ICCCM convention has
    // it.
    const Atom into = asked.property != None ? asked.property : asked.target;
    if (asked.target == state->targets) {
      const Atom offered[] = {state->targets, state->type};
      XChangeProperty(other, asked.requestor, into, XA_ATOM, 32, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(offered), 2);
      answer.xselection.property = into;
    } else {
      XChangeProperty(other, asked.requestor, into, state->type, 8, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(state->bytes.data()),
                      static_cast<int>(state->bytes.size()));
      answer.xselection.property = into;
    }
    XSendEvent(other, asked.requestor, False, NoEventMask, &answer);
    XFlush(other);
  }
}

kvXOtherClipboard::~kvXOtherClipboard() {
  // The thread is stopped before the connection closes, because only the thread uses it. When the
  // display failed to open there is no thread, and only the state is deleted.
  if (state->server.joinable()) {
    state->stop = true;
    state->server.join();
  }
  if (state->other) {
    XDestroyWindow(state->other, state->owner);
    XCloseDisplay(state->other);
  }
  delete state;
}

static int xErrors = 0;

static int countError(Display*, XErrorEvent*) {
  // Counts the error and otherwise ignores it; Xlib does not use the return value.
  xErrors++;
  return 0;
}

kvXErrors::kvXErrors() {
  // Errors from earlier requests reach the previous handler before the count starts at 0.
  XSync(display(), False);
  xErrors = 0;
  // The previous handler is kept as void*, the header's type, and restored by the destructor.
  previous = reinterpret_cast<void*>(XSetErrorHandler(countError));
}

kvXErrors::~kvXErrors() {
  // Errors from requests made while this object lived are counted before the old handler returns.
  XSync(display(), False);
  XSetErrorHandler(reinterpret_cast<XErrorHandler>(previous));
}

int kvXErrors::count() const {
  // Syncs first, so that errors from requests already made are in the count.
  XSync(display(), False);
  return xErrors;
}
