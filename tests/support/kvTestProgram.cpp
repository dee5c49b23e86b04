#include "kvTestProgram.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <utility>

#include "cApplication.h"
#include "cLanguage.h"
#include "cReadersManager.h"
#include "cReadingIdMaker.h"
#include "cSerialLink.h"
#include "cWinMain.h"
#include "core.h"
#include "kvEvaluator.h"
#include "kvHooks.h"
#include "kvMessage.h"
#include "kvPrintSystem.h"
#include "kvSettings.h"
#include "kvTestFiles.h"
#include "kvTestSupport.h"
#include "kvWaitCursor.h"
#include "kvWiring.h"

// After the toolkit's headers: Xlib defines short macro names.
#include <X11/Xlib.h>

namespace {
// The program's application object with two eyes for the tests: it counts the
// input it dispatches, and it meets a modal window nobody attends the moment
// its loop would wait for an answer (a test's own waits never block).
class kvTestApplication : public cApplication {
public:
  using cApplication::cApplication;

  bool getNextEvent(FXRawEvent& ev, bool blocking) override {
    if (blocking && answerUnattended()) blocking = false;
    return FXApp::getNextEvent(ev, blocking);
  }

  bool dispatchEvent(FXRawEvent& ev) override {
    const int type = ev.xany.type;
    const unsigned detail = type == KeyPress || type == KeyRelease         ? ev.xkey.keycode
                            : type == ButtonPress || type == ButtonRelease ? ev.xbutton.button
                                                                           : 0;
    const bool handled = cApplication::dispatchEvent(ev);
    dispatched[{type, detail}]++;
    return handled;
  }

  std::map<std::pair<int, unsigned>, unsigned long> dispatched;

private:
  // Tells of the modal window nobody attends and answers it as Escape does;
  // true when one was answered (its loop ends without waiting).
  bool answerUnattended() {
    FXTopWindow* modal = dynamic_cast<FXTopWindow*>(getModalWindow());
    if (!modal || !kvUnattendedWindow || kvAttendant::any()) return false;
    kvUnattendedWindow(modal);
    if (dynamic_cast<FXDialogBox*>(modal)) {
      modal->handle(this, FXSEL(SEL_COMMAND, FXDialogBox::ID_CANCEL), nullptr);
    } else {
      stopModal(modal, 0);
      modal->hide();
    }
    return true;
  }
};
}  // namespace

unsigned long kvDispatched(int type, unsigned detail) {
  auto* app = dynamic_cast<kvTestApplication*>(oApplicationManager);
  if (!app) return 0;
  auto at = app->dispatched.find({type, detail});
  return at == app->dispatched.end() ? 0 : at->second;
}

FXApp* kvTestApp(bool create) {
  static bool initialised = false;
  if (!initialised) {
    initialised = true;
    if (!getenv("KV_KEEP_HOME")) kvFreshHome();
    oApplicationManager = new kvTestApplication(APP_NAME, VENDOR_NAME);
    static int argc = 1;
    static char name[] = "kavrel-test";
    static char* argv[] = {name, nullptr};
    oApplicationManager->init(argc, argv, create);
    kvSettings::remember();
  }
  if (create) ensureAppCreated();
  return oApplicationManager;
}

namespace {
const char* kvSourceMissing() {
  if (!getenv("KV_SOURCE_DIR") || !FXStat::isDirectory((kvSourceDir() + "/core-packages/lEnglish").c_str()))
    return "KV_SOURCE_DIR must name the source tree (the folder of core-packages/lEnglish)";
  return nullptr;
}
}  // namespace

const char* kvWindowsMissing() {
  if (const char* missing = kvSourceMissing()) return missing;
  FXApp* app = kvTestApp(false);
  if (!app->getDisplay() && !app->openDisplay()) return "no display: run it under xvfb-run";
  return nullptr;
}

cLanguage* kvLoadEnglish() {
  static cLanguage* english = nullptr;
  PACKAGES_PATH = FXString((kvSourceDir() + "/core-packages").c_str()) + PATHSEPSTRING;
  if (!english) {
    // Said and ended here: the program's own "language not found" box would
    // wait for an answer before any test could.
    if (const char* missing = kvSourceMissing()) {
      fprintf(stderr, "%s\n", missing);
      exit(2);
    }
    english = new cLanguage;
    english->loadDesignated(FXString("English"));
  }
  oLanguage = english;
  return english;
}

void kvResetProgramState() {
  // Taken on the first call, before any test could move it.
  static const FXString databases = DATABASES_PATH;
  DATABASES_PATH = databases;
  kvLoadEnglish();
  APP_ITERATE = false;
  kvHooks = sKvHooks();
  kvWiring = sKvWiring();
  kvMessage::answers.clear();
  kvMessage::shown.clear();
  kvMessage::answered = nullptr;
  kvMessage::unexpected = nullptr;
  kvMessage::beforeModal = nullptr;
  kvMessage::defaultOwner = nullptr;
  kvWaitCursor::reset();
  cReadingIdMaker::forget();
  ClearAllVars();
  cSerialLink::clockSource = nullptr;
  cSerialLink::waiting = nullptr;
  cSerialLink::lastRequest = cSerialLink::sLineRequest();
  cReadersManager::scriptedPlates = nullptr;
  kvPrintSystem::submit = kvPrintSystem::cupsSubmit;
  kvPrintSystem::printers = kvPrintSystem::cupsPrinters;
  cWinMain::clockSource = [] { return time(nullptr); };
  kvSettings::hooks = kvSettings::sHooks();
  // Settings start empty, as under a new HOME (ours alone unless kept).
  if (oApplicationManager && !getenv("KV_KEEP_HOME")) {
    FXFile::remove(kvSettingsFile().c_str());
    oApplicationManager->reg().clear();
    kvSettings::remember();
  }
}

double kvStatusKB(const char* key) {
  FILE* f = fopen("/proc/self/status", "r");
  if (!f) return 0;
  char line[256];
  double kb = 0;
  const size_t n = strlen(key);
  while (fgets(line, sizeof(line), f))
    if (strncmp(line, key, n) == 0 && line[n] == ':') kb = atof(line + n + 1);
  fclose(f);
  return kb;
}
