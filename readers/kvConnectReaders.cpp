/*
 * Points the main window's reader-settings hook at the reader manager's load function.
 */
#include "kvConnectReaders.h"

#include "cMDIReaderManager.h"
#include "kvWiring.h"

void kvConnectReaders() { kvWiring.readerSettings = cMDIReaderManager::load; }
