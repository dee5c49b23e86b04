#include "kvReportRun.h"

cMDIReport* kvNewReportWindow(FXMDIClient* client, FXPopup* menu, const char* titleKey,
                              const unsigned char* picture) {
  const FXString title = kvText(titleKey);
  cMDIReport* window = new cMDIReport(client, title, nullptr, menu, 0, 0, 0, 400, 300);
  if (picture) window->setIcon(window->icon(picture));
  window->setWidth(770);
  window->setHeight(520);
  window->hide();
  window->create();
  window->setFocus();
  window->setTitle(title);
  window->hide();
  return window;
}
