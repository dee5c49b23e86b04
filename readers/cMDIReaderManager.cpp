/*
 * load keeps a single reader settings window, reached through oMDIReaderManager. loadSettings
 * selects the stored texts of the "readercomm" section, and every list change ends in apply, which
 * rewrites all six entries and the settings file at once. Choosing a reader or pressing Default
 * first resets the four line lists to that reader's defaults through defaultEntries, and update
 * marks any difference from them.
 */
#include "cMDIReaderManager.h"

#include "cLanguage.h"
#include "cListBox.h"
#include "cReadersManager.h"
#include "cSerialLink.h"
#include "core.h"
#include "kvResources.h"
#include "kvSettings.h"

// Set by the constructor and cleared by unload; load consults it so a second request raises the
// open window instead of building another.
cMDIReaderManager* oMDIReaderManager = nullptr;

FXDEFMAP(cMDIReaderManager) cMDIReaderManagerMap[] = {
    FXMAPFUNC(SEL_CLOSE, cMDIReaderManager::ID_WINDOW, cMDIReaderManager::onCmdClose),
    // The close box and the window menu's Close store the settings too.
    FXMAPFUNC(SEL_COMMAND, FXMDIChild::ID_MDI_CLOSE, cMDIReaderManager::onCmdClose),
    FXMAPFUNC(SEL_COMMAND, FXMDIChild::ID_MDI_MENUCLOSE, cMDIReaderManager::onCmdClose),
    FXMAPFUNC(SEL_COMMAND, cMDIReaderManager::ID_DONE, cMDIReaderManager::onCmdClose),
    FXMAPFUNC(SEL_COMMAND, cMDIReaderManager::ID_DEFAULT, cMDIReaderManager::onCmdDefault),
    FXMAPFUNC(SEL_COMMAND, cMDIReaderManager::ID_READER, cMDIReaderManager::onCmdDefault),
    FXMAPFUNC(SEL_COMMAND, cMDIReaderManager::ID_BAUD, cMDIReaderManager::onCmdApply),
    FXMAPFUNC(SEL_COMMAND, cMDIReaderManager::ID_PARITY, cMDIReaderManager::onCmdApply),
    FXMAPFUNC(SEL_COMMAND, cMDIReaderManager::ID_DATA, cMDIReaderManager::onCmdApply),
    FXMAPFUNC(SEL_COMMAND, cMDIReaderManager::ID_STOP, cMDIReaderManager::onCmdApply),
    FXMAPFUNC(SEL_COMMAND, cMDIReaderManager::ID_PORT, cMDIReaderManager::onCmdApply),
};
FXIMPLEMENT(cMDIReaderManager, cMDISingle, cMDIReaderManagerMap, ARRAYNUMBER(cMDIReaderManagerMap))

static const char* const section = "readercomm";
static const char* const ports[] = {"COM1", "COM2", "COM3", "COM4"};
// Entry i of the baud list shows speedValues[i], so the two tables must keep the same length and
// order.
static const char* const speeds[] = {"600 bps",   "1200 bps",  "1800 bps",  "2400 bps",  "4800 bps",
                                     "9600 bps",  "19200 bps", "38400 bps", "57600 bps", "115200 bps"};
static const int speedValues[] = {600, 1200, 1800, 2400, 4800, 9600, 19200, 38400, 57600, 115200};
static const char* const sizes[] = {"5 bits", "6 bits", "7 bits", "8 bits"};
static const char* const parities[] = {"None", "Odd", "Even"};
static const char* const stops[] = {"1 bit", "2 bits"};

static FXString text(const char* key) { return kvText(key); }

// ---------------------------------------------------------------- decisions

cMDIReaderManager::sEntries cMDIReaderManager::defaultEntries(const sReadersSettings& s) {
  // Example: 9600 baud, 8 data bits, parity 2 and 2 stop bits give baud 5, data 3, parity 2 and
  // stop 1; every value outside the lists falls back to entry 0.
  sEntries e = {0, 0, 0, 0};
  // A speed the list lacks, 600 included, is its first entry.
  for (int i = 1; i < 10; i++)
    if (speedValues[i] == s.baud) e.baud = i;
  e.data = s.dataBits >= 6 && s.dataBits <= 8 ? s.dataBits - 5 : 0;
  e.parity = s.parity == 1 || s.parity == 2 ? s.parity : 0;
  e.stop = s.stopBits == 2 ? 1 : 0;
  return e;
}

// Compares with the bare names, not the list texts, which may carry a device suffix; "COM5" or an
// empty text gives entry 0.
int cMDIReaderManager::portEntryOf(const FXString& port) {
  for (int i = 0; i < 4; i++)
    if (port == ports[i]) return i;
  return 0;
}

// Example: port "COM2" with device "d" gives "COM2  (d)", with two spaces before the parenthesis;
// an empty device leaves "COM2".
FXString cMDIReaderManager::portText(const FXString& port, const FXString& device) {
  return device.empty() ? port : port + "  (" + device + ")";
}

int cMDIReaderManager::entryOf(FXListBox* box, const FXString& wanted) {
  // Whole text, case-sensitive: the toolkit's own search matches prefixes.
  for (int i = 0; i < box->getNumItems(); i++)
    if (box->getItemText(i) == wanted) return i;
  return 0;
}

// ---------------------------------------------------------------- window

static FXListBox* listBox(FXComposite* parent, FXObject* target, FXSelector id, const char* const* items, int count,
                          int visible) {
  // Items go in array order, so list entry i is items[i], as the index arithmetic on these tables
  // assumes.
  FXListBox* box = new cListBox(parent, target, id, LISTBOX_NORMAL | FRAME_SUNKEN | FRAME_THICK | LAYOUT_FILL_X);
  for (int i = 0; i < count; i++) box->appendItem(items[i]);
  box->setNumVisible(visible);
  return box;
}

// A label with `above` pixels of space over it.
static FXLabel* caption(FXComposite* parent, const char* key, int above = 0) {
  return new FXLabel(parent, text(key), nullptr, LABEL_NORMAL, 0, 0, 0, 0, DEFAULT_PAD, DEFAULT_PAD, above, 0);
}

cMDIReaderManager::cMDIReaderManager(FXMDIClient* client, const FXString& title, FXIcon* icon, FXPopup* menu,
                                     FXuint options, FXint x, FXint y, FXint w, FXint h)
    : cMDISingle(client, title, icon, menu, options, x, y, w, h) {
  // Set first so that load, which reads the global after the new expression, and the destructor's
  // check both see this window.
  oMDIReaderManager = this;
  // Its own close request is 54. No target: an MDI child hands the messages
  // it does not handle to its target, and to itself that would never end.
  setSelector(ID_WINDOW);
  readers = cReadersManager::getReadersList();
  const int readerCount = readers ? cReadersManager::getReadersCount() : 0;

  FXVerticalFrame* frame = new FXVerticalFrame(this, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4);

  caption(frame, "str_rdrman_port");
  portBox = listBox(frame, this, ID_PORT, ports, 4, 4);

  caption(frame, "str_rdrman_readers", 10);
  FXVerticalFrame* raised =
      new FXVerticalFrame(frame, FRAME_RAISED | LAYOUT_FILL_X, 0, 0, 0, 0, 4, 4, 4, 4);
  raised->setBackColor(FXRGB(200, 200, 202));
  readerBox = new FXListBox(raised, this, ID_READER, LISTBOX_NORMAL | FRAME_SUNKEN | FRAME_THICK | LAYOUT_FILL_X);
  // Reader entries follow registry order, so an entry's index is also its index into readers, as
  // selectedDefaults assumes.
  for (int i = 0; i < readerCount; i++) readerBox->appendItem(*readers[i].title);
  readerBox->setNumVisible(readerCount < 15 ? readerCount : 15);
  readerBox->setTextColor(FXRGB(0, 0, 255));

  FXHorizontalFrame* columns =
      new FXHorizontalFrame(frame, LAYOUT_FILL_X | PACK_UNIFORM_WIDTH, 0, 0, 0, 0, 0, 0, 10, 0, 8, 0);
  FXVerticalFrame* left = new FXVerticalFrame(columns, LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4);
  caption(left, "str_rdrman_baud");
  baudBox = listBox(left, this, ID_BAUD, speeds, 10, 15);
  caption(left, "str_rdrman_parity");
  parityBox = listBox(left, this, ID_PARITY, parities, 3, 3);
  FXVerticalFrame* right = new FXVerticalFrame(columns, LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4);
  caption(right, "str_rdrman_data");
  dataBox = listBox(right, this, ID_DATA, sizes, 4, 4);
  caption(right, "str_rdrman_stop");
  stopBox = listBox(right, this, ID_STOP, stops, 2, 2);

  FXHorizontalFrame* buttons = new FXHorizontalFrame(frame, LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 10, 0, 4, 0);
  customLabel = new FXLabel(buttons, "", nullptr, LABEL_NORMAL | LAYOUT_FILL_X | LAYOUT_CENTER_Y | JUSTIFY_LEFT);
  customLabel->setTextColor(FXRGB(255, 0, 0));
  new FXButton(buttons, text("str_rdrman_done"), nullptr, this, ID_DONE,
               BUTTON_NORMAL | BUTTON_INITIAL | BUTTON_DEFAULT | LAYOUT_CENTER_Y, 0, 0, 0, 0, 12, 12,
               3, 3);
  new FXVerticalSeparator(buttons, SEPARATOR_GROOVE | LAYOUT_FILL_Y);
  new FXButton(buttons, text("str_rdrman_default"), nullptr, this, ID_DEFAULT, BUTTON_NORMAL | LAYOUT_CENTER_Y, 0, 0,
               0, 0, 12, 12, 3, 3);
  readerBox->setFocus();
}

cMDIReaderManager::~cMDIReaderManager() {
  // Cleared only if the global still names this window: after onCmdClose has unloaded it, a newer
  // window may already hold the global.
  if (oMDIReaderManager == this) unload();
  cReadersManager::freeReadersList(readers);
}

void cMDIReaderManager::create() { cMDISingle::create(); }

void cMDIReaderManager::load(FXMDIClient* client, FXPopup* menu) {
  if (oMDIReaderManager) {
    oMDIReaderManager->bringForward();
    return;
  }
  FXIcon* icon = new FXGIFIcon(client->getApp(), data_settings_readers);
  // The constructor stores itself in oMDIReaderManager, which the next lines use in place of this
  // expression's result.
  new cMDIReaderManager(client, text("str_rdrman_title"), icon, menu, MDI_TRACKING, 10, 10, 400, 290);
  oMDIReaderManager->create();
  oMDIReaderManager->loadSettings();
  oMDIReaderManager->setFocus();
}

void cMDIReaderManager::unload() { oMDIReaderManager = nullptr; }

void cMDIReaderManager::loadSettings() {
  showDevices();
  FXRegistry& reg = getApp()->reg();
  // A stored "port" marks that settings were ever written. Without it the first port and reader
  // are taken, and onCmdDefault applies that reader's defaults, which writes all six entries, so
  // the next load takes the branch below.
  if (!reg.existingEntry(section, "port")) {
    portBox->setCurrentItem(0, false);
    if (readerBox->getNumItems() > 0) readerBox->setCurrentItem(0, false);
    onCmdDefault(this, FXSEL(SEL_COMMAND, ID_DEFAULT), nullptr);
    return;
  }
  // Read, selected without change messages, and not written back.
  struct {
    const char* key;
    FXListBox* box;
  } keys[] = {{"port", portBox}, {"reader", readerBox}, {"parity", parityBox},
              {"baud", baudBox}, {"data", dataBox},     {"stop", stopBox}};
  for (const auto& k : keys) {
    // A missing key reads as "---", which matches no list text, so entryOf or portEntryOf gives
    // entry 0; for example, a missing "baud" shows "600 bps".
    const FXString stored = reg.readStringEntry(section, k.key, "---");
    // The port goes by name because the port list's texts carry device suffixes that the stored
    // name lacks.
    if (k.box == portBox)
      portBox->setCurrentItem(portEntryOf(stored));
    else if (k.box->getNumItems() > 0)
      k.box->setCurrentItem(entryOf(k.box, stored));
  }
  update();
}

void cMDIReaderManager::showDevices() {
  // The map is read from the file each time: a port mapped by hand since
  // shows where it leads now.
  for (int i = 0; i < 4; i++) portBox->setItemText(i, portText(ports[i], cSerialLink::devicePath(ports[i])));
}

FXString cMDIReaderManager::portName(int entry) { return entry >= 0 && entry < 4 ? FXString(ports[entry]) : FXString(); }

FXString cMDIReaderManager::selectedPort() const { return portName(portBox->getCurrentItem()); }

cMDIReaderManager::sEntries cMDIReaderManager::selectedDefaults() const {
  const int reader = readerBox->getCurrentItem();
  sReadersSettings settings = {600, 5, 0, 1, 0, 0};
  if (readers && reader >= 0 && reader < cReadersManager::getReadersCount()) settings = readers[reader].settings;
  return defaultEntries(settings);
}

// Only the four line lists are compared, so port and reader never set the mark. Example: a reader
// whose default is 9600 baud (entry 5) with "38400 bps" (entry 7) selected shows the custom text.
void cMDIReaderManager::update() {
  const sEntries d = selectedDefaults();
  const bool same = parityBox->getCurrentItem() == d.parity && baudBox->getCurrentItem() == d.baud &&
                    dataBox->getCurrentItem() == d.data && stopBox->getCurrentItem() == d.stop;
  customLabel->setText(same ? FXString() : text("str_rdrman_custom"));
}

static FXString current(FXListBox* box) {
  const int i = box->getCurrentItem();
  return i >= 0 ? box->getItemText(i) : FXString();
}

// update runs first so the mark reflects the change being stored. All six entries are written on
// every change, then the file is written at once, and the device texts are read again afterwards.
void cMDIReaderManager::apply() {
  update();
  FXRegistry& reg = getApp()->reg();
  reg.writeStringEntry(section, "port", selectedPort().text());
  reg.writeStringEntry(section, "parity", current(parityBox).text());
  reg.writeStringEntry(section, "baud", current(baudBox).text());
  reg.writeStringEntry(section, "data", current(dataBox).text());
  reg.writeStringEntry(section, "stop", current(stopBox).text());
  // The reader is stored by its full title; cReadersManager::acquire matches this text against the
  // registry to choose the driver.
  reg.writeStringEntry(section, "reader", current(readerBox).text());
  kvSettings::write();
  showDevices();
}

long cMDIReaderManager::onCmdApply(FXObject*, FXSelector, void*) {
  apply();
  return 1;
}

// Serves Default and a new reader choice; the boxes are set silently so only the final apply
// stores them.
long cMDIReaderManager::onCmdDefault(FXObject*, FXSelector, void*) {
  const sEntries d = selectedDefaults();
  parityBox->setCurrentItem(d.parity, false);
  stopBox->setCurrentItem(d.stop, false);
  dataBox->setCurrentItem(d.data, false);
  baudBox->setCurrentItem(d.baud, false);
  apply();
  return 1;
}

// apply comes first so every close path stores the selections; unload then drops the global so the
// destructor leaves it alone.
long cMDIReaderManager::onCmdClose(FXObject*, FXSelector, void*) {
  apply();
  unload();
  closeLater();
  return 1;
}
