#include <dirent.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "core.h"
#include "kvSettings.h"
#include "kvTest.h"
#include "kvTestSupport.h"

namespace {

// The settings file edited by hand while the program runs, between two of
// the program's writes.
class SettingsFile : public kvTest {
protected:
  void SetUp() override {
    kvTest::SetUp();
    kvFreshHome();
    // What the program read at start-up.
    kvWriteFile(kvSettingsFile(),
                "[settings]\nwinMainW=700\nwinMainH=500\nlanguage=English\n\n"
                "[readercomm]\nport=COM1\nbaud=9600 bps\n\n[recents]\ntechnicians=anna\n");
    reg().clear();
    reg().read();
    kvSettings::remember();
  }
  static FXRegistry& reg() { return oApplicationManager->reg(); }
  static std::string onDisk(const char* section, const char* key) {
    FXSettings disk;
    disk.parseFile(kvSettingsFile().c_str(), true);
    return disk.readStringEntry(section, key, "<missing>");
  }
};

TEST_F(SettingsFile, HandEditsSurviveTheProgramsWritesAndAreSeen) {
  EXPECT_EQ(kvSettings::file(), FXString(kvSettingsFile().c_str()));
  // The program changes some keys and removes one, not written yet.
  reg().writeStringEntry("readercomm", "port", "COM2");
  reg().writeStringEntry("settings", "winMainW", "800");
  reg().deleteEntry("recents", "technicians");
  // Meanwhile the lab maps a port, changes a key the program left alone,
  // changes one the program changed too, and removes one.
  kvWriteFile(kvSettingsFile(),
              "[settings]\nwinMainW=640\nwinMainH=480\n\n"
              "[readercomm]\nport=COM1\nbaud=1200 bps\n\n[recents]\ntechnicians=anna\n\n"
              "[serialports]\nCOM1=/dev/ttyUSB0\n");
  ASSERT_TRUE(kvSettings::write());

  const struct {
    const char* section;
    const char* key;
    const char* value;
  } expected[] = {
      {"serialports", "COM1", "/dev/ttyUSB0"},                                  // the lab's own section
      {"readercomm", "baud", "1200 bps"},                                       // changed by the lab only
      {"settings", "winMainH", "480"},         {"readercomm", "port", "COM2"},  // changed by both: the program's
      {"settings", "winMainW", "800"},         {"recents", "technicians", "<missing>"},  // removed by the program
      {"settings", "language", "<missing>"},                                             // removed by the lab
  };
  for (const auto& e : expected) {
    SCOPED_TRACE(std::string(e.section) + "/" + e.key);
    EXPECT_EQ(onDisk(e.section, e.key), e.value);
    EXPECT_EQ(std::string(reg().readStringEntry(e.section, e.key, "<missing>")), e.value);
  }

  // A second edit and write: the map changed by hand again stays the lab's.
  kvWriteFile(kvSettingsFile(), kvReadFile(kvSettingsFile()) + "\n[serialports]\nCOM2=/dev/ttyUSB1\n");
  reg().writeStringEntry("readercomm", "port", "COM3");
  ASSERT_TRUE(kvSettings::write());
  EXPECT_EQ(onDisk("serialports", "COM1"), "/dev/ttyUSB0");
  EXPECT_EQ(onDisk("serialports", "COM2"), "/dev/ttyUSB1");
  EXPECT_EQ(onDisk("readercomm", "port"), "COM3");
  EXPECT_FALSE(reg().isModified());
}

// Reading the file again takes in the lab's edits and keeps the program's
// changes that are not written yet.
TEST_F(SettingsFile, RefreshKeepsUnwrittenChanges) {
  reg().writeStringEntry("readercomm", "port", "COM4");
  kvWriteFile(kvSettingsFile(), kvReadFile(kvSettingsFile()) + "\n[serialports]\nCOM4=/dev/ttyACM0\n");
  kvSettings::refresh();
  EXPECT_STREQ(reg().readStringEntry("serialports", "COM4", ""), "/dev/ttyACM0");
  EXPECT_STREQ(reg().readStringEntry("readercomm", "port", ""), "COM4");
  EXPECT_EQ(onDisk("readercomm", "port"), "COM1");
  ASSERT_TRUE(kvSettings::write());
  EXPECT_EQ(onDisk("readercomm", "port"), "COM4");
  EXPECT_EQ(onDisk("serialports", "COM4"), "/dev/ttyACM0");
}

// Copies of the program running at once under one account, each writing
// keys of its own as fast as it can; meanwhile the lab edits the file.
std::string settingsCopyValue(char copy, int i) { return std::string("value-") + copy + std::to_string(i); }
std::string settingsCopyKey(char copy, int i) { return std::string(1, copy) + std::to_string(i); }

bool waitForSettingsMarker(const std::string& marker) {
  for (int waited = 0; !FXStat::exists(marker.c_str()); waited++) {
    if (waited > 30000) return false;
    usleep(1000);
  }
  return true;
}

// One copy: its keys one by one, each written at once, pausing halfway
// until the lab has saved its edit. 0 when it holds each key of its own and
// has taken in the lab's edit.
int runSettingsCopy(char copy, int count, const std::string& paused, const std::string& edited) {
  FXRegistry& reg = oApplicationManager->reg();
  for (int i = 0; i < count; i++) {
    if (i == count / 2) {
      kvWriteFile(paused + copy, "");
      if (!waitForSettingsMarker(edited)) return 11;
    }
    reg.writeStringEntry("recents", settingsCopyKey(copy, i).c_str(), settingsCopyValue(copy, i).c_str());
    if (!kvSettings::write()) return 10;
  }
  for (int i = 0; i < count; i++)
    if (FXString(reg.readStringEntry("recents", settingsCopyKey(copy, i).c_str(), "")) !=
        settingsCopyValue(copy, i).c_str())
      return 13;
  if (FXString(reg.readStringEntry("serialports", "COM1", "")) != "/dev/ttyUSB0") return 14;
  if (FXString(reg.readStringEntry("settings", "language", "")) != "Spanish") return 15;
  return 0;
}

TEST_F(SettingsFile, CopiesWritingAtOnceKeepEveryKeyAndTheLabsEdit) {
  const int count = 300;
  const std::string paused = kvSettingsFile() + ".test-paused-";
  const std::string edited = kvSettingsFile() + ".test-edited";
  std::vector<pid_t> copies;
  for (char copy : {'a', 'b'}) {
    const pid_t child = fork();
    // The second in a pid namespace of its own where it may (a container on
    // the same home folder): process ids say nothing across it.
    if (child == 0 && copy == 'b' && unshare(CLONE_NEWPID) == 0) {
      const pid_t inner = fork();
      if (inner == 0) _exit(runSettingsCopy(copy, count, paused, edited));
      int status = -1;
      _exit(inner > 0 && waitpid(inner, &status, 0) == inner && WIFEXITED(status) ? WEXITSTATUS(status) : 30);
    }
    if (child == 0) _exit(runSettingsCopy(copy, count, paused, edited));
    ASSERT_GT(child, 0);
    copies.push_back(child);
  }
  // The lab opens the file in an editor while both write, and saves its edit
  // between their writes: keys written meanwhile are missing from what it
  // saves, and are the copies' to write again.
  for (int waited = 0; waited < 20000; waited++) {
    const std::string text = kvReadFile(kvSettingsFile());
    if (text.find(settingsCopyKey('a', count / 8) + "=") != std::string::npos &&
        text.find(settingsCopyKey('b', count / 8) + "=") != std::string::npos)
      break;
    usleep(500);
  }
  std::string text = kvReadFile(kvSettingsFile());
  const size_t language = text.find("language=English");
  ASSERT_NE(language, std::string::npos);
  text.replace(language, 16, "language=Spanish");
  text += "\n[serialports]\nCOM1=/dev/ttyUSB0\n";
  ASSERT_TRUE(waitForSettingsMarker(paused + 'a') && waitForSettingsMarker(paused + 'b'));
  kvWriteFile(kvSettingsFile() + ".edit", text);
  ASSERT_EQ(rename((kvSettingsFile() + ".edit").c_str(), kvSettingsFile().c_str()), 0);
  kvWriteFile(edited, "");

  for (pid_t child : copies) {
    int status = -1;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "10: a write failed, 13: a key of its own lost, 14/15: the edit not seen";
  }
  std::string missing;
  for (char copy : {'a', 'b'})
    for (int i = 0; i < count; i++)
      if (onDisk("recents", settingsCopyKey(copy, i).c_str()) != settingsCopyValue(copy, i))
        missing += " " + settingsCopyKey(copy, i);
  EXPECT_EQ(missing, "") << "keys missing from the file";
  EXPECT_EQ(onDisk("serialports", "COM1"), "/dev/ttyUSB0");
  EXPECT_EQ(onDisk("settings", "language"), "Spanish");
  EXPECT_EQ(onDisk("recents", "technicians"), "anna");
}

// Settings files as Windows editors save them: the port map the README
// tells labs to write comes first, and is read and kept like the rest.
TEST_F(SettingsFile, FilesSavedByOtherEditorsAreReadWholeAndKept) {
  const struct {
    const char* name;
    const char* text;
  } files[] = {
      {"byte-order mark, CRLF",
       "\xEF\xBB\xBF[serialports]\r\nCOM1=/dev/ttyUSB0\r\n\r\n[settings]\r\nlanguage=English\r\n"},
      {"byte-order mark, LF", "\xEF\xBB\xBF[serialports]\nCOM1=/dev/ttyUSB0\n[settings]\nlanguage=English\n"},
      {"CRLF", "[serialports]\r\nCOM1=/dev/ttyUSB0\r\n\r\n[settings]\r\nlanguage=English\r\n"},
      {"CR", "[serialports]\rCOM1=/dev/ttyUSB0\r\r[settings]\rlanguage=English\r"},
  };
  // The map is read, a key of ours is written, and the lab's keys stay.
  auto writeKeepsTheLabsKeys = [&](const char* port) {
    EXPECT_STREQ(reg().readStringEntry("serialports", "COM1", ""), "/dev/ttyUSB0");
    reg().writeStringEntry("readercomm", "port", port);
    ASSERT_TRUE(kvSettings::write());
    EXPECT_EQ(onDisk("serialports", "COM1"), "/dev/ttyUSB0");
    EXPECT_EQ(onDisk("settings", "language"), "English");
    EXPECT_EQ(onDisk("readercomm", "port"), port);
  };
  for (const auto& f : files) {
    SCOPED_TRACE(f.name);
    // The program starts on the file.
    kvWriteFile(kvSettingsFile(), f.text);
    reg().clear();
    reg().read();
    kvSettings::remember();
    writeKeepsTheLabsKeys("COM2");
    // Saved so again by the lab while the program runs.
    kvWriteFile(kvSettingsFile(), f.text);
    kvSettings::refresh();
    writeKeepsTheLabsKeys("COM3");
  }
}

// A settings file that exists but cannot be read is the lab's: the program
// works on with its settings in memory, never writes over it, and writes its
// changes once the file can be read again.
TEST_F(SettingsFile, FileThatCannotBeReadIsNeverWrittenOver) {
  const std::string file = kvSettingsFile();
  const std::string home = getenv("HOME");
  const struct {
    const char* name;
    bool asUser;  // as a user other than root, who reads any file
    std::function<void()> spoil, mend;
  } cases[] = {
      {"no permission to read it", true, [&] { chmod(file.c_str(), 0); }, [&] { chmod(file.c_str(), 0600); }},
      {"a link to a share that is gone", false,
       [&] {
         rename(file.c_str(), (home + "/kept").c_str());
         symlink((home + "/share/settings").c_str(), file.c_str());
       },
       [&] {
         unlink(file.c_str());
         rename((home + "/kept").c_str(), file.c_str());
       }},
      {"a folder in its place", false,
       [&] {
         rename(file.c_str(), (home + "/kept").c_str());
         mkdir(file.c_str(), 0700);
       },
       [&] {
         rmdir(file.c_str());
         rename((home + "/kept").c_str(), file.c_str());
       }},
  };
  const uid_t user = 65534;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    kvWriteFile(file, "[settings]\nwinMainW=700\nlanguage=English\n\n[serialports]\nCOM1=/dev/ttyUSB0\n");
    const bool dropRoot = c.asUser && geteuid() == 0;
    if (dropRoot) {
      const std::string vendor = FXPath::directory(file.c_str()).text();
      for (const std::string& path : {home, home + "/.foxrc", vendor, file})
        ASSERT_EQ(chown(path.c_str(), user, user), 0);
    }
    const int result = kvInChildProcess(0, [&] {
      if (dropRoot && (setgroups(0, nullptr) != 0 || setgid(user) != 0 || setuid(user) != 0)) return 20;
      FXRegistry& reg = oApplicationManager->reg();
      reg.clear();
      reg.read();
      kvSettings::remember();
      struct stat before;
      c.spoil();
      if (lstat(file.c_str(), &before) != 0) return 21;
      reg.writeStringEntry("settings", "winMainW", "800");
      if (kvSettings::write()) return 1;
      kvSettings::refresh();
      // The toolkit's exit would write its copy over the file.
      if (reg.isModified()) return 2;
      struct stat after;
      if (lstat(file.c_str(), &after) != 0 || after.st_ino != before.st_ino || after.st_mode != before.st_mode)
        return 3;
      if (FXString(reg.readStringEntry("settings", "winMainW", "")) != "800" ||
          FXString(reg.readStringEntry("serialports", "COM1", "")) != "/dev/ttyUSB0")
        return 4;
      c.mend();
      if (!kvSettings::write()) return 5;
      return 0;
    });
    EXPECT_EQ(result, 0) << "1: written, 2: left for the toolkit to write, 3: replaced, 4: settings lost";
    EXPECT_EQ(onDisk("settings", "winMainW"), "800");
    EXPECT_EQ(onDisk("settings", "language"), "English");
    EXPECT_EQ(onDisk("serialports", "COM1"), "/dev/ttyUSB0");
  }
}

// The names in the settings folder that have the shape of the toolkit's
// temporary files ("<application>_<pid>").
std::vector<std::string> settingsTemporaries() {
  const std::string folder = FXPath::directory(kvSettingsFile().c_str()).text();
  const std::string prefix = std::string(FXPath::name(kvSettingsFile().c_str()).text()) + "_";
  std::vector<std::string> found;
  DIR* dir = opendir(folder.c_str());
  if (!dir) return found;
  while (struct dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0 &&
        name.find_first_not_of("0123456789", prefix.size()) == std::string::npos)
      found.push_back(name);
  }
  closedir(dir);
  return found;
}

// Copies killed while they write leave the toolkit's temporary files beside
// the settings; the next write removes them, and nothing else.
TEST_F(SettingsFile, KilledWritersLeaveNoTemporaryBehind) {
  kvWriteFile(kvSettingsFile(), "[serialports]\nCOM1=/dev/ttyUSB0\n\n[settings]\nlanguage=English\n");
  reg().clear();
  reg().read();
  kvSettings::remember();
  const std::string folder = FXPath::directory(kvSettingsFile().c_str()).text();
  const std::string app = FXPath::name(kvSettingsFile().c_str()).text();
  // One left by a copy killed earlier (in whatever pid namespace), and the
  // lab's files of similar names.
  kvWriteFile(folder + "/" + app + "_4000001", "[settings]\nwinMa");
  const std::vector<std::string> labs = {app + "_123.bak", app + "_notes", app + "_", app + "_2024-01-05"};
  for (const std::string& name : labs) kvWriteFile(folder + "/" + name, "lab");
  ASSERT_EQ(mkdir((folder + "/" + app + "_77").c_str(), 0700), 0);

  for (int i = 0; i < 60; i++) {
    kvKilledChildProcess(200 + (i * 397) % 3000, [&] {
      for (int k = 0;; k++) {
        reg().writeStringEntry("recents", ("killed" + std::to_string(k)).c_str(), std::to_string(i).c_str());
        kvSettings::write();
      }
      return 0;
    });
    // A kill never leaves the file half written.
    ASSERT_EQ(onDisk("serialports", "COM1"), "/dev/ttyUSB0");
  }
  reg().writeStringEntry("readercomm", "port", "COM2");
  ASSERT_TRUE(kvSettings::write());
  EXPECT_EQ(settingsTemporaries(), std::vector<std::string>{app + "_77"});
  for (const std::string& name : labs) EXPECT_EQ(kvReadFile(folder + "/" + name), "lab") << name;
  EXPECT_EQ(onDisk("serialports", "COM1"), "/dev/ttyUSB0");
  EXPECT_EQ(onDisk("settings", "language"), "English");
  EXPECT_EQ(onDisk("readercomm", "port"), "COM2");
}

}  // namespace
