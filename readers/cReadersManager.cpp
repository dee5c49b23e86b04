/*
 * Builds the reader registry and runs one plate reading. getReadersList creates each driver in
 * readerCodes order only to copy its title, code and defaults, then deletes it. acquire picks the
 * driver whose title matches the stored reader, lays the stored line settings over its defaults,
 * sets the filters, asks the user to go on, shows a progress box and hands the port and settings
 * to the driver.
 */
#include "cReadersManager.h"

#include <cstdlib>
#include <new>

#include "cLanguage.h"
#include "cWinMain.h"
#include "core.h"
#include "dReaders303PLUS.h"
#include "dReadersEL301.h"
#include "dReadersELX800.h"
#include "dReadersEMAX.h"
#include "dReadersMR5000.h"
#include "dReadersMSKANEX.h"
#include "dReadersTSUNRISE.h"
#include "kvMessage.h"
#include "kvPlatform.h"
#include "kvReaderValues.h"
#include "kvWaitCursor.h"

// When set, acquire returns its plate for the same arguments and shows nothing.
std::function<double*(const FXString&, const FXString&, int, int)> cReadersManager::scriptedPlates;
FXDialogBox* cReadersManager::progressBox = nullptr;

// Registry order: the settings window lists them so, entry 0 is the fallback.
static const int readerCodes[] = {1, 2, 4, 8, 9, 10, 3, 6, 5, 11};

// Must equal the length of readerCodes; both list functions loop this far.
int cReadersManager::getReadersCount() { return 10; }

// Code 7 and unknown codes give null; every code in readerCodes has a case. The caller deletes the
// driver.
cReadersObject* cReadersManager::getReadersObject(int code) {
  switch (code) {
    case 1: return new dReadersEMAX;
    case 2: return new dReadersELX800;
    case 3: return new dReadersMR5000;
    case 4: return new dReadersEL301;
    case 5: return new dReaders303PLUS;
    case 6: return new dReadersTSUNRISE;
    case 8: return new dReadersMSKANEXA;
    case 9: return new dReadersMSKANEXB;
    case 10: return new dReadersMSKANEXCUSTOM;
    case 11: return new dReadersPR2100;
    default: return nullptr;
  }
}

sReadersListObject* cReadersManager::getReadersList() {
  const int count = getReadersCount();
  // A malloc'd block whose titles are heap strings: it must go back through freeReadersList.
  auto* list = static_cast<sReadersListObject*>(std::malloc(count * sizeof(sReadersListObject)));
  if (!list) {
    kvMessage::error(nullptr, MBOX_OK, kvText("str_error"), kvText("str_memalloc"));
    return nullptr;
  }
  for (int i = 0; i < count; i++) {
    cReadersObject* driver = getReadersObject(readerCodes[i]);
    // Example: manufacturer "M" and model "X" give "(M) X", the text the settings window shows and
    // stores.
    list[i].title = new FXString("(" + driver->getManufacturer() + ") " + driver->getModel());
    list[i].code = driver->getCode();
    list[i].settings = driver->getSettings();
    delete driver;
  }
  return list;
}

void cReadersManager::freeReadersList(sReadersListObject* list) {
  if (!list) return;
  for (int i = 0; i < getReadersCount(); i++) delete list[i].title;
  std::free(list);
}

static FXString storedText(const char* key) {
  return oApplicationManager ? oApplicationManager->reg().readStringEntry("readercomm", key, "") : FXString("");
}

// Example: 9600 among the speeds comes back as it is; 9601 gives the fallback.
static int acceptedOr(int value, const int* accepted, int count, int fallback) {
  for (int i = 0; i < count; i++)
    if (accepted[i] == value) return value;
  return fallback;
}

sReadersSettings cReadersManager::storedSettings(const sReadersSettings& defaults) {
  static const int speeds[] = {600, 1200, 1800, 2400, 4800, 9600, 19200, 38400, 57600, 115200};
  static const int sizes[] = {5, 6, 7, 8};
  static const int stops[] = {1, 2};
  sReadersSettings s = defaults;
  // A stored text that kvParseInt32 does not turn into a listed value keeps the driver's default.
  s.baud = acceptedOr(kvParseInt32(storedText("baud")), speeds, 10, defaults.baud);
  s.dataBits = acceptedOr(kvParseInt32(storedText("data")), sizes, 4, defaults.dataBits);
  s.stopBits = acceptedOr(kvParseInt32(storedText("stop")), stops, 2, defaults.stopBits);
  FXString parity = storedText("parity");
  // Parity is stored as the list text: "Even" gives 2, and anything unrecognised keeps the
  // default.
  s.parity = parity == "None" ? 0 : parity == "Odd" ? 1 : parity == "Even" ? 2 : defaults.parity;
  return s;
}

void cReadersManager::setFilters(cReadersObject* driver, const FXString& filterA, const FXString& filterB) {
  // Without a measuring wavelength the reader reads by its own choice.
  if (filterA.empty() || kvWavelength(filterA) == 0) {
    driver->setFilterA("");
    driver->setFilterB("");
  } else {
    driver->setFilterA(filterA);
    driver->setFilterB(filterB.empty() || kvWavelength(filterB) == 0 ? FXString("") : filterB);
  }
}

FXString cReadersManager::promptText(int plate, int plates) {
  // Plates count from zero here: plate 0 of 3 reads " 1 / 3...", and only that first plate adds
  // the opening message.
  FXString count = FXStringFormat(" %d / %d...", plate + 1, plates);
  FXString text = kvText("str_reading_plate").trim() + count;
  return plate == 0 ? kvText("str_reading_message") + text : text;
}

FXString cReadersManager::progressText(int plate, int plates, cReadersObject* driver) {
  return kvText("str_reading_process") + FXStringFormat(" %d / %d ", plate + 1, plates) + "\n\n" +
         kvText("str_reading_using") +
         FXStringFormat(" %s %s", driver->getManufacturer().text(), driver->getModel().text()) + "\n\n" +
         kvText("str_reading_pwait");
}

namespace {

// The small modeless box shown while the reader works. It notes when it is on
// the screen: a window manager maps it in its own time.
class cReadingProgress : public FXDialogBox {
  FXDECLARE(cReadingProgress)
protected:
  cReadingProgress() {}

public:
  template <class Owner>
  explicit cReadingProgress(Owner* owner)
      : FXDialogBox(owner, kvText("str_reading_title"), DECOR_TITLE | DECOR_BORDER, 0, 0, 0, 0, 10, 10, 10, 10, 4, 4) {}
  // Noted before the base handler so the wait loop in showProgress sees it.
  long onMap(FXObject* sender, FXSelector sel, void* ptr) {
    mapped = true;
    return FXDialogBox::onMap(sender, sel, ptr);
  }
  bool mapped = false;
};

FXDEFMAP(cReadingProgress)
cReadingProgressMap[] = {
    FXMAPFUNC(SEL_MAP, 0, cReadingProgress::onMap),
};
FXIMPLEMENT(cReadingProgress, FXDialogBox, cReadingProgressMap, ARRAYNUMBER(cReadingProgressMap))

}  // namespace

// Shown only with a display.
static FXDialogBox* showProgress(const FXString& text) {
  FXApp* app = oApplicationManager;
  if (!app || !APP_CREATED || !app->isInitialized()) return nullptr;
  // Owned by the main window when there is one, else by the application; the template constructor
  // takes either.
  cReadingProgress* box = oWinMain ? new cReadingProgress(oWinMain) : new cReadingProgress(app);
  new FXLabel(box, text, nullptr, LABEL_NORMAL, 0, 0, 0, 0, 2, 2, 2, 2);
  box->create();
  box->show(PLACEMENT_SCREEN);
  box->setFocus();
  box->raise();
  // Laid out and on the screen now: the reader blocks the event loop that
  // would do it later (a second at most for the window manager).
  box->layout();
  // Up to 200 passes of 5 ms (the sleep takes nanoseconds), a second in all, stopping as soon as
  // the map event has come.
  for (int waited = 0; !box->mapped && waited < 1000; waited += 5) {
    app->flush(true);
    app->runWhileEvents();
    if (!box->mapped) FXThread::sleep(5000000);
  }
  // Painted too: the event loop puts the display's exposes aside for later.
  app->repaint();
  return box;
}

double* cReadersManager::acquire(const FXString& filterA, const FXString& filterB, int plate, int plates) {
  if (scriptedPlates) return scriptedPlates(filterA, filterB, plate, plates);

  sReadersListObject* list = getReadersList();
  if (!list) return nullptr;
  FXString title = storedText("reader");
  int index = 0;
  // An empty or unknown stored title keeps index 0, the first reader in registry order.
  for (int i = 0; i < getReadersCount(); i++)
    if (*list[i].title == title) {
      index = i;
      break;
    }
  cReadersObject* driver = getReadersObject(list[index].code);
  if (!driver) {
    freeReadersList(list);
    return nullptr;
  }
  // DTR/RTS and the time-out always come from the driver's defaults; only the line settings are
  // stored.
  const sReadersSettings defaults = driver->getSettings();
  const sReadersSettings settings = storedSettings(defaults);
  const FXString port = storedText("port");

  setFilters(driver, filterA, filterB);

  kvWaitCursor::pendingEvents();
  FXString caption = FXStringFormat("%s %s", APP_NAME, kvText("str_reading_title").text());
  // Cancel releases everything and returns null before any progress box or wait cursor.
  if (kvMessage::information(nullptr, MBOX_OK_CANCEL, caption, promptText(plate, plates)) != MBOX_CLICKED_OK) {
    freeReadersList(list);
    delete driver;
    return nullptr;
  }

  // A reading started from an event the driver lets run has a box of its
  // own; this one stays this call's to take down.
  FXDialogBox* const shownBefore = progressBox;
  FXDialogBox* const box = showProgress(progressText(plate, plates, driver));
  progressBox = box;
  kvWaitCursor::begin();
  kvWaitCursor::pendingEvents();
  double* result = driver->acquire(port, settings.baud, settings.dataBits, settings.parity, settings.stopBits,
                                   defaults.dtrRts, defaults.timeout);
  kvWaitCursor::end();
  // Null when there is no display, so there is nothing to take down.
  if (box) {
    box->hide();
    delete box;
  }
  progressBox = shownBefore;
  freeReadersList(list);
  delete driver;
  return result;
}
