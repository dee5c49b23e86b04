#include "cDataLink.h"

bool cDataLink::ensureKitUpgrade(bool) { return true; }
