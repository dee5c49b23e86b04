#pragma once
// The text dictionary of the chosen language package.
#include <fx.h>

class cLanguage {
public:
  cLanguage();
  ~cLanguage();

  bool loadDesignated(bool ask);
  bool loadDesignated(const FXString& name);
  bool saveDesignated(const FXString& name);
  bool saveDesignated();
  FXString getLanguage() const;
  FXString getText(const FXString& key);
  bool canQuit() { return true; }
  bool saveSettings() { return saveDesignated(); }

private:
  FXString language;
  FXDict* texts;
  bool loaded;
};
