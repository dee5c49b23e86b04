#pragma once
// Process globals, start-up and the end of the program.
#include <fx.h>

class cLanguage;
class cWinMain;
class cDataLink;

extern FXApp* oApplicationManager;
extern cLanguage* oLanguage;
extern cWinMain* oWinMain;
extern cDataLink* oDataLink;
extern bool APP_CREATED;
extern bool APP_ITERATE;
extern FXString PACKAGES_PATH;   // absolute "core-packages" folder, ending with the path separator
extern FXString DATABASES_PATH;  // absolute "data-databases" folder, ending with the path separator

extern const char* const APP_NAME;     // "Kavrel Software"
extern const char* const VENDOR_NAME;  // names the settings file together with APP_NAME
extern const char* const APP_VERSION;  // "1.3.6"

// What main() sets first for the whole process: a write past a limit on a
// file's size fails as a refused write, instead of ending the program.
void setUpProcess();
// What main() does: the settings wipe switch, otherwise the start-up sequence.
int kavrelMain(int argc, char** argv);
int initiateCore(int argc, char** argv);

// Value of an "install_version" text as "1%03d%03d%03d", saturated to 32 bits.
unsigned int installedVersionValue(const FXString& version);
// True when an installed version is newer than this build.
bool installedVersionIsNewer(const FXString& version);

// Creates the toolkit's windows once (before the first window is shown).
void ensureAppCreated();

[[noreturn]] void fatalError(const FXString& text);
bool mainCanQuit();
void mainSaveSettings();
// Writes the settings a last time; when they cannot be saved, or the disk
// failed an earlier write of them, says so in a box naming the file. False
// where they cannot be saved.
bool saveSettingsAtQuit();
[[noreturn]] void quitProgram();
