#pragma once
// Connects the main window: the core's start-up, quitting and close-all hooks,
// and the species pictures compiled into the program.
void kvConnectShell();
