#include "cLanguage.h"

// Placeholder until the language packages are read.
cLanguage::cLanguage() : texts(nullptr), loaded(false) {}
cLanguage::~cLanguage() {}
bool cLanguage::loadDesignated(bool) { return true; }
bool cLanguage::loadDesignated(const FXString& name) {
  language = name;
  return true;
}
bool cLanguage::saveDesignated(const FXString& name) {
  language = name;
  return true;
}
bool cLanguage::saveDesignated() { return true; }
FXString cLanguage::getLanguage() const { return language; }
FXString cLanguage::getText(const FXString&) { return FXString::null; }
