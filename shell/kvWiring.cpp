/*
 * Looks up the openers that each window folder placed in the shared wiring table and calls the one
 * asked for, or reports on stderr that the window is not built when its slot is empty.
 * kvNeedDatabase is the gate for database commands: it shows an error and offers the database
 * window through a core hook.
 */
#include "kvWiring.h"

#include "cDataLink.h"
#include "cLanguage.h"
#include "core.h"
#include "kvMessage.h"

sKvWiring kvWiring;

void kvNotBuilt(const char* what) { fxwarning("Kavrel: %s is not part of this build.\n", what); }

void sKvWiring::openList(kvListKind kind, FXMDIClient* client, FXPopup* menu) const {
  static const char* const names[KV_LIST_COUNT] = {"template list",     "assay list",        "vaccination program list",
                                                   "baseline list",     "veterinarian list", "owner list",
                                                   "grower list",       "breed list"};
  // An out-of-range kind returns silently before the names table is indexed, so no message is
  // written either.
  if (kind < 0 || kind >= KV_LIST_COUNT) return;
  if (lists[kind])
    lists[kind](client, menu);
  else
    kvNotBuilt(names[kind]);
}

void sKvWiring::openEditor(const sEditorRequest& request) const {
  static const char* const names[KV_EDITOR_COUNT] = {
      "template editor", "assay editor", "baseline editor", "owner editor", "grower editor", "veterinarian editor",
      "vaccination program editor", "breed editor"};
  if (request.kind < 0 || request.kind >= KV_EDITOR_COUNT) return;
  if (editors[request.kind])
    editors[request.kind](request);
  else
    kvNotBuilt(names[request.kind]);
}

bool kvNeedDatabase() {
  // Only a link that exists and is opened passes; the error box comes first, then the database
  // window.
  if (oDataLink && oDataLink->isOpened()) return true;
  kvMessage::error(nullptr, MBOX_OK, kvText("str_error"), kvText("str_nodb"));
  if (kvHooks.openDatabaseWindow)
    kvHooks.openDatabaseWindow();
  else
    kvNotBuilt("database window");
  return false;
}
