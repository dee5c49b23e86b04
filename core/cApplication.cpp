#include "cApplication.h"

#include <FXUTF16Codec.h>

#include <string>
#include <vector>

#include "kvUnicode.h"

// After the toolkit's headers: Xlib defines short macro names (this file is
// kept out of the batches of the unity build for them).
#include <X11/Xlib.h>

// An unmapped top-level window that holds what was taken over, form by form.
class cClipboardKeeper : public FXShell {
  FXDECLARE(cClipboardKeeper)
protected:
  cClipboardKeeper() {}

public:
  explicit cClipboardKeeper(FXApp* app) : FXShell(app, 0, 0, 0, 1, 1) {}

  struct sForm {
    FXDragType type;
    std::string bytes;
  };
  std::vector<sForm> forms;

  long onClipboardLost(FXObject* sender, FXSelector sel, void* ptr) {
    FXShell::onClipboardLost(sender, sel, ptr);
    forms.clear();
    return 1;
  }

  long onClipboardRequest(FXObject*, FXSelector, void* ptr) {
    const FXEvent* event = static_cast<const FXEvent*>(ptr);
    for (const sForm& f : forms) {
      if (f.type != event->target) continue;
      // The toolkit frees what it is handed.
      FXuchar* data = nullptr;
      if (!FXCALLOC(&data, FXuchar, f.bytes.size() + 1)) return 0;
      f.bytes.copy(reinterpret_cast<char*>(data), f.bytes.size());
      setDNDData(FROM_CLIPBOARD, f.type, data, static_cast<FXuint>(f.bytes.size()));
      return 1;
    }
    return 0;
  }
};

FXDEFMAP(cClipboardKeeper) cClipboardKeeperMap[] = {
    FXMAPFUNC(SEL_CLIPBOARD_LOST, 0, cClipboardKeeper::onClipboardLost),
    FXMAPFUNC(SEL_CLIPBOARD_REQUEST, 0, cClipboardKeeper::onClipboardRequest),
};

FXIMPLEMENT(cClipboardKeeper, FXShell, cClipboardKeeperMap, ARRAYNUMBER(cClipboardKeeperMap))

bool kvPastedText(const FXWindow* window, FXDNDOrigin origin, FXString& text) {
  bool eightBit = false;
  if (window->getDNDData(origin, FXWindow::utf8Type, text)) {
    eightBit = !kvIsUtf8(text.text(), static_cast<size_t>(text.length()));
  } else if (window->getDNDData(origin, FXWindow::utf16Type, text)) {
    FXUTF16LECodec unicode;
    text = unicode.mb2utf(text);
  } else if (window->getDNDData(origin, FXWindow::stringType, text)) {
    eightBit = true;
  } else {
    return false;
  }
  if (eightBit) {
    const std::string utf = kvEightBitText(text.text(), static_cast<size_t>(text.length()));
    text = FXString(utf.data(), static_cast<FXint>(utf.size()));
  }
  return true;
}

void kvPaste(FXWindow* window, FXDNDOrigin origin, bool editable, FXuint insertString) {
  if (!editable) {
    window->getApp()->beep();
    return;
  }
  FXString text;
  if (kvPastedText(window, origin, text))
    window->handle(window, FXSEL(SEL_COMMAND, insertString), const_cast<FXchar*>(text.text()));
}

cApplication::cApplication(const FXString& name, const FXString& vendor) : FXApp(name, vendor) {}

bool cApplication::dispatchEvent(FXRawEvent& ev) {
  const int type = ev.xany.type;
  const bool handled = FXApp::dispatchEvent(ev);
  if (type == KeyPress || type == KeyRelease || type == ButtonPress || type == ButtonRelease) keepClipboard();
  return handled;
}

void cApplication::keepClipboard() {
  // Held by the keeper since the last look: a window of the program taking
  // it would have told the keeper, so the display need not be asked.
  if (keeper && keeper->hasClipboard()) return;
  Display* display = static_cast<Display*>(getDisplay());
  if (!display) return;
  if (!clipboardAtom) clipboardAtom = XInternAtom(display, "CLIPBOARD", False);
  const Window owner = XGetSelectionOwner(display, clipboardAtom);
  if (owner == None || (keeper && owner == keeper->id())) return;
  FXWindow* holder = findWindowWithId(owner);
  // Another program's, or a window the toolkit no longer counts as holding it.
  if (!holder || !holder->hasClipboard()) return;
  FXDragType* types = nullptr;
  FXuint count = 0;
  if (!holder->inquireDNDTypes(FROM_CLIPBOARD, types, count)) return;
  std::vector<cClipboardKeeper::sForm> forms;
  for (FXuint i = 0; i < count; i++) {
    FXuchar* data = nullptr;
    FXuint size = 0;
    if (!holder->getDNDData(FROM_CLIPBOARD, types[i], data, size)) continue;
    forms.push_back({types[i], std::string(reinterpret_cast<const char*>(data), size)});
    FXFREE(&data);
  }
  FXFREE(&types);
  if (forms.empty()) return;
  std::vector<FXDragType> offered;
  for (const cClipboardKeeper::sForm& f : forms) offered.push_back(f.type);
  if (!keeper) {
    keeper = new cClipboardKeeper(this);
    keeper->create();
  }
  if (keeper->acquireClipboard(offered.data(), static_cast<FXuint>(offered.size()))) keeper->forms = std::move(forms);
}
