/*
 * Builds the dialog that names a new database or edits an existing one. Labels in a required
 * colour mark the name and species, and the species list is built only when a species index is
 * given. Accept and Cancel end the dialog through FXDialogBox's own handlers. Callers read and set
 * the fields through the header's accessors, and create puts the focus on the name.
 */
#include "cDLGDatabase.h"

#include "cLanguage.h"
#include "cLineField.h"
#include "cSpeciesManager.h"
#include "core.h"

FXIMPLEMENT(cDLGDatabase, FXDialogBox, nullptr, 0)


cDLGDatabase::cDLGDatabase(FXWindow* o, const FXString& title, int speciesIndex)
    : FXDialogBox(o, title, DECOR_TITLE | DECOR_BORDER) {
  // Both constructors build the same widgets; only the owner differs.
  build(speciesIndex);
}

cDLGDatabase::cDLGDatabase(FXApp* app, const FXString& title, int speciesIndex)
    : FXDialogBox(app, title, DECOR_TITLE | DECOR_BORDER) {
  build(speciesIndex);
}

void cDLGDatabase::build(int speciesIndex) {
  const FXColor required = FXRGB(200, 0, 0);
  FXVerticalFrame* all = new FXVerticalFrame(this, LAYOUT_FILL_X | LAYOUT_FILL_Y);

  FXLabel* label = new FXLabel(all, kvText("str_dlg_newdb_name"));
  label->setTextColor(required);
  name = new cLineField(all, 25, nullptr, 0, TEXTFIELD_NORMAL | LAYOUT_FILL_X);

  // A negative index leaves species null, which getSpeciesIndex reports as -1 and setSpeciesIndex
  // ignores.
  if (speciesIndex >= 0) {
    label = new FXLabel(all, kvText("str_dlg_newdb_specie"));
    label->setTextColor(required);
    species = new FXListBox(all, nullptr, 0, LISTBOX_NORMAL | FRAME_SUNKEN | FRAME_THICK | LAYOUT_FILL_X);
    sSpeciesObject* list = cSpeciesManager::getSpeciesList();
    if (list) {
      for (int i = 0; i < cSpeciesManager::getSpeciesCount(); i++) species->appendItem(list[i].name);
      // The species array belongs to this caller and is freed once its names have been copied into
      // the list.
      delete[] list;
    }
    // At most 15 rows show at once, and fewer when there are fewer species.
    species->setNumVisible(FXMIN(15, species->getNumItems()));
    setSpeciesIndex(speciesIndex);
  }

  new FXLabel(all, kvText("str_dlg_newdb_owner"));
  owner = new cLineField(all, 25, nullptr, 0, TEXTFIELD_NORMAL | LAYOUT_FILL_X);

  new FXLabel(all, kvText("str_dlg_newdb_comments"));
  FXHorizontalFrame* box = new FXHorizontalFrame(all, FRAME_SUNKEN | FRAME_THICK | LAYOUT_FILL_X | LAYOUT_FILL_Y,
                                                 0, 0, 0, 0, 0, 0, 0, 0);
  comments = new FXText(box, nullptr, 0, TEXT_WORDWRAP | LAYOUT_FILL_X | LAYOUT_FILL_Y);
  comments->setVisibleRows(4);
  comments->setVisibleColumns(25);

  new FXHorizontalSeparator(all, SEPARATOR_GROOVE | LAYOUT_FILL_X);
  new FXLabel(all, kvText("str_dlg_newdb_explain"), nullptr, JUSTIFY_LEFT | LAYOUT_FILL_X);
  new FXHorizontalSeparator(all, SEPARATOR_GROOVE | LAYOUT_FILL_X);

  FXHorizontalFrame* buttons = new FXHorizontalFrame(all, LAYOUT_FILL_X | PACK_UNIFORM_WIDTH);
  new FXButton(buttons, kvText("str_but_cancel"), nullptr, this, ID_CANCEL,
               BUTTON_NORMAL | LAYOUT_RIGHT);
  FXButton* accept = new FXButton(buttons, kvText("str_but_accept"), nullptr, this, ID_ACCEPT,
                                  BUTTON_NORMAL | BUTTON_INITIAL | BUTTON_DEFAULT | LAYOUT_RIGHT);
  // Together with BUTTON_INITIAL and BUTTON_DEFAULT, this makes Enter accept the dialog.
  accept->setDefault(TRUE);
}

void cDLGDatabase::create() {
  FXDialogBox::create();
  // Focus needs the window on the display.
  name->setFocus();
}

void cDLGDatabase::setName(const FXString& v) { kvShowText(name, v); }

void cDLGDatabase::setOwner(const FXString& v) { kvShowText(owner, v); }

void cDLGDatabase::setSpeciesIndex(int i) {
  // Out-of-range indexes, and the Edit dialog, keep the current item.
  if (species && i >= 0 && i < species->getNumItems()) species->setCurrentItem(i);
}
