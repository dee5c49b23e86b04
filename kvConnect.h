#pragma once
// Connects the windows of this build: each window folder's connector fills
// its part of the core's hooks and of the window table in shell/.
void kvConnectWindows();
