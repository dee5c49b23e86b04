#pragma once
// The record handed to open windows after a stored change. The sender owns it
// and everything in it; receivers copy what they keep.
#include <fx.h>

#include "cDataResult.h"

struct CaseChange {
  FXString* slot[9] = {};  // slots 0..8: texts in their stored form, or none
  kvResult row;  // slot 9

  CaseChange() = default;
  ~CaseChange() {
    for (FXString*& s : slot) {
      delete s;
      s = nullptr;
    }
  }
  CaseChange(const CaseChange&) = delete;
  CaseChange& operator=(const CaseChange&) = delete;

  // The text of a slot; empty when it is not set.
  FXString text(int i) const { return i >= 0 && i < 9 && slot[i] ? *slot[i] : FXString::null; }
  void setText(int i, const FXString& value) {
    delete slot[i];
    slot[i] = new FXString(value);
  }
};
