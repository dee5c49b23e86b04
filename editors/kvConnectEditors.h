#pragma once
// Connects the definition editors to the window table of the shell.
void kvConnectEditors();
