#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cLanguage.h"
#include "core.h"
#include "kvTest.h"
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

class EnglishPackage : public kvTest {};

TEST_F(EnglishPackage, EveryKeyUsedInCodeHasAText) {
  auto keys = keysInCode();
  ASSERT_FALSE(keys.empty());
  std::string missing;
  for (const auto& [key, file] : keys)
    if (english().getText(key.c_str()).empty()) missing += "  " + key + "  (" + file + ")\n";
  EXPECT_TRUE(missing.empty()) << "keys without an English text:\n" << missing;
}

// The program reads the first line of a key: a later line of the same key,
// written to change its text, would change nothing.
TEST_F(EnglishPackage, EveryKeyIsWrittenOnce) {
  std::ifstream in(fs::path(kvSourceDir()) / "core-packages" / "lEnglish" / "strings.lang");
  ASSERT_TRUE(in);
  std::map<std::string, int> lines;
  std::string line, twice;
  for (int number = 1; std::getline(in, line); number++) {
    const std::string key = line.substr(0, line.find('='));
    if (key.rfind("str_", 0) != 0) continue;
    if (auto [at, added] = lines.emplace(key, number); !added)
      twice += "  " + key + " (lines " + std::to_string(at->second) + " and " + std::to_string(number) + ")\n";
  }
  EXPECT_TRUE(twice.empty()) << "keys written more than once:\n" << twice;
}

TEST_F(EnglishPackage, HelpTreeReachesEveryPage) {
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
TEST_F(EnglishPackage, HelpFileParsesAsWritten) {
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

// A help page that names a command or a control by a label the program no
// longer shows sends the lab looking for something that is not there: each
// label a page names must still be the label of that key.
TEST_F(EnglishPackage, HelpPagesNameControlsByTheirLabels) {
  FXStringDict* text = english().helpSettings.find("TEXT");
  ASSERT_TRUE(text);
  const struct {
    const char* page;
    std::vector<const char*> keys;
  } cases[] = {
      {"t1_4_", {"str_mfile_6"}},
      {"t2_1_", {"str_mdatabase_0", "str_dbman_new"}},
      {"t2_2_", {"str_mdatabase_1", "str_dbman_open", "str_dbman_duplicate", "str_dbman_remove"}},
      {"t2_3_", {"str_dbman_edit"}},
      {"t2_4_", {"str_mdatabase_4", "str_mdatabase_3", "str_csmdi_proceed"}},
      {"t3_1_", {"str_msettings_2", "str_rdrman_custom", "str_rdrman_default", "str_rdrman_done"}},
      {"t3_2_", {"str_mfile_0", "str_dlg_chooseat_step2pro", "str_dlg_chooseat_proceed", "str_tplmdi_read"}},
      {"t3_3_", {"str_mfile_7", "str_rdgmdi_edit3", "str_tplmdi_fill"}},
      {"t3_4_",
       {"str_rdgmdi_primary", "str_rdgmdi_stats", "str_rdgmdi_graph", "str_rdgmdi_mbedit", "str_rdgmdi_mbcalc",
        "str_rdgmdi_showstats", "str_rdgmdi_save", "str_rdgmdi_reread", "str_rdgmdi_editc", "str_rdgmdi_template",
        "str_rdgmdi_report"}},
      {"t3_5_", {"str_rdgmdi_report"}},
      {"t4_1_",
       {"str_mfile_2", "str_mfile_3", "str_tplmdi_cdoubles", "str_tplmdi_ctriples", "str_tplmdi_ccustom",
        "str_tplmdi_cnegative", "str_tplmdi_cpositive", "str_tplmdi_cnone", "str_tplmdi_casenew", "str_tplmdi_casedel",
        "str_tplmdi_save", "str_tplmdi_read", "str_tplmdi_fill"}},
      {"t4_2_", {"str_minput_5", "str_asymdi_cala", "str_asymdi_calb"}},
      {"t4_3_", {"str_asymdi_direction", "str_asymdi_titerscheck"}},
      {"t4_4_", {"str_asyman_duplicate", "str_asymdi_save"}},
      {"t5_1_",
       {"str_mfile_1", "str_csmdi_quick", "str_csmdi_detailed", "str_csmdi_from", "str_csmdi_to", "str_csmdi_select",
        "str_csmdi_list", "str_csmdi_proceed", "str_cseman_open", "str_cseman_remove"}},
      {"t5_2_", {"str_rdgmdi_editc", "str_cseman_open"}},
      {"t5_4_", {"str_minput_3", "str_vacmdi_add", "str_vacmdi_del", "str_minput_4", "str_bslmdi_lcases"}},
      {"t6_1_", {"str_csmdi_proceed", "str_report_prev", "str_report_next", "str_rdgmdi_report"}},
      {"t6_2_",
       {"str_report_ca", "str_report_cc", "str_report_cm", "str_report_cs", "str_report_tc", "str_report_tb",
        "str_report_vh", "str_report_vd"}},
      {"t6_3_", {"str_report_print"}},
  };
  for (const auto& c : cases) {
    const char* body = text->find(c.page);
    ASSERT_TRUE(body) << c.page;
    for (const char* key : c.keys) {
      // As the program shows it: no accelerator mark, no trailing dots.
      std::string label = english().getText(key).text();
      label.erase(std::remove(label.begin(), label.end(), '&'), label.end());
      if (label.size() > 3 && label.compare(label.size() - 3, 3, "...") == 0) label.resize(label.size() - 3);
      EXPECT_FALSE(label.empty()) << key;
      EXPECT_NE(std::string(body).find(label), std::string::npos)
          << c.page << " names no \"" << label << "\" (" << key << ")";
    }
  }
}
