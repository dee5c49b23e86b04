#include "kvConnect.h"

#include "kvConnectEditors.h"
#include "kvConnectReaders.h"
#include "kvConnectReadings.h"
#include "kvConnectRecords.h"
#include "kvConnectReports.h"
#include "kvConnectShell.h"

void kvConnectWindows() {
  // One connector per window folder, as its windows are built.
  kvConnectShell();
  kvConnectReaders();
  kvConnectReadings();
  kvConnectEditors();
  kvConnectRecords();
  kvConnectReports();
}
