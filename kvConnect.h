#pragma once
// Fills the core's hooks with the windows of this build.
void kvConnectWindows();
