/*
 * Connects every window's hooks, then hands the arguments to kavrelMain.
 */
#include "core.h"
#include "kvConnect.h"

int main(int argc, char** argv) {
  kvConnectWindows();
  return kavrelMain(argc, argv);
}
