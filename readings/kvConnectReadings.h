#pragma once
// Connects the readings windows: the main window's reading start.
void kvConnectReadings();
