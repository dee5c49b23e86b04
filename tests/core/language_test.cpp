/*
 * Tests cLanguage: how a package's strings are parsed, loading on first lookup, the choice box
 * over package folders, storing the pick in the settings, and the fatal errors. PackageDir gives
 * each test or case a fresh working directory with an empty "core-packages", cleared settings and
 * empty kvMessage queues. A test writes package folders, queues box answers in kvMessage::answers,
 * then checks kvMessage::shown, the stored "language=" entry and the texts returned. Cases that
 * end the program run as death tests: the child prints its last box through reportLastBox, and
 * literalPattern turns the expected line into a pattern.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "cLanguage.h"
#include "core.h"
#include "kvMessage.h"
#include "kvTest.h"
#include "kvTestSupport.h"

namespace {

// A working directory with its own "core-packages", as the program sees it
// when started there.
class PackageDir {
public:
  // kvTestApp comes first because the registry cleared below is reached through
  // oApplicationManager.
  PackageDir() {
    kvTestApp(false);
    kvFreshHome();
    oApplicationManager->reg().clear();
    // The current directory and PACKAGES_PATH are saved so the destructor can put both back for
    // the next test in the same process.
    char* cwd = getcwd(nullptr, 0);
    before = cwd;
    std::free(cwd);
    savedPath = PACKAGES_PATH;
    EXPECT_EQ(chdir(dir.path().c_str()), 0);
    PACKAGES_PATH = FXString(dir.file("core-packages").c_str()) + PATHSEPSTRING;
    FXDir::create(dir.file("core-packages").c_str());
    // Queued answers and the record of shown boxes start empty, so a test sees only the boxes it
    // caused.
    kvMessage::answers.clear();
    kvMessage::shown.clear();
  }
  ~PackageDir() {
    // A destructor cannot usefully fail, so a failed chdir is only reported.
    if (chdir(before.c_str()) != 0) std::perror("chdir");
    PACKAGES_PATH = savedPath;
    kvMessage::answers.clear();
  }
  // A package folder; `complete` gives it both files.
  void package(const std::string& folder, bool complete = true, const std::string& strings = "") {
    std::string base = dir.file("core-packages/" + folder);
    FXDir::create(base.c_str());
    // An incomplete package has strings.lang only, with fix_name set to the whole folder name,
    // e.g. "lAlpha".
    if (!complete) {
      kvWriteFile(base + "/strings.lang", "fix_name=" + folder + "\n");
      return;
    }
    // A complete package's fix_name drops the leading letter ("lSpanish" gives "Spanish") unless
    // `strings` is given; its help file has one INDEX page and its matching TEXT page.
    kvWriteFile(base + "/strings.lang", strings.empty() ? "fix_name=" + folder.substr(1) + "\n" : strings);
    kvWriteFile(base + "/help.lang", "[INDEX]\ne1_=Start\n\n[TEXT]\nt1_=Page\n");
  }
  std::string stored() const {
    std::string file = kvReadFile(kvSettingsFile());
    size_t at = file.find("language=");
    if (at == std::string::npos) return "<none>";
    at += 9;
    return file.substr(at, file.find('\n', at) - at);
  }
  kvTempDir dir;

private:
  std::string before;
  FXString savedPath;
};

// The help file counts as read once its INDEX section exists.
bool helpLoaded(cLanguage& lang) { return lang.helpSettings.find("INDEX") != nullptr; }

// Reports the last box of a dying process on its standard error, where the
// death test reads it. The child is this program run again and makes its own
// folders: its package root is written as "@".
std::string packageRoot;
void reportLastBox() {
  if (kvMessage::shown.empty()) return;
  std::string text = kvMessage::shown.back().text.text();
  // Each occurrence of the temporary package root becomes "@", so expected texts do not depend on
  // the temporary path.
  for (size_t at = 0; (at = text.find(packageRoot, at)) != std::string::npos;) text.replace(at, packageRoot.size(), "@");
  std::fprintf(stderr, "BOX{%s|%s}\n", kvMessage::shown.back().caption.text(), text.c_str());
}

// `text` as a pattern that matches only itself.
std::string literalPattern(const std::string& text) {
  // Every regex metacharacter gets a backslash, e.g. "BOX{a|b}" becomes "BOX\{a\|b\}".
  std::string pattern;
  for (char ch : text) {
    if (std::strchr("\\^$.|?*+()[]{}", ch)) pattern += '\\';
    pattern += ch;
  }
  return pattern;
}

}  // namespace

class LanguageDictionary : public kvTest {};

TEST_F(LanguageDictionary, ParsesLinesAsStoredAndExpandsEscapes) {
  PackageDir pd;
  // 9 + 1014 + 10 + 467 = 1500. The expected texts show the line cut after its first 1023 bytes,
  // with the rest read as a line of its own, so "fix_split" becomes a key.
  std::string longLine = "fix_long=" + std::string(1014, 'a') + "fix_split=" + std::string(467, 'r');
  ASSERT_EQ(longLine.size(), 1500u);
  pd.package("lEnglish", true,
             "fix_dup=one\n"
             "fix_dup=two\n"
             "  fix_blank  =   two words   \n"
             "fix_eq=x=y\n"
             "fix_alone\n"
             "\n"
             "=fix_noKey\n"
             "fix_crlf=dos\r\n"
             "fix_tabs=\t\ttabbed\t\n"
             "fix_nl=first\\nsecond\n"
             "fix_bs=a\\\\b\n"
             "fix_bsn=x\\\\ny\n"
             "fix_tab=a\\tb\n"
             "# fix_comment=not a comment\n" +
                 longLine + "\n" + "fix_after=still read\n");
  cLanguage lang;
  // Loading by name also stores the name and reads the help file, as the checks after the table
  // show.
  ASSERT_TRUE(lang.loadDesignated(FXString("English")));

  struct Case {
    const char* key;
    std::string text;
  } cases[] = {
      {"fix_dup", "one"},
      {"fix_blank", "two words"},
      {"fix_eq", "x=y"},
      {"fix_alone", ""},
      {"fix_noKey", ""},
      {"fix_crlf", "dos"},
      {"fix_tabs", "tabbed"},
      {"fix_nl", "first\nsecond"},
      {"fix_bs", "a\\b"},
      // The doubled backslash is halved first, so it still ends the line.
      {"fix_bsn", "x\ny"},
      {"fix_tab", "a\tb"},
      // No comment syntax: the "#" is part of the key.
      {"# fix_comment", "not a comment"},
      {"fix_long", std::string(1014, 'a')},
      {"fix_split", std::string(467, 'r')},
      {"fix_after", "still read"},
      {"FIX_DUP", ""},
      {"fix_missing", ""},
  };
  // Lookups match keys exactly: "FIX_DUP" finds nothing, and a missing key gives an empty text.
  for (const auto& c : cases) EXPECT_EQ(std::string(lang.getText(c.key).text()), c.text) << c.key;
  EXPECT_EQ(std::string(lang.getLanguage().text()), "English");
  EXPECT_EQ(pd.stored(), "English");
  EXPECT_TRUE(helpLoaded(lang));
}

TEST_F(LanguageDictionary, ReloadReplacesTheTextsAndGetTextLoadsOnDemand) {
  PackageDir pd;
  pd.package("lEnglish", true, "fix_name=English\nfix_only_en=yes\n");
  pd.package("lSpanish", true, "fix_name=Spanish\n");
  // With a name already stored, the first lookup reads that package without any box.
  oApplicationManager->reg().writeStringEntry("settings", "language", "Spanish");

  cLanguage lang;
  EXPECT_EQ(std::string(lang.getText("fix_name").text()), "Spanish");  // stored choice, no box
  EXPECT_TRUE(kvMessage::shown.empty());

  lang.loadDesignated(FXString("English"));
  EXPECT_EQ(std::string(lang.getText("fix_only_en").text()), "yes");
  lang.loadDesignated(FXString("Spanish"));
  EXPECT_EQ(std::string(lang.getText("fix_name").text()), "Spanish");
  // Loading another package drops the old entries: the key only English has is gone.
  EXPECT_EQ(std::string(lang.getText("fix_only_en").text()), "");
}

class LanguageChoice : public kvTest {};

// Answers index the offered list, which holds complete folders starting with a lower-case "l",
// sorted by bytes: upper-case names come before lower-case ones, so lEnglish, lSpanish, lfrancais
// gives index 1 = Spanish. When asked, the pick is only stored (help not read); at start it is
// loaded. One offered package needs no box.
TEST_F(LanguageChoice, OffersCompleteLowerCaseFoldersInByteOrder) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, bool>> folders;  // folder, complete
    bool ask;
    std::vector<FXint> answers;  // -1: Cancel
    int boxes;
    std::string language;  // current and stored afterwards
    bool loaded;           // the package was read (not only stored)
  } cases[] = {
      {"second of three", {{"lSpanish", true}, {"lEnglish", true}, {"lfrancais", true}}, false, {1}, 1, "Spanish", true},
      {"lower case after upper", {{"lSpanish", true}, {"lEnglish", true}, {"lfrancais", true}}, true, {2}, 1,
       "francais", false},
      {"incomplete not offered", {{"lAlpha", false}, {"lBeta", true}, {"lGamma", true}}, false, {1}, 1, "Gamma", true},
      {"box for a single complete one", {{"lAlpha", false}, {"lBeta", true}}, true, {0}, 1, "Beta", false},
      {"one package, no box", {{"lEnglish", true}}, false, {}, 0, "English", true},
      {"one package, no box when asked", {{"lEnglish", true}}, true, {}, 0, "English", true},
      {"upper-case L ignored", {{"lEnglish", true}, {"LSpanish", true}}, true, {}, 0, "English", true},
      {"cancel when asked", {{"lEnglish", true}, {"lSpanish", true}}, true, {-1}, 1, "English", false},
      {"cancel at start asks again", {{"lEnglish", true}, {"lSpanish", true}}, false, {-1, 1}, 2, "Spanish", false},
      {"cancel twice at start", {{"lEnglish", true}, {"lSpanish", true}}, false, {-1, -1}, 2, "English", false},
  };
  // Each case gets its own PackageDir, so the settings and box records of one case do not reach
  // the next.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PackageDir pd;
    for (const auto& f : c.folders) pd.package(f.first, f.second);
    // A plain file whose name starts with "l" must never be offered as a package.
    kvWriteFile(pd.dir.file("core-packages/lfile"), "a file, not a package");
    kvMessage::answers.assign(c.answers.begin(), c.answers.end());

    cLanguage lang;
    EXPECT_TRUE(lang.loadDesignated(c.ask));
    ASSERT_EQ(static_cast<int>(kvMessage::shown.size()), c.boxes);
    for (const auto& box : kvMessage::shown) {
      EXPECT_EQ(box.kind, kvMessage::CHOICE);
      EXPECT_EQ(std::string(box.caption.text()), "Languages");
      EXPECT_EQ(std::string(box.text.text()), "Please choose a language.\nClick \"Cancel\" for english default.");
    }
    EXPECT_EQ(std::string(lang.getLanguage().text()), c.language);
    EXPECT_EQ(pd.stored(), c.language);
    EXPECT_EQ(helpLoaded(lang), c.loaded);
    // The first lookup reads the stored package.
    EXPECT_EQ(std::string(lang.getText("fix_name").text()), c.language);
  }
}

class LanguageSettings : public kvTest {};

TEST_F(LanguageSettings, EveryStoreIsWrittenAtOnce) {
  PackageDir pd;
  pd.package("lEnglish");
  pd.package("lSpanish");
  cLanguage lang;
  lang.loadDesignated(FXString("English"));
  EXPECT_EQ(pd.stored(), "English");

  // Storing a new name writes the settings at once but leaves the loaded texts as they are.
  lang.saveDesignated(FXString("Spanish"));
  EXPECT_EQ(pd.stored(), "Spanish");
  EXPECT_EQ(std::string(lang.getText("fix_name").text()), "English");  // takes effect at the next start

  // Quitting stores the current name again, whatever the registry holds now.
  oApplicationManager->reg().writeStringEntry("settings", "language", "Other");
  // mainSaveSettings reaches the language through the global, which is reset afterwards so it does
  // not point at the local once it is gone.
  oLanguage = &lang;
  EXPECT_TRUE(mainCanQuit());
  mainSaveSettings();
  oLanguage = nullptr;
  EXPECT_EQ(pd.stored(), "Spanish");
}

TEST_F(LanguageSettings, SaveBeforeAnyLoadLoadsFirst) {
  PackageDir pd;
  pd.package("lEnglish");
  cLanguage lang;
  // Saving with no name before any load first loads the only package and then stores its name.
  EXPECT_TRUE(lang.saveDesignated());
  EXPECT_TRUE(helpLoaded(lang));
  EXPECT_EQ(pd.stored(), "English");
}

class LanguageFatal : public kvTest {};

TEST_F(LanguageFatal, MissingPackagesEndTheProgramWithLiteralTexts) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, bool>> folders;
    std::vector<std::string> extraFiles;  // relative to the package root
    const char* storedLanguage;
    std::vector<FXint> answers;  // choice answers before the box of the fatal error
    std::string text;            // "@" stands for the packages folder
  } cases[] = {
      {"no package at all", {}, {}, "", {}, "Specified language not found: "},
      {"single incomplete package", {{"lEnglish", false}}, {}, "", {}, "Specified language not found: "},
      {"stored package removed", {{"lEnglish", true}}, {}, "German", {}, "Specified language not found: German"},
      {"cancel twice without English", {{"lFrench", true}, {"lSpanish", true}}, {}, "", {-1, -1},
       "Specified language not found: English"},
      {"help file missing", {{"lEnglish", false}}, {}, "English", {}, "Could not parse help file:\n\n@lEnglish/help.lang"},
      {"dictionary missing", {}, {"lEnglish/help.lang"}, "English", {},
       "Could not open language files:\n\n@lEnglish/strings.lang\n@lEnglish/strings.lang"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PackageDir pd;
    for (const auto& f : c.folders) pd.package(f.first, f.second);
    for (const auto& f : c.extraFiles) kvWriteFile(pd.dir.file("core-packages/" + f), "[INDEX]\n");
    // Even an empty name is written, so each case starts from a known stored language.
    oApplicationManager->reg().writeStringEntry("settings", "language", c.storedLanguage);
    // Set before the death test so the reporter in the child can replace the temporary root with
    // "@".
    packageRoot = pd.dir.file("core-packages/");

    // In the child, the queue holds the case's choice answers followed by OK for the fatal box.
    // The fatal path must end with exit code 0 after printing the box through the atexit reporter;
    // reaching std::exit(3) would fail the case.
    EXPECT_EXIT(
        {
          APP_CREATED = true;  // no display here: the facade answers the box
          kvMessage::answers.assign(c.answers.begin(), c.answers.end());
          kvMessage::answers.push_back(MBOX_CLICKED_OK);
          std::atexit(reportLastBox);
          cLanguage lang;
          lang.loadDesignated(false);
          lang.getText("fix_name");
          std::exit(3);
        },
        ::testing::ExitedWithCode(0), literalPattern("BOX{Fatal Error Occured|" + std::string(c.text) + "}\n"));
  }
}
