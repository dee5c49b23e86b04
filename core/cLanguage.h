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

  // The parsed "help.lang" (sections "INDEX" and "TEXT"), read by the help tree.
  FXSettings helpSettings;

private:
  // Adds one "key=text" piece of the dictionary file; the first key wins.
  void addLine(const char* piece);

  FXString language;
  FXStringDict texts;
  bool loaded;
};

// The text of a key in the loaded language; empty while there is no language object.
FXString kvText(const char* key);
