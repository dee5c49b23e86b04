/*
 * Loads the language chosen by the user from the "l" folders below the packages path: the help
 * file into helpSettings and strings.lang into a key-to-text dictionary. The chosen name is stored
 * in the registry's settings. The first getText or saveDesignated on an unloaded object triggers
 * loading with the stored choice. When there is no stored choice, the user picks among the
 * complete folders. getText unescapes backslash sequences on each lookup.
 */
#include "cLanguage.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core.h"
#include "kvMessage.h"
#include "kvSettings.h"

namespace {

const int LINE_BUFFER = 1024;

bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Strips blanks at both ends of [begin, end); a range made of blanks only gives an empty string.
FXString trimmed(const char* begin, const char* end) {
  while (begin < end && isBlank(*begin)) begin++;
  while (end > begin && isBlank(end[-1])) end--;
  return FXString(begin, static_cast<FXint>(end - begin));
}

void storeLanguage(const FXString& name) {
  if (!oApplicationManager) return;
  oApplicationManager->reg().writeStringEntry("settings", "language", name.text());
  kvSettings::write();
}

FXString storedLanguage() {
  if (!oApplicationManager) return FXString::null;
  return oApplicationManager->reg().readStringEntry("settings", "language", "");
}

// Folders "l..." below ./core-packages, byte-wise sorted.
std::vector<FXString> packageFolders() {
  std::vector<FXString> folders;
  FXString* list = nullptr;
  FXint n = FXDir::listFiles(list, "./core-packages", "l*", FXDir::NoFiles | FXDir::NoParent);
  for (FXint i = 0; i < n; i++) folders.push_back(list[i]);
  delete[] list;
  std::sort(folders.begin(), folders.end(),
            [](const FXString& a, const FXString& b) { return std::strcmp(a.text(), b.text()) < 0; });
  return folders;
}

// A folder counts as complete only when it holds both help.lang and strings.lang.
bool isComplete(const FXString& folder) {
  FXString base = "./core-packages/" + folder;
  return FXStat::exists(base + "/help.lang") && FXStat::exists(base + "/strings.lang");
}

}  // namespace

cLanguage::cLanguage() : loaded(false) {}

cLanguage::~cLanguage() {}

void cLanguage::addLine(const char* piece) {
  const char* end = piece + std::strlen(piece);
  const char* equals = std::strchr(piece, '=');
  FXString key = trimmed(piece, equals ? equals : end);
  if (key.empty()) return;
  // The first line with a key wins; later duplicates are ignored.
  if (texts.find(key.text())) return;
  // A line without '=' keeps its key with an empty text.
  FXString text = equals ? trimmed(equals + 1, end) : FXString::null;
  texts.insert(key.text(), text.text());
}

bool cLanguage::loadDesignated(const FXString& name) {
  char* buffer = static_cast<char*>(std::malloc(LINE_BUFFER));
  if (!buffer) fatalError("Could not allocate memory for reading the dictionary: 1024 bytes");

  language = name;
  FXString folder = PACKAGES_PATH + "l" + name;
  if (!FXStat::isDirectory(folder)) {
    std::free(buffer);
    fatalError("Specified language not found: " + name);
  }
  folder += PATHSEPSTRING;
  FXString dictionaryFile = folder + "strings.lang";
  FXString helpFile = folder + "help.lang";

  if (!helpSettings.parseFile(helpFile, false)) {
    std::free(buffer);
    fatalError("Could not parse help file:\n\n" + helpFile);
  }

  // Reloading drops the old texts first; otherwise addLine would keep every old value, since
  // existing keys win.
  if (loaded) texts.clear();

  FILE* file = std::fopen(dictionaryFile.text(), "r");
  if (!file) {
    std::free(buffer);
    fatalError("Could not open language files:\n\n" + dictionaryFile + "\n" + dictionaryFile);
  }
  // A line longer than the buffer is split; its remainder counts as a line of its own.
  while (std::fgets(buffer, LINE_BUFFER, file)) addLine(buffer);
  std::fclose(file);
  std::free(buffer);

  loaded = true;
  return saveDesignated(name);
}

bool cLanguage::loadDesignated(bool ask) {
  FXString stored;
  if (!ask) {
    stored = storedLanguage();
    if (!stored.empty()) return loadDesignated(stored);
  }

  std::vector<FXString> folders = packageFolders();
  if (folders.empty()) return loadDesignated(stored);

  std::vector<FXString> complete;
  for (const FXString& f : folders)
    if (isComplete(f)) complete.push_back(f);

  if (folders.size() == 1) {
    if (complete.empty()) return loadDesignated(stored);
    // The folder name minus its leading "l" is the language name, so "lEnglish" gives "English".
    return loadDesignated(complete[0].mid(1, complete[0].length()));
  }

  // The facade creates the toolkit's windows before it shows the box.
  FXint chosen = kvMessage::choice(nullptr, "Languages", "Please choose a language.\nClick \"Cancel\" for english default.",
                                   nullptr, complete);
  if (chosen >= 0 && chosen < static_cast<FXint>(complete.size())) {
    FXString name = complete[chosen].mid(1, complete[chosen].length());
    // In ask mode the choice is only stored, not loaded.
    return ask ? saveDesignated(name) : loadDesignated(name);
  }
  if (ask) return saveDesignated("English");
  // Cancelled at start-up: ask once more, this time only storing the answer.
  return loadDesignated(true);
}

bool cLanguage::saveDesignated(const FXString& name) {
  language = name;
  storeLanguage(language);
  return true;
}

bool cLanguage::saveDesignated() {
  if (!loaded) loadDesignated(false);
  storeLanguage(language);
  return true;
}

FXString cLanguage::getLanguage() const { return language; }

FXString cLanguage::getText(const FXString& key) {
  if (!loaded) loadDesignated(false);
  const FXchar* found = texts.find(key.text());
  if (!found) return FXString::null;
  FXString text(found);
  text.substitute("\\\\", "\\");
  text.substitute("\\n", "\n");
  text.substitute("\\t", "\t");
  return text;
}

// Without a cLanguage object every key reads as the null string.
FXString kvText(const char* key) { return oLanguage ? oLanguage->getText(key) : FXString::null; }
