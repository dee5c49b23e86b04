#pragma once
// The technicians the sign-in knows, as the settings keep them: the names in
// sorted order, each followed by a TAB, and the position of the last one
// signed in.
#include <fx.h>

#include <vector>

// A name that stands for a signed-in technician (not empty, not "---").
bool kvSignedIn(const FXString& name);

// The names of the stored text in stored order, empty pieces left out.
std::vector<FXString> kvTechnicianNames(const FXString& stored);

// Which name a first sign-in shows: the stored position when it is a later
// name of the list, else the first.
FXint kvTechnicianShown(FXint stored, FXint count);

struct sTechnicianList {
  FXString text;      // every name followed by a TAB
  FXint index = -1;   // position of the signed-in name in it, -1 when absent
};

// What the settings keep after `name` signed in, from the names in list
// order: a name exactly equal to the one before it is left out, and the
// position counts in the list as written.
sTechnicianList kvTechnicianList(const std::vector<FXString>& names, const FXString& name);
