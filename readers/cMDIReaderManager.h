#pragma once
// The reader settings window: the serial port, the plate reader and the
// reader's line settings. There is no Cancel: every change is stored in the
// settings section "readercomm" and written to disk at once, where plate
// acquisition reads it.
#include <fx.h>

#include "cMDISingle.h"
#include "cReadersObject.h"

class cMDIReaderManager : public cMDISingle {
  FXDECLARE(cMDIReaderManager)
protected:
  cMDIReaderManager() {}

public:
  enum {
    ID_WINDOW = 54,
    ID_READER = 55,
    ID_BAUD = 56,
    ID_PARITY = 57,
    ID_DATA = 58,
    ID_STOP = 59,
    ID_PORT = 60,
    ID_DONE = 61,
    ID_DEFAULT = 62,
  };

  cMDIReaderManager(FXMDIClient* client, const FXString& title, FXIcon* icon, FXPopup* menu, FXuint options,
                    FXint x, FXint y, FXint w, FXint h);
  virtual ~cMDIReaderManager();
  virtual void create();

  // Opens the window, or brings the open one forward without reading the
  // settings again.
  static void load(FXMDIClient* client, FXPopup* menu);
  static void unload();
  // Shows or clears the custom-settings mark.
  virtual void update();

  long onCmdClose(FXObject*, FXSelector, void*);
  long onCmdDefault(FXObject*, FXSelector, void*);
  long onCmdApply(FXObject*, FXSelector, void*);

  FXListBox* getReaderBox() const { return readerBox; }
  FXListBox* getPortBox() const { return portBox; }
  FXListBox* getBaudBox() const { return baudBox; }
  FXListBox* getDataBox() const { return dataBox; }
  FXListBox* getParityBox() const { return parityBox; }
  FXListBox* getStopBox() const { return stopBox; }
  FXLabel* getCustomLabel() const { return customLabel; }

  // The list entries a reader's default settings select.
  struct sEntries {
    int baud, data, parity, stop;
  };
  static sEntries defaultEntries(const sReadersSettings& settings);
  // The entry of a list whose text is exactly `text`; the first entry when
  // none is.
  static int entryOf(FXListBox* box, const FXString& text);
  // The port list shows each port with the device it opens; the port name
  // alone is stored. The entry of a stored port name (the first for others).
  static int portEntryOf(const FXString& port);
  static FXString portText(const FXString& port, const FXString& device);
  // The port name of an entry, and of the selected one.
  static FXString portName(int entry);
  FXString selectedPort() const;

private:
  FXLabel* customLabel = nullptr;
  FXListBox* readerBox = nullptr;
  FXListBox* portBox = nullptr;
  FXListBox* baudBox = nullptr;
  FXListBox* dataBox = nullptr;
  FXListBox* parityBox = nullptr;
  FXListBox* stopBox = nullptr;
  sReadersListObject* readers = nullptr;  // the registry when the window was built

  // Selects the stored texts, or the first port and reader with its
  // defaults (written at once) when no port was ever stored.
  void loadSettings();
  // Puts beside each port the device it opens as the settings file says now.
  void showDevices();
  void apply();
  sEntries selectedDefaults() const;
};

extern cMDIReaderManager* oMDIReaderManager;
