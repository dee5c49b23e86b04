#include "core.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "cLanguage.h"
#include "cApplication.h"
#include "cDataLink.h"
#include "cDatabaseManager.h"
#include "kvHooks.h"
#include "kvMessage.h"
#include "kvPlatform.h"
#include "kvSettings.h"

const char* const APP_NAME = "Kavrel Software";
// No "/" in here: the vendor names a folder of the settings file.
const char* const VENDOR_NAME = "Vardok & Sons - The Experts (www.vardok-sons.example)";
const char* const APP_VERSION = "1.3.6";

static FXString folderPath(const char* name) {
  return FXPath::absolute(FXSystem::getCurrentDirectory(), name) + PATHSEPSTRING;
}

// Fixed before main runs; PACKAGES_PATH first.
FXString PACKAGES_PATH = folderPath("core-packages");
FXString DATABASES_PATH = folderPath("data-databases");

FXApp* oApplicationManager = nullptr;
cLanguage* oLanguage = nullptr;
cWinMain* oWinMain = nullptr;
cDataLink* oDataLink = nullptr;
bool APP_CREATED = false;
bool APP_ITERATE = false;

sKvHooks kvHooks;

static const unsigned int THIS_VERSION = 1001003006u;

unsigned int installedVersionValue(const FXString& version) {
  FXint first = version.find('.');
  FXString major = first < 0 ? version : version.left(first);
  FXString minor, patch;
  if (first >= 0) {
    FXint second = version.find('.', first + 1);
    if (second < 0) {
      minor = version.mid(first + 1, version.length());
    } else {
      minor = version.mid(first + 1, second - first - 1);
      patch = version.mid(second + 1, version.length());
    }
  }
  FXString text;
  text.format("1%03d%03d%03d", kvParseInt32(major), kvParseInt32(minor), kvParseInt32(patch));
  return static_cast<unsigned int>(kvParseInt32(text));
}

bool installedVersionIsNewer(const FXString& version) { return installedVersionValue(version) > THIS_VERSION; }

void ensureAppCreated() {
  if (!APP_CREATED && oApplicationManager) {
    APP_CREATED = true;
    oApplicationManager->create();
  }
}

bool saveSettingsAtQuit() {
  if (!oApplicationManager) return true;
  // The session's settings are lost with the program, or a write the disk
  // failed may have left lines of the lab's lost (even where this write
  // goes through, or finds the values already there): the user hears which,
  // and of what to mend.
  const bool saved = kvSettings::write();
  if (saved && !kvSettings::diskFailed()) return true;
  const FXString missing = kvSettings::missing();
  FXString told;
  if (saved)
    told = kvText("str_settings_earlierfailed") + "\n" + kvSettings::file();
  else if (missing.empty())
    told = kvText("str_settings_notsaved") + "\n" + kvSettings::file();
  else
    told = kvText("str_settings_linkgone") + "\n" + kvSettings::file() + "\n" + kvText("str_settings_missing") +
           "\n" + missing;
  kvMessage::error(nullptr, MBOX_OK, kvText("str_error"), told);
  return saved;
}

void fatalError(const FXString& text) {
  ensureAppCreated();
  kvMessage::appError(MBOX_OK, "Fatal Error Occured", text);
  // The toolkit's exit writes its whole copy of the settings: ours first,
  // merged, leaves it nothing to write.
  if (oApplicationManager) kvSettings::write();
  if (oApplicationManager) oApplicationManager->exit(0);
  std::exit(0);
}

bool mainCanQuit() {
  if (oLanguage && !oLanguage->canQuit()) return false;
  return !kvHooks.mainWindowCanQuit || kvHooks.mainWindowCanQuit();
}

void mainSaveSettings() {
  if (oLanguage) oLanguage->saveSettings();
  if (kvHooks.mainWindowSaveSettings) kvHooks.mainWindowSaveSettings();
}

void quitProgram() {
  saveSettingsAtQuit();
  if (oApplicationManager) oApplicationManager->exit(0);
  std::exit(0);
}

int initiateCore(int argc, char** argv) {
  APP_CREATED = false;
  APP_ITERATE = false;

  oApplicationManager = new cApplication(APP_NAME, VENDOR_NAME);
  oApplicationManager->init(argc, argv);
  kvSettings::remember();

  if (installedVersionIsNewer(oApplicationManager->reg().readStringEntry("settings", "install_version", "")))
    fatalError("A newer version is already installed!");

  // Every label comes from the language, so it loads before any window.
  oLanguage = new cLanguage;
  oLanguage->loadDesignated(false);

  ensureAppCreated();

  if (kvHooks.buildMainWindow) kvHooks.buildMainWindow();
  if (kvHooks.routeInterrupt) kvHooks.routeInterrupt();
  oDataLink = new cDataLink;
  // Listing, creating and copying databases all take place in the folder.
  cDatabaseManager::makeFolder();
  oDataLink->openDesignated();
  if (kvHooks.inputTechnician) kvHooks.inputTechnician();

  APP_ITERATE = true;
  return oApplicationManager->run();
}

void setUpProcess() {
  // A limit on a file's size (`ulimit -f`) ends a write past it with
  // SIGXFSZ, which would end the program and lose the session without a
  // word. Ignored, the write fails as a full disk's does, and each writer
  // keeps what it had and tells.
  std::signal(SIGXFSZ, SIG_IGN);
}

int kavrelMain(int argc, char** argv) {
  setUpProcess();
  if (argc > 1 && FXString(argv[1]) == "--definitelyDeleteRegistry") {
    oApplicationManager = new FXApp(APP_NAME, VENDOR_NAME);
    // The wipe needs no display; one that failed is told where it was asked for.
    oApplicationManager->init(argc, argv, false);
    const bool wiped = kvSettings::wipe();
    if (!wiped) std::fprintf(stderr, "The settings could not be emptied: %s\n", kvSettings::file().text());
    oApplicationManager->exit(0);
    return wiped ? 0 : 1;
  }
  return initiateCore(argc, argv);
}
