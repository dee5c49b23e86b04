#pragma once
// Connects the readings windows: the main window's reading start and the
// changes of templates and assays pushed to open readings.
void kvConnectReadings();
