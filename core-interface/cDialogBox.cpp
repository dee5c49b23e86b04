/*
 * Makes a dialog's default width the larger of the toolkit's own and the width
 * kvMessage::titledWidth gives for the dialog's title.
 */
#include "cDialogBox.h"

#include "kvMessage.h"

FXIMPLEMENT(cDialogBox, FXDialogBox, nullptr, 0)

cDialogBox::cDialogBox(FXWindow* owner, const FXString& title, FXuint opts, FXint x, FXint y, FXint w, FXint h,
                       FXint pl, FXint pr, FXint pt, FXint pb, FXint hs, FXint vs)
    : FXDialogBox(owner, title, opts, x, y, w, h, pl, pr, pt, pb, hs, vs) {}

FXint cDialogBox::getDefaultWidth() {
  return FXMAX(FXDialogBox::getDefaultWidth(), kvMessage::titledWidth(getApp(), getTitle()));
}
