#include "cMDIChild.h"

#include "cWinMain.h"
#include "core.h"
#include "kvDraw.h"
#include "kvLiteral.h"

FXDEFMAP(cMDIChild) cMDIChildMap[] = {
    FXMAPFUNC(SEL_PAINT, 0, cMDIChild::onPaint),
    FXMAPFUNC(SEL_COMMAND, FXMDIChild::ID_MDI_CLOSE, cMDIChild::onClose),
    FXMAPFUNC(SEL_COMMAND, FXMDIChild::ID_MDI_MENUCLOSE, cMDIChild::onClose),
    FXMAPFUNC(SEL_CLOSE, cMDIChild::ID_CLOSEALL, cMDIChild::onClose),
    FXMAPFUNC(SEL_TIMEOUT, cMDIChild::ID_CLOSELATER, cMDIChild::onCloseLater),
    FXMAPFUNCS(SEL_CONFIGURE, 0, 65535, cMDIChild::onUpdWindow),
};
FXIMPLEMENT(cMDIChild, FXMDIChild, cMDIChildMap, ARRAYNUMBER(cMDIChildMap))

FXint cMDIChild::mdicnt = 0;

cMDIChild::cMDIChild(FXMDIClient* client, const FXString& title, FXIcon* icon, FXPopup* menu, FXuint options,
                     FXint x, FXint y, FXint w, FXint h)
    : FXMDIChild(client, title, icon, menu, options, x, y, w, h) {
  mdiMenu = menu;
  minWidth = w;
  mdiClient = client;
  minHeight = h;
  // An outline follows the pointer; the window moves once, at the end.
  setTracking(false);
  // Hot keys of our widgets ("&Save") go into a table of our own, the nearest
  // the toolkit finds above them: in the main window's shared table they took
  // the menus' keys (Alt+S of Settings) and removed them when the window went.
  // They work while the focus is in this window; the toolkit deletes the
  // table after our widgets.
  setAccelTable(new FXAccelTable);
  registryKey = title;
  if (oWinMain) oWinMain->addWindow(title, this);
  setShadowColor(FXRGB(80, 80, 80));
  mdicnt++;
}

cMDIChild::~cMDIChild() {
  getApp()->removeTimeout(this, ID_CLOSELATER);
  // Only our own entry: another window may hold the title by now.
  if (oWinMain && oWinMain->getWindow(registryKey) == this) oWinMain->removeWindow(registryKey);
}

void cMDIChild::retitle(const FXString& title) {
  if (oWinMain && oWinMain->getWindow(registryKey) == this) oWinMain->removeWindow(registryKey);
  setTitle(title);
  registryKey = title;
  if (oWinMain) oWinMain->addWindow(title, this);
}

// A place along one side of the document area (`room` long) that keeps the
// window's `size` inside it, as near to `at` as can be (an area not laid out
// yet has no length to keep to).
static FXint kvPlaceWithin(FXint at, FXint size, FXint room) {
  return room > 1 ? FXMAX(0, FXMIN(at, room - size)) : at;
}

void cMDIChild::widenTo(FXint width) {
  if (isMaximized() || isMinimized() || !getParent()) return;
  const FXint room = getParent()->getWidth();
  width = FXMIN(width, room);
  if (width <= getWidth()) return;
  position(kvPlaceWithin(getX(), width, room), getY(), width, getHeight());
  layout();
}

void cMDIChild::create() {
  FXMDIChild::create();
  FXint k = cascadeOffset(mdicnt);
  move(k, k);
  fitInto(getParent()->getWidth(), getParent()->getHeight());
}

void cMDIChild::fitInto(FXint areaWidth, FXint areaHeight) {
  // A document area not laid out yet has no size to fit.
  if (areaWidth <= 1 || areaHeight <= 1) return;
  // On a small screen a window opened past the area's edge hides its right or
  // bottom part (its Close button, its scroll bar): it gives up its cascade
  // place first, then shrinks. A window whose minimum is larger than the area
  // cannot fit that way and keeps its place.
  FXint x = getX(), y = getY(), w = getWidth(), h = getHeight();
  if (minWidth <= areaWidth) {
    x = kvPlaceWithin(x, w, areaWidth);
    w = FXMIN(w, areaWidth - x);
  }
  if (minHeight <= areaHeight) {
    y = kvPlaceWithin(y, h, areaHeight);
    h = FXMIN(h, areaHeight - y);
  }
  if (x != getX() || y != getY() || w != getWidth() || h != getHeight()) position(x, y, w, h);
}

void cMDIChild::showColumns(FXIconList* list) {
  layout();
  // The header spans what the list shows of its columns (the vertical scroll
  // bar and the frame aside).
  FXint columns = 0;
  for (FXint c = 0; c < list->getNumHeaders(); c++) columns += list->getHeaderSize(c);
  widenTo(getWidth() + columns - list->getHeader()->getWidth());
}

bool cMDIChild::canClose() { return true; }

long cMDIChild::onClose(FXObject* sender, FXSelector sel, void*) {
  // The window that asks everyone to close (the database window switching
  // databases) answers for itself and closes afterwards; the walk goes on.
  if (sender == this) return 1;
  if (!canClose()) return 0;
  if (FXSELTYPE(sel) == SEL_CLOSE)
    close(false);
  else
    closeLater();
  return 1;
}

// A timer of no delay: the toolkit handles the timers that are due before the
// next event, so nothing queued reaches the window in between.
void cMDIChild::closeLater() { getApp()->addTimeout(this, ID_CLOSELATER, 0); }

long cMDIChild::onCloseLater(FXObject*, FXSelector, void*) {
  close(false);
  return 1;
}

long cMDIChild::onUpdWindow(FXObject*, FXSelector, void*) {
  if ((getWidth() < minWidth || getHeight() < minHeight) && !isMinimized() && !isMaximized())
    resize(FXMAX(getWidth(), minWidth), FXMAX(getHeight(), minHeight));
  return 1;
}

FXString cMDIChild::fitTitle(FXFont* font, const FXString& title, FXint available) {
  // Measured as kvDraw::text draws it.
  const kvTextMeasure width = kvDraw::screenMeasure(font);
  if (width(title.text(), title.length()) <= available) return title;
  FXint limit = available - width("...", 3);
  FXint len = title.length();
  // Whole letters only: a title may hold letters of several bytes.
  while (len > 0 && width(title.text(), len) > limit) len = title.dec(len);
  if (len == 0) return title.left(title.inc(0));
  return title.left(len) + "...";
}

long cMDIChild::onPaint(FXObject*, FXSelector, void* ptr) {
  FXEvent* ev = static_cast<FXEvent*>(ptr);
  bool outline = (mode & DRAG_INVERTED) != 0;
  if (outline) drawRubberBox(newx, newy, neww, newh);
  {
    FXDCWindow dc(this, ev);
    dc.setForeground(baseColor);
    dc.fillRectangle(ev->rect.x, ev->rect.y, ev->rect.w, ev->rect.h);
    if (!isMaximized()) {
      FXint th = FXMAX3(font->getFontHeight(), windowbtn->getDefaultHeight(), deletebtn->getDefaultHeight());
      FXint band = isMinimized() ? th + 3 : th + 4;
      dc.setForeground(hiliteColor);
      dc.fillRectangle(0, 0, width - 1, 1);
      dc.fillRectangle(0, 0, 1, height - 1);
      dc.setForeground(FXRGB(100, 100, 100));
      dc.fillRectangle(0, height - 1, width, 1);
      dc.fillRectangle(width - 1, 0, 1, height);
      if (isActive())
        dc.setForeground(hasFocus() ? titleBackColor : shadowColor);
      else
        dc.setForeground(backColor);
      dc.fillRectangle(3, 3, width - 6, band);
      if (!title.empty()) {
        FXint x = windowbtn->getDefaultWidth() + 9;
        FXint y = font->getFontAscent() + (band - font->getFontHeight()) / 2 + 3;
        FXint avail = width - windowbtn->getWidth() - 3 * deletebtn->getWidth() - 24;
        // A record's id in the title may hold a TAB or a line break.
        FXString text = fitTitle(font, kvOneLine(title), avail);
        dc.setFont(font);
        dc.setForeground(isActive() ? titleColor : borderColor);
        kvDraw::text(dc, font, x, y, text.text(), text.length());
      }
    }
  }
  if (outline) drawRubberBox(newx, newy, neww, newh);
  return 1;
}
