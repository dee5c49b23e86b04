#include "kvTestSupport.h"

#include <FXPNGImage.h>
#include <poll.h>

#include <algorithm>

#include "cLanguage.h"
#include "cWinMain.h"
#include "core.h"
#include "kvGeneratedCases.h"
#include "kvMessage.h"
#include "kvSettings.h"
#include "kvTestDatabase.h"

// After the toolkit's headers: Xlib defines short macro names.
#include <X11/Xlib.h>

// Runs all the toolkit has to do now. runWhileEvents() alone stops at the
// first expose event it puts aside for later, so the events behind it stayed
// in the client's queue, thousands after a few tests, and every later wait
// worked through them first. Stops when the code under test quits the
// application, and when the work never runs out (a guard against a timer
// that keeps coming due).
static void runPending(FXApp* app) {
  const FXlong guard = FXThread::time() + 10 * 1000000000LL;
  while (app->runWhileEvents() && app->peekEvent() && FXThread::time() < guard) {
  }
}

void kvPump(int rounds) {
  for (int i = 0; i < rounds; i++) {
    runPending(oApplicationManager);
    oApplicationManager->forceRefresh();
    // The round trip reads what the display exposed meanwhile: painted now,
    // not left for the next wait (a picture taken at once showed it unpainted).
    oApplicationManager->flush(true);
    if (oApplicationManager->isInitialized()) oApplicationManager->repaint();
  }
}

bool kvViewable(FXWindow* window) {
  if (!window || !window->id()) return false;
  XWindowAttributes a;
  Display* display = static_cast<Display*>(window->getApp()->getDisplay());
  return XGetWindowAttributes(display, window->id(), &a) && a.map_state == IsViewable;
}

bool kvWaitShown(FXWindow* window) {
  // The display exposes a window as it maps it, before it answers the
  // question that finds it mapped: the pump then paints those exposes.
  const bool shown = kvWaitFor([&] { return kvViewable(window); });
  kvPump();
  return shown;
}

cWinMain* kvOpenMainWindow() {
  cWinMain* win = new cWinMain(oApplicationManager, APP_NAME);
  oWinMain = win;
  kvMessage::defaultOwner = win;
  win->create();
  win->onSplashHide(nullptr, 0, nullptr);
  kvPump();
  return win;
}

cWinMain* kvMainWindowOverGeneratedCases(int count, int perReading) {
  static cWinMain* win = nullptr;
  static bool made = false;
  if (made) return win;
  made = true;
  kvTestApp();
  kvResetProgramState();
  cWinMain* opened = kvOpenMainWindow();
  // Removed when the program ends.
  static kvTestDatabase db("poultry", "Bench");
  if (db.opened() && kvStoreGeneratedCases(db.link(), count, perReading)) win = opened;
  return win;
}

void kvFixMainWindowToScreen(int screenWidth, int screenHeight) {
  kvFixMainWindowSize(screenWidth - 8, screenHeight - 56);
}

void kvFixMainWindowSize(int width, int height) {
  kvWriteFile(kvSettingsFile(), "[settings]\nwinMainMax=0\nwinMainMin=0\nwinMainX=0\nwinMainY=0\nwinMainW=" +
                                    std::to_string(width) + "\nwinMainH=" + std::to_string(height) + "\n");
  oApplicationManager->reg().clear();
  oApplicationManager->reg().read();
  kvSettings::remember();
}

static std::vector<const kvAttendant*>& attendants() {
  static std::vector<const kvAttendant*> all;
  return all;
}

kvAttendant::kvAttendant() { attendants().push_back(this); }

kvAttendant::~kvAttendant() {
  auto& all = attendants();
  all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

bool kvAttendant::any() {
  for (const kvAttendant* a : attendants())
    if (a->attending()) return true;
  return false;
}

std::function<void(FXTopWindow*)> kvUnattendedWindow;

FXDEFMAP(kvAutoAnswer) kvAutoAnswerMap[] = {
    FXMAPFUNC(SEL_TIMEOUT, kvAutoAnswer::ID_TIMER, kvAutoAnswer::onTimeout),
};
FXIMPLEMENT(kvAutoAnswer, FXObject, kvAutoAnswerMap, ARRAYNUMBER(kvAutoAnswerMap))

kvAutoAnswer::kvAutoAnswer(FXApp* a, int ms) : app(a), everyMs(ms) { app->addTimeout(this, ID_TIMER, everyMs); }

kvAutoAnswer::~kvAutoAnswer() { app->removeTimeout(this, ID_TIMER); }

void kvAutoAnswer::push(FXSelector id, std::function<void(FXTopWindow*)> before) {
  queue.push_back({id, before});
}

FXDEFMAP(kvLater) kvLaterMap[] = {FXMAPFUNC(SEL_TIMEOUT, 1, kvLater::onTimeout)};
FXIMPLEMENT(kvLater, FXObject, kvLaterMap, ARRAYNUMBER(kvLaterMap))

kvLater::kvLater(FXApp* a, std::function<void()> t, int ms) : app(a), task(std::move(t)) { app->addTimeout(this, 1, ms); }

kvLater::~kvLater() { app->removeTimeout(this, 1); }

long kvLater::onTimeout(FXObject*, FXSelector, void*) {
  ran = true;
  if (task) task();
  return 1;
}

FXDialogBox* kvShownWaitBox() {
  for (FXWindow* w = FXApp::instance()->getRootWindow()->getFirst(); w; w = w->getNext())
    if (FXDialogBox* d = dynamic_cast<FXDialogBox*>(w))
      if (d->shown() && d->getTitle() == kvText("str_report_wtitle")) return d;
  return nullptr;
}

// Collects the texts of the labels inside a window (the message of a box).
static void collectLabels(FXWindow* w, std::string& out) {
  for (FXWindow* c = w->getFirst(); c; c = c->getNext()) {
    if (c->isMemberOf(FXMETACLASS(FXLabel)) && !c->isMemberOf(FXMETACLASS(FXButton))) {
      FXString t = static_cast<FXLabel*>(c)->getText();
      if (!t.empty()) {
        if (!out.empty()) out += "\n";
        out += t.text();
      }
    }
    collectLabels(c, out);
  }
}

// A window without any button (a wait box) takes no answer.
static bool hasButton(FXWindow* w) {
  for (FXWindow* c = w->getFirst(); c; c = c->getNext())
    if (dynamic_cast<FXButton*>(c) || hasButton(c)) return true;
  return false;
}

long kvAutoAnswer::onTimeout(FXObject*, FXSelector, void*) {
  FXWindow* modal = app->getModalWindow();
  if (modal && (!queue.empty() || hasFallback) && modal->shown() && hasButton(modal)) {
    Answer a{fallback, nullptr};
    if (!queue.empty()) {
      a = queue.front();
      queue.erase(queue.begin());
    }
    FXTopWindow* top = dynamic_cast<FXTopWindow*>(modal);
    titles.push_back(top ? top->getTitle().text() : "");
    std::string text;
    collectLabels(modal, text);
    texts.push_back(text);
    if (a.before && top) a.before(top);
    modal->handle(this, FXSEL(SEL_COMMAND, a.id), nullptr);
  }
  app->addTimeout(this, ID_TIMER, everyMs);
  return 1;
}

// Writes a picture to a PNG file; false when it could not be written.
static bool savePng(FXPNGImage& image, const std::string& file) {
  FXFileStream stream;
  if (!stream.open(kvPicturePath(file).c_str(), FXStreamSave)) return false;
  const bool ok = image.savePixels(stream);
  stream.close();
  return ok;
}

bool kvScreenshot(FXWindow* window, const std::string& file) {
  kvPump();
  FXint w = window->getWidth(), h = window->getHeight();
  if (w <= 0 || h <= 0) return false;
  FXPNGImage image(window->getApp(), nullptr, IMAGE_KEEP | IMAGE_SHMI | IMAGE_SHMP, w, h);
  image.create();
  {
    FXDCWindow dc(&image);
    dc.drawArea(window, 0, 0, w, h, 0, 0);
  }
  image.restore();
  return savePng(image, file);
}

std::string kvNumberedWords(const char* word, int n) {
  std::string text;
  for (int i = 1; i <= n; i++) text += (i > 1 ? " " : "") + std::string(FXStringFormat("%s%03d", word, i).text());
  return text;
}

std::string kvWindowText(FXWindow* window) {
  std::string text;
  collectLabels(window, text);
  return text;
}

long kvCommand(FXObject* target, FXSelector id, void* data) {
  return target->handle(nullptr, FXSEL(SEL_COMMAND, id), data);
}

long kvKey(FXWindow* window, FXuint keysym, FXuint state) {
  FXEvent ev;
  ev.type = SEL_KEYPRESS;
  ev.code = keysym;
  ev.state = state;
  // No release follows: the press may destroy the window (a splash).
  return window->handle(window, FXSEL(SEL_KEYPRESS, 0), &ev);
}

std::pair<long, long> kvStroke(FXWindow* window, FXuint keysym, const FXString& text, FXuint state) {
  FXEvent ev;
  ev.type = SEL_KEYPRESS;
  ev.code = keysym;
  // Always set: a stray Control bit turns Backspace into a word's deletion.
  ev.state = state;
  ev.text = text;
  const long pressed = window->handle(window, FXSEL(SEL_KEYPRESS, 0), &ev);
  ev.type = SEL_KEYRELEASE;
  const long released = window->handle(window, FXSEL(SEL_KEYRELEASE, 0), &ev);
  return {pressed, released};
}

long kvClick(FXWindow* window, FXint x, FXint y) {
  FXEvent ev;
  ev.type = SEL_LEFTBUTTONPRESS;
  ev.code = LEFTBUTTON;
  ev.win_x = x;
  ev.win_y = y;
  ev.click_count = 1;
  return window->handle(window, FXSEL(SEL_LEFTBUTTONPRESS, 0), &ev);
}

void kvPressRelease(FXWindow* window, FXint x, FXint y, FXint clicks) {
  FXEvent ev{};
  ev.type = SEL_LEFTBUTTONPRESS;
  ev.code = ev.click_button = LEFTBUTTON;
  ev.win_x = ev.click_x = x;
  ev.win_y = ev.click_y = y;
  ev.click_count = clicks;
  ev.state = 0;
  window->handle(window, FXSEL(SEL_LEFTBUTTONPRESS, 0), &ev);
  ev.type = SEL_LEFTBUTTONRELEASE;
  ev.state = LEFTBUTTONMASK;
  window->handle(window, FXSEL(SEL_LEFTBUTTONRELEASE, 0), &ev);
}

bool kvHasChild(FXWindow* parent, const FXWindow* window) {
  for (FXWindow* c = parent ? parent->getFirst() : nullptr; c; c = c->getNext())
    if (c == window) return true;
  return false;
}

bool kvWaitFor(const std::function<bool()>& done, int ms) {
  FXApp* app = oApplicationManager;
  const FXlong end = FXThread::time() + static_cast<FXlong>(ms) * 1000000;
  while (!done()) {
    if (FXThread::time() > end) return false;
    // An expose put aside, a chore or a step of the GUI update also answer
    // false: go on at once while there is more to do.
    if (app->runOneEvent(false) || app->peekEvent()) continue;
    // Idle: until the display sends something, or a little while for the
    // timers.
    if (Display* display = static_cast<Display*>(app->getDisplay())) {
      pollfd input = {ConnectionNumber(display), POLLIN, 0};
      poll(&input, 1, 2);
    } else {
      FXThread::sleep(2000000);
    }
  }
  return true;
}

// Copies the window including its children (the toolkit clips them away by default).
static bool grabTree(FXWindow* window, FXImage& image) {
  FXint w = window->getWidth(), h = window->getHeight();
  if (w <= 0 || h <= 0) return false;
  image.create();
  {
    FXDCWindow dc(&image);
    dc.clipChildren(FALSE);
    dc.drawArea(window, 0, 0, w, h, 0, 0);
  }
  image.restore();
  return true;
}

std::vector<FXColor> kvWindowPixels(FXWindow* window) {
  kvWaitShown(window);
  FXImage image(window->getApp(), nullptr, IMAGE_KEEP, window->getWidth(), window->getHeight());
  if (!grabTree(window, image)) return {};
  return std::vector<FXColor>(image.getData(), image.getData() + window->getWidth() * window->getHeight());
}

// Whether some ancestor (the screen included) cuts off part of the window.
static bool cutOff(FXWindow* window) {
  for (FXWindow* p = window->getParent(); p; p = p->getParent()) {
    FXint x = 0, y = 0;
    window->translateCoordinatesTo(x, y, p, 0, 0);
    if (x < 0 || y < 0 || x + window->getWidth() > p->getWidth() || y + window->getHeight() > p->getHeight())
      return true;
  }
  return false;
}

// Puts the window on top where the window manager shows it whole, if it can,
// and lets it paint: the manager maps and resizes in its own time, and the
// toolkit lays out and paints only when idle.
static void bringUp(FXWindow* window) {
  FXWindow* top = window->getShell();
  if (!top->shown()) top->show();
  for (FXWindow* w = window; w && w->getParent(); w = w->getParent()) w->raise();
  kvWaitFor([&] { return kvViewable(window); });
  auto* shell = dynamic_cast<FXTopWindow*>(top);
  if (shell && shell != window && !shell->isMaximized() && cutOff(window)) {
    shell->maximize();
    kvWaitFor([&] { return shell->isMaximized() && !cutOff(window); }, 2000);
  }
  for (int i = 0; i < 4; i++) {
    kvWaitFor([] { return false; }, 80);
    oApplicationManager->forceRefresh();
    oApplicationManager->repaint();
    oApplicationManager->flush(true);
  }
  XSync(static_cast<Display*>(window->getApp()->getDisplay()), False);
}

bool kvScreenshotTree(FXWindow* window, const std::string& file) {
  kvPump();
  bringUp(window);
  FXPNGImage image(window->getApp(), nullptr, IMAGE_KEEP, window->getWidth(), window->getHeight());
  if (!grabTree(window, image)) return false;
  return savePng(image, file);
}

bool kvScreenGrab(FXWindow* window, const std::string& file) {
  kvPump();
  bringUp(window);
  FXint w = window->getWidth(), h = window->getHeight();
  if (w <= 0 || h <= 0) return false;
  FXint x = 0, y = 0;
  window->translateCoordinatesTo(x, y, window->getRoot(), 0, 0);
  FXPNGImage image(window->getApp(), nullptr, IMAGE_KEEP | IMAGE_SHMI | IMAGE_SHMP, w, h);
  image.create();
  {
    FXDCWindow dc(&image);
    dc.clipChildren(false);
    dc.drawArea(window->getRoot(), x, y, w, h, 0, 0);
  }
  image.restore();
  return savePng(image, file);
}

std::map<FXHotKey, FXObject*> kvHotKeys(FXWindow* window) {
  std::map<FXHotKey, FXObject*> keys;
  FXAccelTable* table = window->getAccelTable();
  if (!table) return keys;
  for (FXuint sym = 0x20; sym <= 0xff; sym++) {
    const FXHotKey code = MKUINT(sym, ALTMASK);
    if (table->hasAccel(code)) keys[code] = table->targetOfAccel(code);
  }
  return keys;
}

FXPrinter kvPostScriptJob(const std::string& file, int pages) {
  FXPrinter job;
  job.name = file.c_str();
  job.firstpage = job.currentpage = job.frompage = 1;
  job.lastpage = job.topage = pages;
  job.mediasize = 0;
  job.mediawidth = 595.27559;
  job.mediaheight = 841.88976;
  job.leftmargin = job.rightmargin = job.topmargin = job.bottommargin = 80;
  job.numcopies = 1;
  job.flags = PRINT_DEST_FILE | PRINT_COLOR;
  return job;
}

const std::vector<kvReportFace> kvReportFaces = {
    {"Helvetica", 7, FXFont::Normal}, {"Helvetica", 8, FXFont::Normal},       {"Arial", 8, FXFont::Bold},
    {"Courier", 8, FXFont::Normal},   {"Times New Roman", 7, FXFont::Normal}, {"Arial Black", 9, FXFont::Normal},
    {"Arial", 16, FXFont::Bold}};
