#pragma once
// The small box over the main window while a report or a baseline loads or
// evaluates its cases, with the wait cursor. While it is up, only the box takes input: it
// runs the pending events modally for itself, so that it is painted while
// clicks and keys aimed at other windows are not dispatched.
#include <fx.h>

class cReportWaitBox {
public:
  // textKey: "str_report_ltext" while loading, "str_report_wtext" or
  // "str_bslmdi_wtext" while evaluating.
  explicit cReportWaitBox(const char* textKey);
  ~cReportWaitBox();
  cReportWaitBox(const cReportWaitBox&) = delete;
  cReportWaitBox& operator=(const cReportWaitBox&) = delete;

  // Ends the wait cursor, hides and destroys the box; again does nothing.
  void end();
  // The box on the screen (null without a display or once ended).
  FXDialogBox* box() const { return dialog; }

private:
  FXDialogBox* dialog = nullptr;
  bool waiting = false;
};
