/*
 * Counts nested wait-cursor requests and hands the toolkit only those begun while its application
 * is created, so that end undoes only what the toolkit saw.
 */
#include "kvWaitCursor.h"

#include <fx.h>

#include "core.h"

static int waitDepth = 0;
static int shownDepth = 0;  // begins handed to the toolkit (only with a display)

void kvWaitCursor::begin() {
  waitDepth++;
  if (oApplicationManager && APP_CREATED && oApplicationManager->isInitialized()) {
    shownDepth++;
    oApplicationManager->beginWaitCursor();
  }
}

void kvWaitCursor::end() {
  if (waitDepth == 0) return;
  waitDepth--;
  // With waitDepth 2 and shownDepth 1, the first end changes only waitDepth, and the second ends
  // the toolkit's cursor.
  if (shownDepth > 0 && shownDepth > waitDepth) {
    shownDepth--;
    if (oApplicationManager) oApplicationManager->endWaitCursor();
  }
}

int kvWaitCursor::depth() { return waitDepth; }

void kvWaitCursor::reset() {
  while (waitDepth > 0) end();
}

void kvWaitCursor::pendingEvents() {
  if (!oApplicationManager || !APP_CREATED || !oApplicationManager->isInitialized()) return;
  oApplicationManager->flush(true);
  oApplicationManager->runWhileEvents();
  oApplicationManager->repaint();
}
