#pragma once
// Base of every document and list window inside the main window's document
// area: keeps a minimum size, cascades new windows, registers itself under its
// title and asks canClose on every close path.
#include <fx.h>

class cMDIChild : public FXMDIChild {
  FXDECLARE(cMDIChild)
protected:
  cMDIChild() {}

public:
  // Message id of the close request sent by the main window's close-all walk;
  // the id of the timer that closes the window after a command (closeLater).
  enum { ID_CLOSEALL = 65, ID_CLOSELATER = 66 };

  cMDIChild(FXMDIClient* client, const FXString& title, FXIcon* icon, FXPopup* menu, FXuint options, FXint x,
            FXint y, FXint w, FXint h);
  virtual ~cMDIChild();

  virtual void create();
  // Whether the window may close now; windows with unsaved work override it.
  virtual bool canClose();

  // Closes the window once the handler that calls it has returned, before
  // any further event: a command may come from a widget of the window (its
  // list's double-click or Return, its Close button), and the toolkit reads
  // that widget after telling (a list its current item), so the window must
  // still stand then. Call it last in the handler: a box shown afterwards
  // would close the window inside it.
  void closeLater();

  long onPaint(FXObject*, FXSelector, void*);
  // The close box and the window menu's Close (after the handler); the
  // close-all walk's request (at once: the walk goes on without the window).
  long onClose(FXObject*, FXSelector, void*);
  long onCloseLater(FXObject*, FXSelector, void*);
  long onUpdWindow(FXObject*, FXSelector, void*);

  FXint getMinWidth() const { return minWidth; }
  FXint getMinHeight() const { return minHeight; }
  FXMDIClient* getMdiClient() const { return mdiClient; }
  FXPopup* getMdiMenu() const { return mdiMenu; }

  // Windows constructed so far (never decreases); places new windows.
  static FXint getWindowCount() { return mdicnt; }
  // The cascade position of the k-th window constructed (counting from 1).
  static FXint cascadeOffset(FXint count) { return (count % 10) * 15; }
  // The title text as painted in `available` pixels: cut with "..." when too
  // wide; the first character alone when not even that fits.
  static FXString fitTitle(FXFont* font, const FXString& title, FXint available);

protected:
  FXint minWidth = 0;
  FXint minHeight = 0;
  FXMDIClient* mdiClient = nullptr;
  FXPopup* mdiMenu = nullptr;

  // Gives the window another title; its registry entry moves along, so that
  // the registry never leads from a title to a window that no longer shows it.
  // An entry another window holds under the new title stays that window's.
  void retitle(const FXString& title);
  // Grows the window to `width` where it shows more than it has room for, as
  // far as the document area reaches, moved left where the growth needs it;
  // never narrows it. A maximised or minimised window stays as it is.
  void widenTo(FXint width);
  // Long names widen a list's columns: the window grows to show them whole,
  // as far as the document area has room, rather than hide the last one to
  // the right. Call once the window is created.
  void showColumns(FXIconList* list);

private:
  // Moves and shrinks the window to lie inside the document area.
  void fitInto(FXint areaWidth, FXint areaHeight);

  FXString registryKey;  // the current title, the key of our registry entry
  static FXint mdicnt;
};
