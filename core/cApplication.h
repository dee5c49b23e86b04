#pragma once
// The program's toolkit application. What a lab copies or cuts stays on the
// clipboard until something else is copied, whether or not the window it
// came from lives on: the toolkit serves the clipboard from the window that
// copied, and a page taken down, an editor or a dialog closed, or a table's
// cell editor gone took it along. After each key and button event (the only
// ways to copy) a keeper window of the application takes over every form of
// what another of its windows holds, and serves it to this program and to
// others from then on.
#include <fx.h>

class cClipboardKeeper;

// The text the clipboard (FROM_CLIPBOARD) or the primary selection
// (FROM_SELECTION) holds for `window` to paste, as UTF-8. Older programs hold
// only STRING, Latin-1 by the rules of X, and answer a request for UTF-8 with
// those bytes all the same: the toolkit took them as UTF-8 ("Müller" came in
// as "M"). An answer that is no UTF-8 is taken as the 8-bit text it is.
// False when nothing is held as text.
bool kvPastedText(const FXWindow* window, FXDNDOrigin origin, FXString& text);

// Pastes into a text widget as the toolkit's do, with the text kvPastedText
// takes, through the widget's own command that inserts a text (in place of
// its selection, in one step); a beep where the widget is not editable.
void kvPaste(FXWindow* window, FXDNDOrigin origin, bool editable, FXuint insertString);

class cApplication : public FXApp {
public:
  cApplication(const FXString& name, const FXString& vendor);
  // What a window of the program holds on the clipboard passes to the
  // keeper; nothing happens when the keeper, another program or nobody holds it.
  void keepClipboard();

protected:
  virtual bool dispatchEvent(FXRawEvent& ev);

private:
  cClipboardKeeper* keeper = nullptr;
  unsigned long clipboardAtom = 0;
};
