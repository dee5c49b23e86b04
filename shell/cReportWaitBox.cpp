#include "cReportWaitBox.h"

#include "cLanguage.h"
#include "cWinMain.h"
#include "core.h"
#include "kvWaitCursor.h"

namespace {

// Notes when the window manager has put it on the screen.
class cWaitDialog : public FXDialogBox {
  FXDECLARE(cWaitDialog)
protected:
  cWaitDialog() {}

public:
  explicit cWaitDialog(FXWindow* owner)
      : FXDialogBox(owner, kvText("str_report_wtitle"), DECOR_TITLE | DECOR_BORDER, 0, 0, 0, 0, 10, 10, 10, 10, 4,
                    4) {}
  explicit cWaitDialog(FXApp* app)
      : FXDialogBox(app, kvText("str_report_wtitle"), DECOR_TITLE | DECOR_BORDER, 0, 0, 0, 0, 10, 10, 10, 10, 4, 4) {}
  long onMap(FXObject* sender, FXSelector sel, void* ptr) {
    mapped = true;
    return FXDialogBox::onMap(sender, sel, ptr);
  }
  bool mapped = false;
};

FXDEFMAP(cWaitDialog) cWaitDialogMap[] = {FXMAPFUNC(SEL_MAP, 0, cWaitDialog::onMap)};
FXIMPLEMENT(cWaitDialog, FXDialogBox, cWaitDialogMap, ARRAYNUMBER(cWaitDialogMap))

// Pending events for the box alone; other windows get no input meanwhile.
void runForBox(FXApp* app, FXWindow* box) {
  app->flush(true);
  app->runModalWhileEvents(box);
  app->repaint();
}

}  // namespace

cReportWaitBox::cReportWaitBox(const char* textKey) {
  FXApp* app = oApplicationManager;
  kvWaitCursor::begin();
  waiting = true;
  if (!app || !APP_CREATED || !app->isInitialized()) return;
  cWaitDialog* box = oWinMain ? new cWaitDialog(oWinMain) : new cWaitDialog(app);
  new FXLabel(box, kvText(textKey), nullptr, LABEL_NORMAL | LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 2, 2, 2, 2);
  dialog = box;
  box->create();
  box->show(PLACEMENT_OWNER);
  box->setFocus();
  box->raise();
  box->layout();
  // Painted before the work blocks the event loop (a second at most for the
  // window manager to map it).
  for (int waited = 0; !box->mapped && waited < 1000; waited += 5) {
    runForBox(app, box);
    if (!box->mapped) FXThread::sleep(5000000);
  }
  runForBox(app, box);
}

cReportWaitBox::~cReportWaitBox() { end(); }

void cReportWaitBox::end() {
  if (waiting) kvWaitCursor::end();
  waiting = false;
  if (dialog) {
    dialog->hide();
    delete dialog;
    dialog = nullptr;
  }
}
