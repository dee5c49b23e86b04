/*
 * A dialog with one page for the assay, kit lot and expiry date and one page for the template; a
 * switcher shows the page for the current step. The stored assays and templates are listed once,
 * in the constructor. Each GUI update pass calls onUpdWindow, which recomputes the page, status
 * line, title, button text and canProceed from the step, the choices and the two list cursors.
 * onCmdProceed advances the step, records the choices, and accepts once the step passes 1. A
 * double click in either list acts as Proceed.
 */
#include "cDLGChooseAT.h"

#include "cAssayManager.h"
#include "cDateChooser.h"
#include "cLanguage.h"
#include "cMDIRecordList.h"
#include "cSortList.h"
#include "cTemplateManager.h"
#include "cTextField.h"
#include "kvLiteral.h"
#include "kvResources.h"

// Only a double click, or the second press of one, in the expiry field opens the date chooser. The
// calendar button opens it with a single press.
FXDEFMAP(cDLGChooseAT) cDLGChooseATMap[] = {
    FXMAPFUNC(SEL_UPDATE, cDLGChooseAT::ID_WINDOW, cDLGChooseAT::onUpdWindow),
    FXMAPFUNC(SEL_DOUBLECLICKED, cDLGChooseAT::ID_ASSAYLIST, cDLGChooseAT::onDbcList),
    FXMAPFUNC(SEL_DOUBLECLICKED, cDLGChooseAT::ID_TEMPLATELIST, cDLGChooseAT::onDbcList),
    FXMAPFUNC(SEL_DOUBLECLICKED, cDLGChooseAT::ID_EXPDATE, cDLGChooseAT::onCmdDateTf),
    FXMAPFUNC(SEL_LEFTBUTTONPRESS, cDLGChooseAT::ID_EXPDATE, cDLGChooseAT::onPressDateTf),
    FXMAPFUNC(SEL_COMMAND, cDLGChooseAT::ID_CALENDAR, cDLGChooseAT::onCmdDateTf),
    FXMAPFUNC(SEL_COMMAND, cDLGChooseAT::ID_PROCEED, cDLGChooseAT::onCmdProceed),
};
FXIMPLEMENT(cDLGChooseAT, cDialogBox, cDLGChooseATMap, ARRAYNUMBER(cDLGChooseATMap))


// The id of the current list row.
static FXString idOf(cSortList* list) {
  // Column 0 holds the id. With no current row the id is empty.
  const FXint i = list->getCurrentItem();
  return i < 0 ? FXString::null : list->getCell(i, 0);
}

cDLGChooseAT::cDLGChooseAT(FXWindow* owner, int c)
    : cDialogBox(owner, kvText("str_dlg_chooseat_title"), DECOR_TITLE | DECOR_BORDER, 0, 0, 0, 0, 10, 10, 10, 10, 4,
                  4) {
  // setChoices also sets the starting step, so CHOOSE_TEMPLATE opens on the template page.
  setChoices(c);
  // The dialog targets itself with ID_WINDOW, so every update pass sends SEL_UPDATE to
  // onUpdWindow.
  setTarget(this);
  setSelector(ID_WINDOW);
  calendarIcon = new FXGIFIcon(getApp(), data_calendar);

  FXVerticalFrame* frame =
      new FXVerticalFrame(this, LAYOUT_FIX_WIDTH | LAYOUT_FIX_HEIGHT, 0, 0, 415, 250, 0, 0, 0, 0, 4, 4);
  statusLabel = new FXLabel(frame, kvText("str_dlg_chooseat_none"), nullptr, JUSTIFY_LEFT | LAYOUT_FILL_X);
  stepBox = new FXGroupBox(frame, FXString::null, GROUPBOX_TITLE_CENTER | FRAME_GROOVE | LAYOUT_FILL_X | LAYOUT_FILL_Y);
  stepBox->setTextColor(FXRGB(200, 0, 0));
  // The switcher's children are numbered in creation order: 0 is the assay page and 1 the template
  // page.
  pages = new FXSwitcher(stepBox, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0);

  FXVerticalFrame* assayPage = new FXVerticalFrame(pages, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0, 4, 4);
  assayList = new cSortList(new FXVerticalFrame(assayPage, FRAME_SUNKEN | FRAME_THICK | LAYOUT_FILL_X | LAYOUT_FILL_Y,
                                                0, 0, 0, 0, 0, 0, 0, 0),
                            this, ID_ASSAYLIST, ICONLIST_SINGLESELECT | ICONLIST_DETAILED | LAYOUT_FILL_X | LAYOUT_FILL_Y);
  assayList->appendHeader(kvText("str_asyman_asynameh"), nullptr, 120);
  assayList->appendHeader(kvText("str_asyman_asytitleh"), nullptr, 264);
  FXHorizontalFrame* kit = new FXHorizontalFrame(assayPage, LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0, 4, 4);
  new FXLabel(kit, kvText("str_dlg_chooseat_lot"), nullptr, LAYOUT_CENTER_Y);
  lotField = new cTextField(kit, 13, nullptr, 0, TEXTFIELD_NORMAL | LAYOUT_CENTER_Y);
  new FXVerticalSeparator(kit, SEPARATOR_GROOVE | LAYOUT_FILL_Y);
  new FXLabel(kit, kvText("str_dlg_chooseat_expdate"), nullptr, LAYOUT_CENTER_Y);
  new FXButton(kit, FXString::null, calendarIcon, this, ID_CALENDAR, BUTTON_NORMAL | LAYOUT_CENTER_Y);
  expDateField = new cTextField(kit, 10, this, ID_EXPDATE, TEXTFIELD_NORMAL | LAYOUT_CENTER_Y);

  FXVerticalFrame* templatePage =
      new FXVerticalFrame(pages, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0, 4, 4);
  templateList = new cSortList(
      new FXVerticalFrame(templatePage, FRAME_SUNKEN | FRAME_THICK | LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0,
                          0, 0),
      this, ID_TEMPLATELIST, ICONLIST_SINGLESELECT | ICONLIST_DETAILED | LAYOUT_FILL_X | LAYOUT_FILL_Y);
  templateList->appendHeader(kvText("str_tplman_tplnameh"), nullptr, 264);
  templateList->appendHeader(kvText("str_tplman_tpldateh"), nullptr, 120);

  FXHorizontalFrame* buttons = new FXHorizontalFrame(frame, LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0, 4, 4);
  // The button text is left empty here because onUpdWindow sets it on every pass.
  proceedButton = new FXButton(buttons, FXString::null, nullptr, this, ID_PROCEED,
                               BUTTON_NORMAL | BUTTON_INITIAL | BUTTON_DEFAULT | LAYOUT_RIGHT);
  new FXButton(buttons, kvText("str_but_cancel"), nullptr, this, FXDialogBox::ID_CANCEL, BUTTON_NORMAL | LAYOUT_RIGHT);

  // Lists of the stored assays and templates, by id.
  std::vector<sRecordListRow> rows;
  if (kvListRows(cAssayManager::listAssays(), rows))
    for (const sRecordListRow& row : rows) assayList->appendRow(cMDIRecordList::rowCells(row));
  assayList->sortItems();
  // The first row is made current so that Proceed is enabled from the start whenever the list has
  // rows.
  if (assayList->getNumItems() > 0) {
    assayList->setCurrentItem(0);
    assayList->selectItem(0);
  }
  if (kvListRows(cTemplateManager::listTemplates(), rows))
    for (const sRecordListRow& row : rows) templateList->appendRow(cMDIRecordList::rowCells(row));
  templateList->sortItems();
  if (templateList->getNumItems() > 0) {
    templateList->setCurrentItem(0);
    templateList->selectItem(0);
  }
}

cDLGChooseAT::~cDLGChooseAT() { delete calendarIcon; }

void cDLGChooseAT::setChoices(int c) {
  choices = c;
  // Both other choices start on the assay page.
  step = c == CHOOSE_TEMPLATE ? 1 : 0;
}

long cDLGChooseAT::onUpdWindow(FXObject*, FXSelector, void*) {
  const FXString none = kvText("str_dlg_chooseat_none");
  if (step == 0) {
    pages->setCurrent(0);
    statusLabel->setText(choices == CHOOSE_ASSAY && !templ.empty()
                             ? kvLiteral(kvText("str_dlg_chooseat_step2stt") + " " + templ + ", " + none)
                             : none);
  } else if (step == 1) {
    pages->setCurrent(1);
    statusLabel->setText(!assay.empty() ? kvLiteral(kvText("str_dlg_chooseat_step1stt") + " " + assay + ", " + none)
                                        : none);
  }
  // The step number is one more than the step. For example, step 1 gives the key
  // "str_dlg_chooseat_step2", and its title comes from "str_dlg_chooseat_step2txt".
  const int n = step == 0 ? 1 : 2;
  const FXString key = FXStringFormat("str_dlg_chooseat_step%d", n);
  const FXString title = kvText((key + "txt").text());
  stepBox->setText(choices == CHOOSE_BOTH ? kvText(key.text()) + ": " + title : title);
  proceedButton->setText(
      (choices == CHOOSE_BOTH && step == 0 ? kvText("str_dlg_chooseat_step2pro") : kvText("str_dlg_chooseat_proceed")) +
      " >>");
  // Each page needs a current row. Past step 1, Proceed is always allowed.
  if (step == 0)
    canProceed = assayList->getCurrentItem() >= 0;
  else if (step == 1)
    canProceed = templateList->getCurrentItem() >= 0;
  else
    canProceed = true;
  if (canProceed)
    proceedButton->enable();
  else
    proceedButton->disable();
  return 1;
}

long cDLGChooseAT::onCmdProceed(FXObject*, FXSelector, void*) {
  // With CHOOSE_BOTH, the first press reads the assay, moves to step 1 and leaves the dialog open.
  // The second press moves to step 2, reads the template and accepts. With CHOOSE_ASSAY, step
  // jumps to 1 and then 2, and the preset template is kept.
  if (step == 0) {
    assay = idOf(assayList);
    if (choices == CHOOSE_ASSAY) step = 1;
  }
  if (step == 1 && choices == CHOOSE_TEMPLATE) templ = idOf(templateList);
  step++;
  if (step == 2 && choices != CHOOSE_ASSAY) templ = idOf(templateList);
  // The lot and the expiry date are copied on every press, so the final press decides them.
  lot = lotField->getText();
  expDate = expDateField->getText();
  if (step > 1) handle(this, FXSEL(SEL_COMMAND, FXDialogBox::ID_ACCEPT), nullptr);
  return 1;
}

long cDLGChooseAT::onDbcList(FXObject*, FXSelector, void*) {
  // The state the last update pass left may be stale: look again.
  onUpdWindow(nullptr, 0, nullptr);
  if (canProceed) onCmdProceed(nullptr, 0, nullptr);
  return 1;
}

long cDLGChooseAT::onPressDateTf(FXObject* sender, FXSelector sel, void* ptr) {
  const FXEvent* ev = static_cast<const FXEvent*>(ptr);
  // Only the second click of a double click opens the chooser. Returning 0 otherwise leaves the
  // press to the field's normal handling.
  if (ev && ev->click_count == 2) return onCmdDateTf(sender, sel, ptr);
  return 0;
}

long cDLGChooseAT::onCmdDateTf(FXObject*, FXSelector, void*) {
  const FXString date = cDateChooser::selectDate(this);
  if (!date.empty()) expDateField->setText(date);
  return 1;
}
