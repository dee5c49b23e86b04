#include "kvTestProgram.h"

#include <cstdlib>
#include <ctime>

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
#include "kvWaitCursor.h"
#include "kvWiring.h"

FXApp* kvTestApp(bool create) {
  static bool initialised = false;
  if (!initialised) {
    initialised = true;
    if (!getenv("KV_KEEP_HOME")) kvFreshHome();
    oApplicationManager = new cApplication(APP_NAME, VENDOR_NAME);
    static int argc = 1;
    static char name[] = "kavrel-test";
    static char* argv[] = {name, nullptr};
    oApplicationManager->init(argc, argv, create);
    kvSettings::remember();
  }
  if (create) ensureAppCreated();
  return oApplicationManager;
}

const char* kvWindowsMissing() {
  if (!getenv("KV_SOURCE_DIR") || !FXStat::isDirectory((kvSourceDir() + "/core-packages/lEnglish").c_str()))
    return "KV_SOURCE_DIR must name the source tree (the folder of core-packages/lEnglish)";
  FXApp* app = kvTestApp(false);
  if (!app->getDisplay() && !app->openDisplay()) return "no display: run it under xvfb-run";
  return nullptr;
}

cLanguage* kvLoadEnglish() {
  static cLanguage* english = nullptr;
  PACKAGES_PATH = FXString((kvSourceDir() + "/core-packages").c_str()) + PATHSEPSTRING;
  if (!english) {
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
  kvMessage::beforeModal = nullptr;
  kvMessage::defaultOwner = nullptr;
  kvWaitCursor::reset();
  cReadingIdMaker::forget();
  ClearAllVars();
  cSerialLink::msPerSecond = 1000;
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
