#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "cLanguage.h"
#include "core.h"
#include "kvTestSupport.h"

namespace fs = std::filesystem;

namespace {

// The English package of the source tree, read the way the program reads it.
cLanguage& english() { return *kvLoadEnglish(); }

// Every "str_..." literal of the program's code, with the first file using it.
std::map<std::string, std::string> keysInCode() {
  const fs::path root = kvSourceDir();
  std::vector<fs::path> files{root / "kvConnect.cpp"};
  for (const char* folder : {"core", "core-interface", "shell", "readings", "readers", "editors", "records", "reports"}) {
    if (!fs::is_directory(root / folder)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
      const std::string ext = entry.path().extension().string();
      if (entry.is_regular_file() && (ext == ".cpp" || ext == ".h")) files.push_back(entry.path());
    }
  }
  auto keyChar = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
  std::map<std::string, std::string> keys;
  for (const auto& file : files) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    const std::string code = text.str();
    // Whole literals "str_...": one ending in "_" is the prefix of keys
    // numbered in code, not a key.
    for (size_t at = code.find("\"str_"); at != std::string::npos; at = code.find("\"str_", at + 1)) {
      size_t end = at + 1;
      while (end < code.size() && keyChar(code[end])) end++;
      if (end < code.size() && code[end] == '"' && code[end - 1] != '_')
        keys.emplace(code.substr(at + 1, end - at - 1), fs::relative(file, root).string());
    }
  }
  return keys;
}

}  // namespace

TEST(EnglishPackage, EveryKeyUsedInCodeHasAText) {
  auto keys = keysInCode();
  ASSERT_FALSE(keys.empty());
  std::string missing;
  for (const auto& [key, file] : keys)
    if (english().getText(key.c_str()).empty()) missing += "  " + key + "  (" + file + ")\n";
  EXPECT_TRUE(missing.empty()) << "keys without an English text:\n" << missing;
}

TEST(EnglishPackage, HelpTreeReachesEveryPage) {
  FXSettings& help = english().helpSettings;
  FXStringDict* index = help.find("INDEX");
  FXStringDict* text = help.find("TEXT");
  ASSERT_TRUE(index && text);
  ASSERT_TRUE(index->find("e1_"));

  // Numbered like the help tree reads them: the first missing number ends a level.
  std::set<std::string> reached;
  std::function<void(const std::string&)> walk = [&](const std::string& prefix) {
    for (int n = 1;; n++) {
      std::string key = prefix + std::to_string(n) + "_";
      if (!index->find(key.c_str())) break;
      reached.insert(key);
      walk(key);
    }
  };
  walk("e");

  for (FXint p = index->first(); p < index->size(); p = index->next(p))
    EXPECT_TRUE(reached.count(index->key(p))) << "page out of the tree: " << index->key(p);
  for (FXint p = text->first(); p < text->size(); p = text->next(p))
    EXPECT_TRUE(reached.count("e" + std::string(text->key(p) + 1)))
        << "text without a page: " << text->key(p);
  for (const auto& page : reached) {
    const char* body = text->find(("t" + page.substr(1)).c_str());
    EXPECT_TRUE(body && *body && std::string(body) != "*") << "page without text: " << page;
  }
}

// The toolkit's parser cuts long values and strips quotes; every page must
// come through exactly as written.
TEST(EnglishPackage, HelpFileParsesAsWritten) {
  FXSettings& help = english().helpSettings;
  std::ifstream in(kvSourceDir() + "/core-packages/lEnglish/help.lang");
  std::string line, section;
  int entries = 0;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#' || line[0] == ';') continue;
    if (line[0] == '[') {
      section = line.substr(1, line.find(']') - 1);
      continue;
    }
    size_t eq = line.find('=');
    ASSERT_NE(eq, std::string::npos) << line;
    std::string value = line.substr(eq + 1);
    while (!value.empty() && (value.back() == ' ' || value.back() == '\r')) value.pop_back();
    FXStringDict* dict = help.find(section.c_str());
    ASSERT_TRUE(dict) << section;
    const char* parsed = dict->find(line.substr(0, eq).c_str());
    EXPECT_EQ(std::string(parsed ? parsed : "<missing>"), value) << line.substr(0, eq);
    entries++;
  }
  EXPECT_GT(entries, 0);
}
