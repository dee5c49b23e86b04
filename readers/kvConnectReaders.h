#pragma once
// Connects the reader settings window to the main window's command.
void kvConnectReaders();
