#pragma once
// Connects the reports to the case browser and the readings window.
void kvConnectReports();
