#include <acl/libacl.h>
#include <dirent.h>
#include <grp.h>
#include <linux/capability.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/acl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "cLanguage.h"
#include "core.h"
#include "kvSettings.h"
#include "kvSettingsText.h"
#include "kvMessage.h"
#include "kvOtherProcess.h"
#include "kvTest.h"
#include "kvTestSupport.h"

namespace {

// A text (ASCII) as a Windows editor saves it as "Unicode".
std::string utf16(bool little, const std::string& text) {
  std::string out = little ? "\xFF\xFE" : "\xFE\xFF";
  for (char c : text) {
    out += little ? c : '\0';
    out += little ? '\0' : c;
  }
  return out;
}

// The text without the mark the program's writes leave (a section of its
// own, below the rest).
std::string unmarked(std::string text) {
  const size_t at = text.find("\n\n[written]\nmark=");
  if (at != std::string::npos) text.erase(at + 1, text.find('\n', at + 17) - at);
  return text;
}

// The settings file edited by hand while the program runs, between two of
// the program's writes.
class SettingsFile : public kvTest {
protected:
  void SetUp() override {
    kvTest::SetUp();
    kvFreshHome();
    // What the program read at start-up.
    start("[settings]\nwinMainW=700\nwinMainH=500\nlanguage=English\n\n"
          "[readercomm]\nport=COM1\nbaud=9600 bps\n\n[recents]\ntechnicians=anna\n");
  }
  static FXRegistry& reg() { return oApplicationManager->reg(); }
  // The program starts on the settings file as it is, or as `text`.
  static void start() {
    reg().clear();
    reg().read();
    kvSettings::remember();
  }
  static void start(const std::string& text) {
    kvWriteFile(kvSettingsFile(), text);
    start();
  }
  static std::string onDisk(const char* section, const char* key) {
    std::string text;
    kvSettingsText::Encoding encoding;
    if (!kvSettingsText::decode(kvReadFile(kvSettingsFile()), text, encoding)) return "<not text>";
    const kvSettingsText::Entries disk = kvSettingsText::parse(text);
    const auto s = disk.find(section);
    if (s == disk.end()) return "<missing>";
    const auto k = s->second.find(key);
    return k == s->second.end() ? "<missing>" : k->second;
  }

  // An editor has emptied the file (`editor` open on it) and writes `rest`
  // of its save only when the program, setting the reader port to `port`
  // and then writing or reading, waits for it. Nothing of the save may be
  // taken before. How often the program waited.
  static int saveFinishedInTheWait(int editor, const std::string& rest, const char* port, bool writing) {
    bool finished = false;
    auto finish = [&] {
      ASSERT_EQ(write(editor, rest.data(), rest.size()), static_cast<ssize_t>(rest.size()));
      close(editor);
      finished = true;
    };
    int waits = 0;
    kvSettings::hooks.saveUnderWay = [&] {
      waits++;
      EXPECT_STREQ(reg().readStringEntry("serialports", "COM1", ""), "/dev/ttyUSB0");
      finish();
    };
    reg().writeStringEntry("readercomm", "port", port);
    if (writing) {
      EXPECT_TRUE(kvSettings::write());
    } else {
      kvSettings::refresh();
    }
    if (!finished) finish();
    kvSettings::hooks.saveUnderWay = nullptr;
    return waits;
  }

  // The file shared with a lab's group: `text`, with `mode`, the owner's
  // and the group's, in a folder the group may write.
  static constexpr uid_t sharedOwner = 2001;
  static constexpr gid_t labGroup = 20;
  static void share(const std::string& text, mode_t mode) {
    const std::string home = getenv("HOME");
    const std::string folder = FXPath::directory(kvSettingsFile().c_str()).text();
    unlink(kvSettingsFile().c_str());
    kvWriteFile(kvSettingsFile(), text);
    for (const std::string& path : {home, home + "/.foxrc"}) ASSERT_EQ(chmod(path.c_str(), 0755), 0);
    ASSERT_EQ(chown(folder.c_str(), sharedOwner, labGroup), 0);
    ASSERT_EQ(chmod(folder.c_str(), 0770), 0);
    ASSERT_EQ(chown(kvSettingsFile().c_str(), sharedOwner, labGroup), 0);
    ASSERT_EQ(chmod(kvSettingsFile().c_str(), mode), 0);
  }
  // The program, run by `writer` (0: root) in `groups`, changes the port
  // and quits on the shared file, which held `before` with `mode`. It saves
  // just when `kept`; otherwise it tells so, naming the file, keeps the
  // change in memory and leaves the file as it was. The file keeps its mode,
  // owner and group.
  static void quitAs(uid_t writer, const std::vector<gid_t>& groups, bool kept, const std::string& before,
                     mode_t mode) {
    const int result = kvInChildProcess(0, [&] {
      if (writer != 0 &&
          (setgroups(groups.size(), groups.data()) != 0 || setgid(groups[0]) != 0 || setuid(writer) != 0))
        return 20;
      start();
      FXRegistry& reg = oApplicationManager->reg();
      reg.writeStringEntry("readercomm", "port", "COM2");
      kvMessage::answers.assign(1, MBOX_CLICKED_OK);
      const bool saved = saveSettingsAtQuit();
      if (saved != kept) return 1;
      if (saved) return kvMessage::shown.empty() ? 0 : 2;
      // Told, naming the file; kept in memory.
      if (kvMessage::shown.size() != 1 ||
          std::string(kvMessage::shown[0].text.text()).find(kvSettingsFile()) == std::string::npos)
        return 3;
      return FXString(reg.readStringEntry("readercomm", "port", "")) == "COM2" ? 0 : 4;
    });
    EXPECT_EQ(result, 0) << "1: written or not against the rule, 2/3: told wrongly, 4: the change lost";
    struct stat st;
    ASSERT_EQ(stat(kvSettingsFile().c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, sharedOwner);
    EXPECT_EQ(st.st_gid, labGroup);
    EXPECT_EQ(st.st_mode & 07777, mode);
    if (kept) {
      EXPECT_EQ(onDisk("readercomm", "port"), "COM2");
    } else {
      EXPECT_EQ(kvReadFile(kvSettingsFile()), before);
    }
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

// A colleague has the file open in an editor while the program writes (a
// technician signs in, another port is chosen), and then saves: the save is
// judged by the text it was made from. Made before the program's write, what
// it holds as that text held it is not the lab's change, and the program's
// values stay; what it changed against that text (another port, the port's
// line taken out, a port mapped) stands. Made after the write, a port set
// back to the one before is the lab's change too, and stands.
TEST_F(SettingsFile, AnEditorsSaveIsJudgedByTheTextItWasMadeFrom) {
  const std::string started = kvReadFile(kvSettingsFile());
  auto changed = [](std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
  };
  const auto asRead = [](const std::string& text) { return text; };
  const auto otherPort = [&](const std::string& text) {
    return changed(changed(text, "port=COM1\n", "port=COM3\n"), "port=COM2\n", "port=COM3\n");
  };
  const auto noPort = [&](const std::string& text) { return changed(otherPort(text), "port=COM3\n", ""); };
  const auto portBack = [&](const std::string& text) { return changed(text, "port=COM2\n", "port=COM1\n"); };
  const struct {
    const char* name;
    std::vector<const char*> ports;  // the program's writes of the port, a technician signing in at the first
    size_t openedAfter;              // the editor read the file after that many of them
    std::function<std::string(const std::string&)> edit;   // what the lab changed in what it read
    std::function<std::string(const std::string&)> later;  // an edit by hand of the file as it is then
    const char* port;                                      // afterwards
  } cases[] = {
      {"saved with the values from before", {"COM2"}, 0, asRead, nullptr, "COM2"},
      {"another port chosen by the lab", {"COM2"}, 0, otherPort, nullptr, "COM3"},
      {"the port dropped", {"COM2"}, 0, noPort, nullptr, "<missing>"},
      {"the port set back after the write", {"COM2"}, 1, portBack, nullptr, "COM1"},
      {"two writes, opened before both", {"COM2", "COM4"}, 0, asRead, nullptr, "COM4"},
      {"two writes, opened between them", {"COM2", "COM4"}, 1, asRead, nullptr, "COM4"},
      {"the lab's port removed by hand later", {"COM2"}, 1, otherPort, noPort, "<missing>"},
  };
  const std::string map = "\n[serialports]\nCOM1=/dev/ttyUSB0\n";
  for (const auto& c : cases)
    for (bool renamed : {false, true})
      for (bool refreshed : {false, true}) {
        SCOPED_TRACE(std::string(c.name) + (renamed ? ", saved through a renamed file" : ", saved in place") +
                     (refreshed ? ", read before the next write" : ""));
        start(started);
        std::string opened = kvReadFile(kvSettingsFile());
        for (size_t i = 0; i < c.ports.size(); i++) {
          if (i == 0) {
            reg().writeStringEntry("recents", "technicians", "anna;bob");
            reg().writeIntEntry("settings", "tech", 1);
          }
          reg().writeStringEntry("readercomm", "port", c.ports[i]);
          ASSERT_TRUE(kvSettings::write());
          if (i + 1 == c.openedAfter) opened = kvReadFile(kvSettingsFile());
        }
        // The lab saves what it read with its changes; the program writes
        // next (its window's size, say).
        auto save = [&](const std::string& text) {
          if (renamed) {
            kvWriteFile(kvSettingsFile() + ".swp", text);
            ASSERT_EQ(rename((kvSettingsFile() + ".swp").c_str(), kvSettingsFile().c_str()), 0);
          } else {
            kvWriteFile(kvSettingsFile(), text);
          }
          if (refreshed) kvSettings::refresh();
          reg().writeIntEntry("settings", "winMainW", reg().readIntEntry("settings", "winMainW", 0) + 1);
          ASSERT_TRUE(kvSettings::write());
        };
        save(c.edit(opened) + map);
        if (c.later) save(c.later(kvReadFile(kvSettingsFile())));
        const struct {
          const char* section;
          const char* key;
          const char* value;
        } expected[] = {{"readercomm", "port", c.port},
                        {"recents", "technicians", "anna;bob"},
                        {"settings", "tech", "1"},
                        {"serialports", "COM1", "/dev/ttyUSB0"},
                        {"readercomm", "baud", "9600 bps"}};
        for (const auto& e : expected) {
          SCOPED_TRACE(std::string(e.section) + "/" + e.key);
          EXPECT_EQ(onDisk(e.section, e.key), e.value);
          EXPECT_EQ(std::string(reg().readStringEntry(e.section, e.key, "<missing>")), e.value);
        }
      }
}

// Copies of the program running at once under one account, each writing
// keys of its own as fast as it can; meanwhile the lab edits the file.

// A copy's write while another holds the lock long (its disk slow to flush
// on a busy machine) gives up for now and keeps the changes: written by a
// later write, as the program's next one would. False only if none succeeds
// for 30 s (a hang guard, never reached when the lock is usable).
bool writeSettingsOnceFree() {
  for (int tries = 0; tries < 3000; tries++) {
    if (kvSettings::write()) return true;
    usleep(10000);
  }
  return false;
}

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
    if (!writeSettingsOnceFree()) return 10;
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
  ASSERT_NE(language, std::string::npos) << text.substr(0, 400);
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
    EXPECT_EQ(WEXITSTATUS(status), 0) << "10: writes kept failing, 13: a key of its own lost, 14/15: the edit not seen";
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

// Another copy of the program reads our file in the very moment it stands
// in place and writes it again with a key of its own (on a busy machine
// copies pass each other by while one holds the lock long); our swap is
// undone, as that copy's write came between. Our key, which reached the file
// through the other copy's write, is still ours: a save of the lab's made
// from the file before our write drops it in vain.
TEST_F(SettingsFile, AKeyOfOursWrittenByAnotherCopyIsStillOurs) {
  const std::string before = kvReadFile(kvSettingsFile());
  auto copyWrites = [](const std::string& text) {
    kvWriteFile(kvSettingsFile() + ".copy", text);
    ASSERT_EQ(rename((kvSettingsFile() + ".copy").c_str(), kvSettingsFile().c_str()), 0);
  };
  kvSettings::hooks.beforeSwap = [&] {
    kvSettings::hooks.beforeSwap = nullptr;
    copyWrites(before + "\n[recents]\nb1=x\n");
  };
  kvSettings::hooks.afterSwap = [&] {
    kvSettings::hooks.afterSwap = nullptr;
    copyWrites(kvReadFile(kvSettingsFile()) + "\n[recents]\nb2=x\n");
  };
  reg().writeStringEntry("recents", "a1", "x");
  ASSERT_TRUE(kvSettings::write());
  EXPECT_EQ(onDisk("recents", "a1"), "x");
  EXPECT_EQ(onDisk("recents", "b1"), "x");
  EXPECT_EQ(onDisk("recents", "b2"), "x");
  // The lab's editor had the file open from before; it saves its edit.
  kvWriteFile(kvSettingsFile(), before + "\n[serialports]\nCOM1=/dev/ttyUSB0\n");
  kvSettings::refresh();
  EXPECT_STREQ(reg().readStringEntry("recents", "a1", ""), "x");
  reg().writeStringEntry("readercomm", "port", "COM2");
  ASSERT_TRUE(kvSettings::write());
  EXPECT_EQ(onDisk("recents", "a1"), "x");
  EXPECT_EQ(onDisk("serialports", "COM1"), "/dev/ttyUSB0");
  EXPECT_EQ(onDisk("readercomm", "port"), "COM2");
}

// Two copies of the program on one account: the first signs a technician in
// and chooses a port; the second, started later, signs the other one in and
// chooses the port back, and quits. Its write is a choice, not an editor's
// stale save: the first copy's next write, or its quit, keeps it, whether
// or not it read the file in between.
TEST_F(SettingsFile, AnotherCopysLaterChoiceStands) {
  for (bool refreshed : {false, true}) {
    SCOPED_TRACE(refreshed ? "read before the next write" : "seen by the next write");
    start("[settings]\ntech=0\n\n[readercomm]\nport=COM1\n");
    reg().writeIntEntry("settings", "tech", 1);
    reg().writeStringEntry("readercomm", "port", "COM2");
    ASSERT_TRUE(kvSettings::write());
    const int later = kvInChildProcess(0, [] {
      start();
      oApplicationManager->reg().writeIntEntry("settings", "tech", 0);
      oApplicationManager->reg().writeStringEntry("readercomm", "port", "COM1");
      return saveSettingsAtQuit() ? 0 : 1;
    });
    ASSERT_EQ(later, 0);
    EXPECT_EQ(onDisk("settings", "tech"), "0");
    if (refreshed) kvSettings::refresh();
    reg().writeIntEntry("settings", "winMainW", 800);
    ASSERT_TRUE(kvSettings::write());
    EXPECT_TRUE(saveSettingsAtQuit());
    for (const auto& e : {std::make_pair("settings", "tech"), std::make_pair("readercomm", "port")}) {
      SCOPED_TRACE(e.second);
      const char* chosen = std::string(e.second) == "tech" ? "0" : "COM1";
      EXPECT_EQ(onDisk(e.first, e.second), chosen);
      EXPECT_STREQ(reg().readStringEntry(e.first, e.second, ""), chosen);
    }
    EXPECT_EQ(onDisk("settings", "winMainW"), "800");
  }
}

// A copy that was busy while others wrote many times meets a text whose
// mark names none of the writes it saw: the others' values are taken, and a
// key it wrote that the text lacks (made, perhaps, before its write) stays.
TEST_F(SettingsFile, ASaveNamingNoWriteThisCopySawRemovesNoKeyOfItsOwn) {
  start("[settings]\ntech=0\n");
  reg().writeIntEntry("settings", "tech", 1);
  reg().writeStringEntry("recents", "a0", "x");
  ASSERT_TRUE(kvSettings::write());
  std::string others = "[settings]\ntech=2\n\n[recents]\nb0=y\n\n[written]\nmark=";
  for (int i = 0; i < 8; i++) others += std::string(i ? " " : "") + "0000000000b" + std::to_string(i);
  kvWriteFile(kvSettingsFile() + ".new", others + "\n");
  ASSERT_EQ(rename((kvSettingsFile() + ".new").c_str(), kvSettingsFile().c_str()), 0);
  kvSettings::refresh();
  reg().writeIntEntry("settings", "winMainW", 800);
  ASSERT_TRUE(kvSettings::write());
  EXPECT_EQ(onDisk("settings", "tech"), "2");
  EXPECT_EQ(onDisk("recents", "b0"), "y");
  EXPECT_EQ(onDisk("recents", "a0"), "x");
  EXPECT_STREQ(reg().readStringEntry("recents", "a0", ""), "x");
}

// A key this copy wrote that another copy removes (a technician taken off
// the list there) stays removed, however many copies wrote in between, up
// to the seven earlier writes a mark names: counted from this copy's last
// read of the file. Past them the removal is not seen as one, and the key is
// written again.
TEST_F(SettingsFile, AKeyOfOursRemovedByAnotherCopyStaysRemoved) {
  const struct {
    int others;        // copies writing one after another, the last removing the key
    bool readBetween;  // this copy read the file after the first of them
    bool removed;
  } cases[] = {
      {1, false, true}, {2, false, true}, {2, true, true}, {7, false, true}, {8, false, false}, {8, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.others) + " copies" + (c.readBetween ? ", read after the first" : ""));
    start("[settings]\ntech=0\n");
    reg().writeStringEntry("recents", "a0", "x");
    ASSERT_TRUE(kvSettings::write());
    for (int i = 0; i < c.others; i++) {
      const int copy = kvInChildProcess(0, [&] {
        start();
        FXRegistry& reg = oApplicationManager->reg();
        reg.writeStringEntry("recents", ("b" + std::to_string(i)).c_str(), "y");
        if (i + 1 == c.others) reg.deleteEntry("recents", "a0");
        return kvSettings::write() ? 0 : 1;
      });
      ASSERT_EQ(copy, 0);
      if (i == 0 && c.readBetween) kvSettings::refresh();
    }
    reg().writeIntEntry("settings", "winMainW", 800);
    ASSERT_TRUE(kvSettings::write());
    const char* a0 = c.removed ? "<missing>" : "x";
    EXPECT_EQ(onDisk("recents", "a0"), a0);
    EXPECT_STREQ(reg().readStringEntry("recents", "a0", "<missing>"), a0);
    EXPECT_EQ(onDisk("recents", ("b" + std::to_string(c.others - 1)).c_str()), "y");
  }
}

// Settings files as Windows editors save them: the port map the README
// tells labs to write comes first, and is read and kept like the rest.
TEST_F(SettingsFile, FilesSavedByOtherEditorsAreReadWholeAndKept) {
  const struct {
    const char* name;
    std::string text;
  } files[] = {
      {"byte-order mark, CRLF",
       "\xEF\xBB\xBF[serialports]\r\nCOM1=/dev/ttyUSB0\r\n\r\n[settings]\r\nlanguage=English\r\n"},
      {"byte-order mark, LF", "\xEF\xBB\xBF[serialports]\nCOM1=/dev/ttyUSB0\n[settings]\nlanguage=English\n"},
      {"CRLF", "[serialports]\r\nCOM1=/dev/ttyUSB0\r\n\r\n[settings]\r\nlanguage=English\r\n"},
      {"CR", "[serialports]\rCOM1=/dev/ttyUSB0\r\r[settings]\rlanguage=English\r"},
      {"UTF-16, CRLF", utf16(true, "[serialports]\r\nCOM1=/dev/ttyUSB0\r\n\r\n[settings]\r\nlanguage=English\r\n")},
      {"UTF-16 big-endian, no end on the last line",
       utf16(false, "[serialports]\nCOM1=/dev/ttyUSB0\n[settings]\nlanguage=English")},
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
  // Stored as the lab's editor stored it, the lab's lines as they were.
  auto keptAsSaved = [&](const std::string& saved) {
    std::string was, now;
    kvSettingsText::Encoding savedAs, storedAs;
    ASSERT_TRUE(kvSettingsText::decode(saved, was, savedAs));
    ASSERT_TRUE(kvSettingsText::decode(kvReadFile(kvSettingsFile()), now, storedAs));
    EXPECT_EQ(storedAs, savedAs);
    EXPECT_EQ(now.substr(0, was.size()), was);
  };
  for (const auto& f : files) {
    SCOPED_TRACE(f.name);
    start(f.text);
    writeKeepsTheLabsKeys("COM2");
    keptAsSaved(f.text);
    // Saved so again by the lab while the program runs.
    kvWriteFile(kvSettingsFile(), f.text);
    kvSettings::refresh();
    writeKeepsTheLabsKeys("COM3");
    keptAsSaved(f.text);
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
      {"UTF-16 with a broken character", false,
       [&] { kvWriteFile(file, utf16(true, "[serialports]\nCOM1=/dev/ttyUSB1\n") + std::string("\x00\xDC", 2)); },
       [&] { kvWriteFile(file, kvReadFile(home + "/kept")); }},
      {"UTF-16 without a byte-order mark", false,
       [&] { kvWriteFile(file, utf16(true, "[serialports]\nCOM1=/dev/ttyUSB1\n").substr(2)); },
       [&] { kvWriteFile(file, kvReadFile(home + "/kept")); }},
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
      start();
      FXRegistry& reg = oApplicationManager->reg();
      struct stat before;
      kvWriteFile(home + "/kept", kvReadFile(file));
      c.spoil();
      if (lstat(file.c_str(), &before) != 0) return 21;
      const std::string bytes = kvReadFile(file);
      reg.writeStringEntry("settings", "winMainW", "800");
      if (kvSettings::write()) return 1;
      kvSettings::refresh();
      // The toolkit's exit would write its copy over the file.
      if (reg.isModified()) return 2;
      struct stat after;
      if (lstat(file.c_str(), &after) != 0 || after.st_ino != before.st_ino || after.st_mode != before.st_mode ||
          kvReadFile(file) != bytes)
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

// The names in the settings folder other than the settings file itself.
std::vector<std::string> besideTheSettings() {
  const std::string folder = FXPath::directory(kvSettingsFile().c_str()).text();
  const std::string app = FXPath::name(kvSettingsFile().c_str()).text();
  std::vector<std::string> found;
  DIR* dir = opendir(folder.c_str());
  if (!dir) return found;
  while (struct dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name != "." && name != ".." && name != app) found.push_back(name);
  }
  closedir(dir);
  std::sort(found.begin(), found.end());
  return found;
}

// Copies killed while they write leave their temporaries beside the
// settings; the next write removes them, and never a file of the lab's, its
// backups among them.
TEST_F(SettingsFile, KilledWritersLeaveNoTemporaryBehind) {
  start("[serialports]\nCOM1=/dev/ttyUSB0\n\n[settings]\nlanguage=English\n");
  const std::string folder = FXPath::directory(kvSettingsFile().c_str()).text();
  const std::string app = FXPath::name(kvSettingsFile().c_str()).text();
  std::vector<std::string> labs = {app + "_20240105", app + "_1", app + "_0", app + "_4000001", app + "_123.bak",
                                   app + "_notes", app + "_", "." + app + ".bak", "." + app + ".notes.kvsettings"};
  // And one a writer killed earlier (in whatever pid namespace) left.
  kvWriteFile(folder + "/." + app + ".4000001-Ab12Cd.kvsettings", "[settings]\nwinMa");
  for (const std::string& name : labs) kvWriteFile(folder + "/" + name, "lab");
  ASSERT_EQ(mkdir((folder + "/" + app + "_77").c_str(), 0700), 0);
  labs.push_back(app + "_77");
  std::sort(labs.begin(), labs.end());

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
  EXPECT_EQ(besideTheSettings(), labs);
  for (const std::string& name : labs) {
    if (name == app + "_77") continue;
    EXPECT_EQ(kvReadFile(folder + "/" + name), "lab") << name;
  }
  EXPECT_EQ(onDisk("serialports", "COM1"), "/dev/ttyUSB0");
  EXPECT_EQ(onDisk("settings", "language"), "English");
  EXPECT_EQ(onDisk("readercomm", "port"), "COM2");
}

// Lines the toolkit cannot hold (no key, no section name), typed as a lab
// types them and saved as any editor saves them: the program reads the rest,
// at start-up and while it runs, looks up its ports, writes, and leaves the
// lab's lines as they were.
TEST_F(SettingsFile, TyposInTheFileNeitherStopTheProgramNorHideTheRest) {
  const char* const typos[] = {"=/dev/ttyUSB1", "   =x", "[]\n=y", " = ", "[]"};
  const struct {
    const char* name;
    const char* bom;
    const char* end;
  } styles[] = {{"LF", "", "\n"},
                {"CRLF", "", "\r\n"},
                {"CR", "", "\r"},
                {"byte-order mark, LF", "\xEF\xBB\xBF", "\n"},
                {"byte-order mark, CRLF", "\xEF\xBB\xBF", "\r\n"},
                {"byte-order mark, CR", "\xEF\xBB\xBF", "\r"}};
  auto file = [](const char* typo, const char* bom, const std::string& end) {
    std::string text = std::string(bom) + "[lab]\n" + typo + "\n[serialports]\nCOM1=/dev/ttyUSB0\n" + typo +
                       "\n\n[settings]\nlanguage=English\n";
    std::string out;
    for (char c : text) out += c == '\n' ? end : std::string(1, c);
    return out;
  };
  for (const char* typo : typos)
    for (const auto& style : styles) {
      SCOPED_TRACE(std::string(style.name) + ": " + typo);
      const std::string text = file(typo, style.bom, style.end);
      for (bool whileRunning : {false, true}) {
        SCOPED_TRACE(whileRunning ? "saved while running" : "at start-up");
        start(whileRunning ? "[settings]\nlanguage=English\n" : text);
        if (whileRunning) {
          kvWriteFile(kvSettingsFile(), text);
          kvSettings::refresh();  // as a port is looked up
        }
        EXPECT_STREQ(reg().readStringEntry("serialports", "COM1", ""), "/dev/ttyUSB0");
        EXPECT_STREQ(reg().readStringEntry("settings", "language", ""), "English");
        reg().writeStringEntry("readercomm", "port", "COM2");
        ASSERT_TRUE(kvSettings::write());
        kvSettings::refresh();
        EXPECT_STREQ(reg().readStringEntry("serialports", "COM1", ""), "/dev/ttyUSB0");
        EXPECT_EQ(onDisk("readercomm", "port"), "COM2");
        EXPECT_EQ(onDisk("serialports", "COM1"), "/dev/ttyUSB0");
        EXPECT_EQ(onDisk("settings", "language"), "English");
        // Only the program's new key was added.
        const std::string now = kvReadFile(kvSettingsFile());
        EXPECT_EQ(now.substr(0, text.size()), text);
      }
    }
}

// A settings file kept elsewhere through a link, and one the lab wrote
// notes in: after the program's writes the link is still a link, the notes
// stand where they stood, and the lab's later edits are seen.
TEST_F(SettingsFile, ALinkStaysALinkAndTheLabsNotesStay) {
  const std::string home = getenv("HOME");
  const std::string managed = home + "/managed/kavrel.ini";
  const std::string notes =
      "# COM1 is the USB adapter of the plate reader\n[serialports]\nCOM1=/dev/ttyUSB0\n\n"
      "; window places: the program's\n[settings]\nlanguage=English\nwinMainW=700\n";
  for (bool linked : {true, false}) {
    SCOPED_TRACE(linked ? "a link" : "a plain file");
    unlink(kvSettingsFile().c_str());
    if (linked) {
      kvWriteFile(managed, notes);
      ASSERT_EQ(symlink("../../managed/kavrel.ini", kvSettingsFile().c_str()), 0);
    } else {
      kvWriteFile(kvSettingsFile(), notes);
    }
    const std::string real = linked ? managed : kvSettingsFile();
    start();
    reg().writeStringEntry("settings", "winMainW", "800");
    reg().writeStringEntry("readercomm", "port", "COM2");
    ASSERT_TRUE(kvSettings::write());
    reg().writeStringEntry("settings", "winMainH", "600");
    ASSERT_TRUE(kvSettings::write());
    struct stat st;
    ASSERT_EQ(lstat(kvSettingsFile().c_str(), &st), 0);
    EXPECT_EQ(S_ISLNK(st.st_mode), linked);
    EXPECT_EQ(unmarked(kvReadFile(real)),
              "# COM1 is the USB adapter of the plate reader\n[serialports]\nCOM1=/dev/ttyUSB0\n\n"
              "; window places: the program's\n[settings]\nlanguage=English\nwinMainW=800\nwinMainH=600\n\n"
              "[readercomm]\nport=COM2\n");
    // The lab maps another port in the file it keeps.
    kvWriteFile(real, kvReadFile(real) + "\n[serialports]\nCOM2=/dev/ttyUSB1\n");
    kvSettings::refresh();
    EXPECT_STREQ(reg().readStringEntry("serialports", "COM2", ""), "/dev/ttyUSB1");
    reg().writeStringEntry("readercomm", "port", "COM3");
    ASSERT_TRUE(kvSettings::write());
    EXPECT_EQ(onDisk("serialports", "COM2"), "/dev/ttyUSB1");
    EXPECT_EQ(onDisk("readercomm", "port"), "COM3");
    ASSERT_EQ(lstat(kvSettingsFile().c_str(), &st), 0);
    EXPECT_EQ(S_ISLNK(st.st_mode), linked);
  }
}

// A settings file given a second name (a hard link, as `ln` makes one): the
// program's writes and the settings wipe reach both names, and the lab's
// edit through the other name is seen.
TEST_F(SettingsFile, AFileOfTwoNamesStaysOneFile) {
  const std::string other = std::string(getenv("HOME")) + "/kavrel-settings.ini";
  start("# the reader's adapter\n[serialports]\nCOM1=/dev/ttyUSB0\n");
  unlink(other.c_str());
  ASSERT_EQ(link(kvSettingsFile().c_str(), other.c_str()), 0);
  reg().writeIntEntry("settings", "tech", 1);
  ASSERT_TRUE(kvSettings::write());
  reg().writeStringEntry("readercomm", "port", "COM2");
  ASSERT_TRUE(kvSettings::write());
  struct stat one, two;
  ASSERT_EQ(stat(kvSettingsFile().c_str(), &one), 0);
  ASSERT_EQ(stat(other.c_str(), &two), 0);
  EXPECT_EQ(one.st_ino, two.st_ino);
  EXPECT_EQ(kvReadFile(other), kvReadFile(kvSettingsFile()));
  EXPECT_EQ(onDisk("readercomm", "port"), "COM2");
  EXPECT_EQ(kvSettingsText::notes(kvReadFile(other)), std::vector<std::string>{"# the reader's adapter"});
  kvWriteFile(other, kvReadFile(other) + "\n[serialports]\nCOM2=/dev/ttyUSB1\n");
  kvSettings::refresh();
  EXPECT_STREQ(reg().readStringEntry("serialports", "COM2", ""), "/dev/ttyUSB1");
  ASSERT_TRUE(kvSettings::wipe());
  EXPECT_EQ(kvReadFile(other), "");
  EXPECT_EQ(kvReadFile(kvSettingsFile()), "");
  unlink(other.c_str());
}

// The disk refuses the program's write (full, or a limit on a file's size
// as `ulimit -f` sets one) where the change takes the lab's port map across
// into a new block: the file is left as it was under each of its names (or
// behind a link to it), written over with nothing where the space cannot be
// had, the port is still looked up in the lab's map, and quitting tells that
// the settings were not saved. The limit's signal is met as the program
// meets it, set up as it sets itself up. Once the disk takes it, a write
// saves the change and keeps the map and the lab's notes. The settings
// wipe, which needs no room, empties the file on such a disk.
TEST_F(SettingsFile, AWriteTheDiskRefusesLeavesTheFileAsItWas) {
  const std::string folder = FXPath::directory(kvSettingsFile().c_str()).text();
  const std::string other = folder + "/kavrel-settings.ini";
  const std::string filler = folder + "/filler";
  // The lab's file fills its first block but for one byte.
  const size_t block = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  const std::string rest = "[settings]\nwinMainW=700\n\n[serialports]\nCOM1=/dev/ttyUSB0\n";
  std::string saved;
  while (saved.size() + rest.size() + 80 < block)
    saved += "# reader " + std::to_string(saved.size()) + ": the plate reader in room 4, on a USB adapter\n";
  saved += "#" + std::string(block - 1 - rest.size() - saved.size() - 2, '-') + "\n" + rest;
  enum Refusal { full, sizeLimit };
  // The settings file alone, with a second name, or a link to the lab's.
  enum Names { one, two, linked };
  const struct {
    const char* name;
    Refusal refusal;
    Names names;
  } cases[] = {
      {"a full disk, a file of two names", full, two},
      {"a full disk, a file of one name", full, one},
      {"a full disk, a link to the file", full, linked},
      {"a limit on a file's size, a file of two names", sizeLimit, two},
      {"a limit on a file's size, a file of one name", sizeLimit, one},
      {"a limit on a file's size, a link to the file", sizeLimit, linked},
  };
  bool noMount = false;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const int result = kvInChildProcess(0, [&] {
      // A disk of its own, seen by this process only.
      if (c.refusal == full &&
          (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
           mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=256k") != 0))
        return 77;
      // The signal as a shell leaves it to the program, which sets it up.
      signal(SIGXFSZ, SIG_DFL);
      setUpProcess();
      unlink(other.c_str());
      unlink(kvSettingsFile().c_str());
      // The lab's file: under the settings file's name, or `other`.
      const std::string lab = c.names == linked ? other : kvSettingsFile();
      kvWriteFile(lab, saved);
      if (c.names == two && link(kvSettingsFile().c_str(), other.c_str()) != 0) return 20;
      if (c.names == linked && symlink(other.c_str(), kvSettingsFile().c_str()) != 0) return 20;
      // It holds `text`, and its names are as the lab made them.
      auto kept = [&](const std::string& text) {
        struct stat named, second;
        if (kvReadFile(lab) != text || lstat(kvSettingsFile().c_str(), &named) != 0 ||
            S_ISLNK(named.st_mode) != (c.names == linked))
          return false;
        return c.names != two || (stat(other.c_str(), &second) == 0 && second.st_ino == named.st_ino);
      };
      start();
      // Dated back, so that any write to it shows.
      const struct timespec past[2] = {{1000000000, 0}, {1000000000, 0}};
      struct stat before, after;
      if (utimensat(AT_FDCWD, lab.c_str(), past, 0) != 0 || stat(lab.c_str(), &before) != 0) return 21;
      struct rlimit limit;
      getrlimit(RLIMIT_FSIZE, &limit);
      const rlim_t unlimited = limit.rlim_cur;
      auto refuse = [&] {
        if (c.refusal == full) {
          const int fd = open(filler.c_str(), O_WRONLY | O_CREAT, 0600);
          const std::string bytes(block, 'x');
          while (write(fd, bytes.data(), bytes.size()) > 0) {
          }
          close(fd);
        } else {
          limit.rlim_cur = saved.size() + 8;
          setrlimit(RLIMIT_FSIZE, &limit);
        }
      };
      auto room = [&] {
        unlink(filler.c_str());
        limit.rlim_cur = unlimited;
        setrlimit(RLIMIT_FSIZE, &limit);
      };
      refuse();
      FXRegistry& reg = oApplicationManager->reg();
      reg.writeIntEntry("settings", "tech", 1);
      if (kvSettings::write()) return 1;
      kvSettings::refresh();  // as a port is looked up
      if (!kept(saved)) return 2;
      if (FXString(reg.readStringEntry("serialports", "COM1", "")) != "/dev/ttyUSB0") return 3;
      if (c.refusal == full && (stat(lab.c_str(), &after) != 0 || after.st_mtim.tv_sec != before.st_mtim.tv_sec))
        return 4;
      kvMessage::shown.clear();
      kvMessage::answers.assign(1, MBOX_CLICKED_OK);
      if (saveSettingsAtQuit() || kvMessage::shown.size() != 1 ||
          std::string(kvMessage::shown[0].text.text()).find(kvSettingsFile()) == std::string::npos)
        return 5;
      room();
      if (!kvSettings::write()) return 6;
      if (onDisk("settings", "tech") != "1" || onDisk("serialports", "COM1") != "/dev/ttyUSB0" ||
          kvSettingsText::notes(kvReadFile(kvSettingsFile())) != kvSettingsText::notes(saved))
        return 7;
      if (!kept(kvReadFile(lab))) return 8;
      // The settings wipe needs no room.
      refuse();
      if (!kvSettings::wipe() || !kept("")) return 9;
      return 0;
    });
    if (result == 77) {
      noMount = true;
      continue;
    }
    EXPECT_EQ(result, 0) << "-1: ended by the limit's signal, 1: taken as written, 2: the file changed, 3: the "
                            "lab's map lost, 4: written to, 5: quitting told nothing, 6/7/8: not written once the "
                            "disk took it, 9: not wiped";
  }
  unlink(other.c_str());
  if (noMount) GTEST_SKIP() << "no file system may be mounted here: the full disk was not tried";
}

// The disk refuses the write late: a sync fails after the whole text went
// out (a network home's quota, told only then; a failing disk), or a write
// stops short. The program's text shrinks the file or grows it. The file
// holds its old text again, whole, under each of its names; the lab's map is
// still read; quitting tells; once the disk takes it, the next write saves
// the change and keeps the map. Where putting the old text back fails too,
// the file is left no shorter than it was and never filled out with zeros.
// The settings wipe, refused so, leaves the old text too.
TEST_F(SettingsFile, AWriteRefusedLateLeavesTheWholeOldText) {
  const std::string other = std::string(getenv("HOME")) + "/kavrel-settings.ini";
  std::string crew;
  for (int i = 0; i < 40; i++) crew += "technician " + std::to_string(i) + "\t";
  const std::string saved =
      "# the reader's adapter\n[serialports]\nCOM1=/dev/ttyUSB0\n\n[recents]\ntechnicians=" + crew +
      "\n\n[settings]\nwinMainW=700\n";
  // What the disk refuses, counted in each write of the file (or its
  // temporary): which sync fails (0: none; the first follows the text, the
  // second, where it shrinks, the cut), whether the write of the text stops
  // halfway, and whether putting the old text back does.
  const struct {
    const char* name;
    bool twoNames;
    bool shrinks;
    int failingSync;
    bool textStops, putBackStops;
  } cases[] = {
      {"one name, shrinking, its sync fails", false, true, 1, false, false},
      {"one name, shrinking, a write stops", false, true, 0, true, false},
      {"one name, growing, its sync fails", false, false, 1, false, false},
      {"one name, growing, a write stops", false, false, 0, true, false},
      {"two names, shrinking, the sync fails", true, true, 1, false, false},
      {"two names, shrinking, the sync after the cut fails", true, true, 2, false, false},
      {"two names, shrinking, a write stops", true, true, 0, true, false},
      {"two names, growing, the sync fails", true, false, 1, false, false},
      {"two names, growing, a write stops", true, false, 0, true, false},
      {"two names, shrinking, the sync fails and so does putting back", true, true, 1, false, true},
      {"two names, growing, the sync fails and so does putting back", true, false, 1, false, true},
      {"two names, growing, a write stops and so does putting back", true, false, 0, true, true},
      {"two names, shrinking, the sync after the cut fails and so does putting back", true, true, 2, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    unlink(other.c_str());
    start(saved);
    if (c.twoNames) {
      ASSERT_EQ(link(kvSettingsFile().c_str(), other.c_str()), 0);
    }
    int syncs = 0, writes = 0;
    std::string steps;  // 'w' for each write, 's' for each sync, in their order
    kvSettings::hooks.syncFails = [&] {
      steps += 's';
      return ++syncs == c.failingSync;
    };
    kvSettings::hooks.diskTakes = [&](size_t bytes) {
      steps += 'w';
      writes++;
      return (writes == 1 && c.textStops) || (writes == 2 && c.putBackStops) ? bytes / 2 : bytes;
    };
    const char* key = c.shrinks ? "technicians" : "supervisors";
    const std::string value = c.shrinks ? "anna" : crew + crew;
    reg().writeStringEntry("recents", key, value.c_str());
    EXPECT_FALSE(kvSettings::write());
    // The old text put back is synced: a crash soon after would otherwise
    // leave the half-written one.
    if (c.twoNames && !c.putBackStops) {
      EXPECT_EQ(steps.substr(steps.size() - 2), "ws") << steps;
    }
    const std::string now = kvReadFile(kvSettingsFile());
    if (c.twoNames) {
      EXPECT_EQ(kvReadFile(other), now);
    }
    if (c.putBackStops) {
      EXPECT_EQ(now.find('\0'), std::string::npos) << "filled out with zeros";
      // Not cut yet: no shorter than it was.
      if (c.failingSync != 2) {
        EXPECT_GE(now.size(), saved.size());
      }
      kvSettings::hooks = kvSettings::sHooks();
      continue;
    }
    EXPECT_EQ(now, saved);
    kvSettings::refresh();  // as a port is looked up
    EXPECT_STREQ(reg().readStringEntry("serialports", "COM1", ""), "/dev/ttyUSB0");
    syncs = writes = 0;
    kvMessage::shown.clear();
    kvMessage::answers.assign(1, MBOX_CLICKED_OK);
    EXPECT_FALSE(saveSettingsAtQuit());
    EXPECT_EQ(kvMessage::shown.size(), 1u);
    EXPECT_EQ(kvReadFile(kvSettingsFile()), saved);
    kvSettings::hooks = kvSettings::sHooks();
    EXPECT_TRUE(kvSettings::write());
    EXPECT_EQ(onDisk("recents", key), value);
    EXPECT_EQ(onDisk("serialports", "COM1"), "/dev/ttyUSB0");
    EXPECT_EQ(onDisk("settings", "winMainW"), "700");
    if (c.twoNames) {
      EXPECT_EQ(kvReadFile(other), kvReadFile(kvSettingsFile()));
    }
  }
  // The settings wipe, through the same write.
  for (const bool twoNames : {false, true})
    for (const int failingSync : {1, 2}) {
      if (!twoNames && failingSync == 2) continue;
      SCOPED_TRACE(std::string("the wipe, ") + (twoNames ? "two names" : "one name") + ", sync " +
                   std::to_string(failingSync) + " fails");
      unlink(other.c_str());
      start(saved);
      if (twoNames) {
        ASSERT_EQ(link(kvSettingsFile().c_str(), other.c_str()), 0);
      }
      int syncs = 0;
      std::string steps;
      kvSettings::hooks.syncFails = [&] {
        steps += 's';
        return ++syncs == failingSync;
      };
      kvSettings::hooks.diskTakes = [&](size_t bytes) {
        steps += 'w';
        return bytes;
      };
      EXPECT_FALSE(kvSettings::wipe());
      if (twoNames) {
        EXPECT_EQ(steps.substr(steps.size() - 2), "ws") << steps;
      }
      EXPECT_EQ(kvReadFile(kvSettingsFile()), saved);
      if (twoNames) {
        EXPECT_EQ(kvReadFile(other), saved);
      }
      kvSettings::hooks = kvSettings::sHooks();
      EXPECT_TRUE(kvSettings::wipe());
      EXPECT_EQ(kvReadFile(kvSettingsFile()), "");
    }
  unlink(other.c_str());
}

// The disk fails a write of the program's values (the main window's save,
// just before the quit), which shortens the file: once (the first write,
// one stopping halfway, putting the old text back, a sync, the cut), or at
// every write from halfway through the first on, so that a file of two
// names, written in place, keeps the new head (the program's own values)
// over the old tail. Quitting tells, naming the file, whatever the file
// then holds: that the settings could not be saved where the quit's own
// write fails too, else that an earlier write failed and the last was
// saved. Where no write failed, quitting says nothing.
TEST_F(SettingsFile, AWriteTheDiskFailedIsToldAtQuit) {
  const std::string other = std::string(getenv("HOME")) + "/kavrel-settings.ini";
  std::string crew, notes;
  for (int i = 1; i <= 19; i++) {
    crew += "technician " + std::to_string(i) + "\t";
    notes += "# reader " + std::to_string(i) + ": the plate reader in room 4\n";
  }
  const std::string saved = "[settings]\nwinMainW=700\nwinMainH=500\n\n[recents]\ntechnicians=" + crew + "\n\n" +
                            notes + "[serialports]\nCOM1=/dev/ttyUSB0\n";
  enum Names { one, two, linked };
  enum Failing { none, everyWrite, firstWrite, halfway, putBack, sync, cut };
  const struct {
    const char* name;
    Failing failing;
    bool inPlaceOnly;  // a step only a file written in place takes
  } kinds[] = {
      {"no step", none, false},
      {"every write from halfway through the first", everyWrite, false},
      {"the first write", firstWrite, false},
      {"a write stopping halfway", halfway, false},
      {"putting the old text back", putBack, true},
      {"a sync", sync, false},
      {"the cut", cut, true},
  };
  for (const Names names : {one, two, linked})
    for (const auto& kind : kinds) {
      if (kind.inPlaceOnly && names != two) continue;
      SCOPED_TRACE(std::string(kind.name) + (names == one ? ", one name" : names == two ? ", two names" : ", a link"));
      unlink(other.c_str());
      unlink(kvSettingsFile().c_str());
      kvWriteFile(names == linked ? other : kvSettingsFile(), saved);
      if (names == two) {
        ASSERT_EQ(link(kvSettingsFile().c_str(), other.c_str()), 0);
      }
      if (names == linked) {
        ASSERT_EQ(symlink(other.c_str(), kvSettingsFile().c_str()), 0);
      }
      start();
      int writes = 0, syncs = 0, cuts = 0;
      kvSettings::hooks.diskTakes = [&](size_t bytes) -> size_t {
        writes++;
        switch (kind.failing) {
          case everyWrite:
            return writes == 1 ? bytes / 2 : 0;
          case firstWrite:
            return writes == 1 ? 0 : bytes;
          case halfway:
            return writes == 1 ? bytes / 2 : bytes;
          case putBack:
            return writes == 1 ? bytes / 2 : writes == 2 ? 0 : bytes;
          default:
            return bytes;
        }
      };
      kvSettings::hooks.syncFails = [&] { return ++syncs == 1 && kind.failing == sync; };
      kvSettings::hooks.cutFails = [&] { return ++cuts == 1 && kind.failing == cut; };
      reg().writeIntEntry("settings", "winMainW", 1024);
      reg().writeIntEntry("settings", "winMainH", 768);
      reg().writeStringEntry("recents", "technicians", "anna");
      EXPECT_EQ(kvSettings::write(), kind.failing == none);
      if (kind.failing == cut) {
        EXPECT_GE(cuts, 1) << "never cut";
      }
      kvMessage::shown.clear();
      kvMessage::answers.assign(1, MBOX_CLICKED_OK);
      // Every write failing, a file written in place keeps the new head:
      // the quit's write finds its values there.
      const bool lastSaved = kind.failing != everyWrite || names == two;
      EXPECT_EQ(saveSettingsAtQuit(), lastSaved);
      std::vector<std::string> shown, told;
      for (const kvMessage::Shown& box : kvMessage::shown) shown.push_back(box.text.text());
      if (kind.failing != none) {
        const FXString text = kvText(lastSaved ? "str_settings_earlierfailed" : "str_settings_notsaved");
        told.push_back((text + "\n" + kvSettingsFile().c_str()).text());
      }
      EXPECT_EQ(shown, told);
      // A disk that takes the quit's write: the values are saved all the same.
      if (lastSaved) {
        EXPECT_EQ(onDisk("settings", "winMainW"), "1024");
        EXPECT_EQ(onDisk("recents", "technicians"), "anna");
      }
      kvSettings::hooks = kvSettings::sHooks();
    }
  unlink(other.c_str());
}

// A settings file that is a link to nothing (a share gone, directly or
// through a second link) is never written; quitting tells that the settings
// were not saved, naming the link and the part of the path that is missing.
TEST_F(SettingsFile, ALinkToNothingIsNamedWithWhatIsMissing) {
  const std::string home = getenv("HOME");
  for (bool chained : {false, true}) {
    SCOPED_TRACE(chained ? "through a second link" : "a link");
    unlink(kvSettingsFile().c_str());
    unlink((home + "/via").c_str());
    if (chained) {
      ASSERT_EQ(symlink("share/kavrel/settings", (home + "/via").c_str()), 0);
      ASSERT_EQ(symlink((home + "/via").c_str(), kvSettingsFile().c_str()), 0);
    } else {
      ASSERT_EQ(symlink((home + "/share/kavrel/settings").c_str(), kvSettingsFile().c_str()), 0);
    }
    start();
    reg().writeStringEntry("readercomm", "port", "COM2");
    kvMessage::shown.clear();
    kvMessage::answers.assign(1, MBOX_CLICKED_OK);
    EXPECT_FALSE(saveSettingsAtQuit());
    ASSERT_EQ(kvMessage::shown.size(), 1u);
    const std::string told = kvMessage::shown[0].text.text();
    EXPECT_NE(told.find(kvSettingsFile()), std::string::npos) << told;
    EXPECT_EQ(told.substr(told.rfind('\n')), "\n" + home + "/share") << told;
    struct stat st;
    ASSERT_EQ(lstat(kvSettingsFile().c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_NE(access((home + "/share").c_str(), F_OK), 0);
  }
  unlink((home + "/via").c_str());
}

// A copy of the program in the middle of its write holds the lock for that
// moment, longer on a busy machine: another copy's write keeps waiting for
// it (here 50 ms, measured from the write's first look: looks that do not
// pause pass it by sooner), and reads what it wrote.
TEST_F(SettingsFile, ACopyHoldingTheLockAMomentIsWaitedFor) {
  const std::string folder = FXPath::directory(kvSettingsFile().c_str()).text();
  auto copy = std::make_unique<kvOtherProcess>(kvOtherProcess::SAME_NAMESPACE, 0, [&](kvOtherProcess& self) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0 || flock(fd, LOCK_EX) != 0) return 1;
    self.tell("holding");
    while (!self.stopAsked()) usleep(1000);
    // Its write, then it lets go.
    kvWriteFile(kvSettingsFile() + ".new", kvReadFile(kvSettingsFile()) + "\n[serialports]\nCOM2=/dev/ttyUSB1\n");
    return rename((kvSettingsFile() + ".new").c_str(), kvSettingsFile().c_str()) == 0 ? 0 : 2;
  });
  ASSERT_EQ(copy->heard(), "holding");
  const auto moment = std::chrono::milliseconds(50);
  std::chrono::steady_clock::time_point firstLook;
  bool letGo = false;
  kvSettings::hooks.lockBusy = [&](int look) {
    const auto now = std::chrono::steady_clock::now();
    if (look == 1) firstLook = now;
    if (!letGo && now - firstLook >= moment) {
      letGo = true;
      EXPECT_EQ(copy->stop(), 0);
    }
  };
  reg().writeStringEntry("readercomm", "port", "COM2");
  ASSERT_TRUE(kvSettings::write());
  ASSERT_TRUE(letGo) << "the write passed the copy by within a moment";
  EXPECT_EQ(onDisk("serialports", "COM2"), "/dev/ttyUSB1");
  EXPECT_EQ(onDisk("readercomm", "port"), "COM2");
  EXPECT_EQ(onDisk("recents", "technicians"), "anna");
  EXPECT_STREQ(reg().readStringEntry("serialports", "COM2", ""), "/dev/ttyUSB1");
}

// Whoever holds the lock for long, a write goes on after a moment: another
// account that can read the folder, a copy stopped in the middle of its
// write (in a debugger, say), whatever an older version left in the folder.
// The stopped copy's write, when it goes on, keeps ours and its own.
TEST_F(SettingsFile, NoOneHoldingTheLockStopsAWrite) {
  const std::string home = getenv("HOME");
  const std::string folder = FXPath::directory(kvSettingsFile().c_str()).text();
  const std::string lock = kvSettingsFile() + ".lock";
  const struct {
    const char* name;
    bool copyOfTheProgram;  // else another account holding the lock
    std::function<void()> leave;
  } cases[] = {
      {"another account", false, [] {}},
      {"another account, a lock file of root's no one may open", false,
       [&] {
         kvWriteFile(lock, "");
         chmod(lock.c_str(), 0);
       }},
      {"another account, a link to nothing", false, [&] { symlink((home + "/gone").c_str(), lock.c_str()); }},
      {"another account, a FIFO", false, [&] { mkfifo(lock.c_str(), 0600); }},
      {"a copy stopped in its write", true, [] {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    start("[serialports]\nCOM1=/dev/ttyUSB0\n");
    unlink(lock.c_str());
    c.leave();
    for (const std::string& path : {home, home + "/.foxrc"}) chmod(path.c_str(), 0755);
    std::unique_ptr<kvOtherProcess> holder;
    if (c.copyOfTheProgram) {
      holder = std::make_unique<kvOtherProcess>(kvOtherProcess::OWN_PID_NAMESPACE, 0, [&](kvOtherProcess& self) {
        kvSettings::hooks.beforeSwap = [&] {
          self.tell("stopped");
          while (!self.stopAsked()) usleep(1000);
        };
        oApplicationManager->reg().writeStringEntry("recents", "copy", "b");
        if (!kvSettings::write()) return 10;
        const kvSettingsText::Entries disk = kvSettingsText::parse(kvReadFile(kvSettingsFile()));
        return disk.count("recents") && disk.at("recents").count("copy") && disk.at("recents").count("this") ? 0 : 11;
      });
    } else {
      holder = std::make_unique<kvOtherProcess>(kvOtherProcess::SAME_NAMESPACE, 65534, [&](kvOtherProcess& self) {
        const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
        if (fd < 0 || flock(fd, LOCK_EX) != 0) return 1;
        self.tell("stopped");
        while (!self.stopAsked()) usleep(1000);
        return 0;
      });
    }
    if (!holder->started()) GTEST_SKIP() << holder->why();
    ASSERT_EQ(holder->heard(), "stopped");
    reg().writeStringEntry("recents", "this", "a");
    EXPECT_TRUE(kvSettings::write());
    EXPECT_EQ(onDisk("recents", "this"), "a");
    reg().writeStringEntry("readercomm", "port", "COM2");
    EXPECT_TRUE(saveSettingsAtQuit());
    EXPECT_TRUE(kvMessage::shown.empty());
    EXPECT_EQ(onDisk("readercomm", "port"), "COM2");
    EXPECT_EQ(holder->stop(), 0) << "10: the copy's write failed, 11: a key lost from the file";
    kvSettings::refresh();
    EXPECT_EQ(onDisk("recents", "this"), "a");
    EXPECT_EQ(onDisk("serialports", "COM1"), "/dev/ttyUSB0");
    if (c.copyOfTheProgram) {
      EXPECT_EQ(onDisk("recents", "copy"), "b");
      EXPECT_STREQ(reg().readStringEntry("recents", "copy", ""), "b");
    }
    unlink(lock.c_str());
  }
}

// A shared settings file (a lab's group may read it) keeps its mode, owner
// and group through a write. Where the writer cannot give the new file the
// old one's owner and group, the file is left as it is: the changes stay in
// memory and quit tells of them.
TEST_F(SettingsFile, AWriteKeepsTheFilesModeOwnerAndGroup) {
  if (geteuid() != 0) GTEST_SKIP() << "needs to give files to other users";
  const std::string before = "[serialports]\nCOM1=/dev/ttyUSB0\n";
  const uid_t other = 2002;
  const gid_t ownGroup = 2001;
  const struct {
    const char* name;
    uid_t writer;  // 0: root
    std::vector<gid_t> groups;
    mode_t mode;
    bool kept;  // written, with mode, owner and group as before
  } cases[] = {
      {"root writes a user's file", 0, {}, 0660, true},
      {"the owner, in the lab's group", sharedOwner, {ownGroup, labGroup}, 0640, true},
      {"the owner, not in the lab's group", sharedOwner, {ownGroup}, 0660, false},
      {"another account of the lab's group", other, {labGroup}, 0660, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    share(before, c.mode);
    quitAs(c.writer, c.groups, c.kept, before, c.mode);
    EXPECT_EQ(onDisk("serialports", "COM1"), "/dev/ttyUSB0");
  }
}

// Who else may read or write the settings file stays as it was through a
// write: its ACL (a second technician given read and write with setfacl),
// also where the folder's default ACL would give a new file another one
// (the group losing write while `ls -l` still shows 660), and its extended
// attributes. Where the writer may not give the new file what the old one
// had (a file capability only root may set), the file is left as it is and
// quitting tells.
TEST_F(SettingsFile, AWriteKeepsTheFilesAccessListAndAttributes) {
  if (geteuid() != 0) GTEST_SKIP() << "needs to give files to other users";
  const std::string folder = FXPath::directory(kvSettingsFile().c_str()).text();
  const std::string before = "[serialports]\nCOM1=/dev/ttyUSB0\n";
  auto aclOf = [](const std::string& path, acl_type_t type) {
    std::string out = "<none>";
    if (acl_t acl = acl_get_file(path.c_str(), type)) {
      if (char* text = acl_to_any_text(acl, nullptr, ',', 0)) {
        out = text;
        acl_free(text);
      }
      acl_free(acl);
    }
    return out;
  };
  auto setAcl = [](const std::string& path, acl_type_t type, const char* text) {
    acl_t acl = acl_from_text(text);
    const int result = acl ? acl_set_file(path.c_str(), type, acl) : -1;
    if (acl) acl_free(acl);
    return result;
  };
  auto noteOf = [](const std::string& path) {
    char value[64];
    const ssize_t n = getxattr(path.c_str(), "user.lab.note", value, sizeof value);
    return n < 0 ? std::string("<none>") : std::string(value, static_cast<size_t>(n));
  };
  // A file capability (CAP_NET_RAW, permitted), as setcap gives one.
  struct vfs_cap_data capability = {};
  capability.magic_etc = VFS_CAP_REVISION_2;
  capability.data[0].permitted = 1u << CAP_NET_RAW;
  const struct {
    const char* name;
    uid_t writer;             // 0: root
    const char* fileAcl;      // the file's own, or none beyond its mode
    const char* folderAcl;    // the folder's default, or none
    bool fileCapability;
    bool kept;                // written, with all of it as before
  } cases[] = {
      {"a second technician given read and write", 0, "u::rw-,u:2002:rw-,g::r--,m::rw-,o::---", nullptr, false, true},
      {"the same, written by the owner", sharedOwner, "u::rw-,u:2002:rw-,g::r--,m::rw-,o::---", nullptr, false, true},
      {"a default ACL on the folder", 0, nullptr, "u::rwx,u:2002:r--,g::r-x,m::rwx,o::---", false, true},
      {"a file capability the owner may not give", sharedOwner, nullptr, nullptr, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    acl_delete_def_file(folder.c_str());
    share(before, 0660);
    if (c.fileAcl && setAcl(kvSettingsFile(), ACL_TYPE_ACCESS, c.fileAcl) != 0)
      GTEST_SKIP() << "no ACLs here: " << strerror(errno);
    if (c.folderAcl) {
      ASSERT_EQ(setAcl(folder, ACL_TYPE_DEFAULT, c.folderAcl), 0);
    }
    if (setxattr(kvSettingsFile().c_str(), "user.lab.note", "shared", 6, 0) != 0)
      GTEST_SKIP() << "no extended attributes here: " << strerror(errno);
    if (c.fileCapability) {
      ASSERT_EQ(setxattr(kvSettingsFile().c_str(), "security.capability", &capability, XATTR_CAPS_SZ_2, 0), 0);
    }
    const std::string acl = aclOf(kvSettingsFile(), ACL_TYPE_ACCESS);
    quitAs(c.writer, {sharedOwner, labGroup}, c.kept, before, 0660);
    EXPECT_EQ(aclOf(kvSettingsFile(), ACL_TYPE_ACCESS), acl);
    EXPECT_EQ(noteOf(kvSettingsFile()), "shared");
    if (c.fileCapability) {
      EXPECT_EQ(getxattr(kvSettingsFile().c_str(), "security.capability", nullptr, 0), XATTR_CAPS_SZ_2);
    }
    acl_delete_def_file(folder.c_str());
  }
}

// An editor saving in place empties the file, then writes it; on a slow
// disk, a network home or a loaded machine it may pause in between, while
// the program writes (a technician signs in) or reads the port map. The
// empty or half-written file is not the lab's save: the program waits for
// the editor to close the file, and then keeps every line the lab saved.
TEST_F(SettingsFile, AnEditorsSaveThatPausesIsWaitedFor) {
  const std::string saved =
      "# COM1 is the USB adapter of the plate reader\n[serialports]\nCOM1=/dev/ttyUSB0\n\n"
      "[settings]\nlanguage=English\n\n[lab]\nroom=4\n";
  const struct {
    const char* name;
    size_t written;  // before the pause
  } pauses[] = {
      {"after emptying the file", 0},
      {"within the port map", saved.find("/dev/tty") + 8},
      {"at the end of a line", saved.find("[settings]")},
  };
  for (const auto& pause : pauses)
    for (bool writing : {true, false}) {
      SCOPED_TRACE(std::string("paused ") + pause.name + (writing ? ", the program writes" : ", the program reads"));
      start(saved);
      const int editor = open(kvSettingsFile().c_str(), O_WRONLY | O_TRUNC);
      ASSERT_GE(editor, 0);
      ASSERT_EQ(write(editor, saved.data(), pause.written), static_cast<ssize_t>(pause.written));
      EXPECT_EQ(saveFinishedInTheWait(editor, saved.substr(pause.written), "COM2", writing), 1)
          << "the program did not wait for the editor";
      kvSettings::refresh();
      ASSERT_TRUE(kvSettings::write());
      EXPECT_EQ(unmarked(kvReadFile(kvSettingsFile())), saved + "\n[readercomm]\nport=COM2\n");
      EXPECT_STREQ(reg().readStringEntry("serialports", "COM1", ""), "/dev/ttyUSB0");
      EXPECT_STREQ(reg().readStringEntry("lab", "room", ""), "4");
    }
}

// The same save under way where no word of its writer comes: inotify used up
// (by other programs, a common desktop state), or the file just saved by
// rename and not read since (the watch on it is new). The emptied file has
// lost the mark of the program's last write, as a save under way does: the
// program waits for it to change, never takes it, and keeps every line of
// the lab's, its comments among them, and its own change made meanwhile.
TEST_F(SettingsFile, ASaveUnderWayIsWaitedForWithoutWordOfItsWriter) {
  const std::string saved =
      "# COM1 is the USB adapter of the plate reader\n[serialports]\nCOM1=/dev/ttyUSB0\n"
      "; COM2: the spare reader\n\n[settings]\nlanguage=English\n\n# the lab's own\n[lab]\nroom=4\n";
  for (bool noInotify : {true, false})
    for (bool writing : {true, false}) {
      SCOPED_TRACE(std::string(noInotify ? "no inotify" : "just renamed into place") +
                   (writing ? ", the program writes" : ", the program reads"));
      kvSettings::hooks.withoutNews = noInotify;
      start(saved);
      reg().writeStringEntry("readercomm", "port", "COM2");
      ASSERT_TRUE(kvSettings::write());
      // The lab edits what the program wrote.
      std::string text = kvReadFile(kvSettingsFile());
      text.replace(text.find("room=4"), 6, "room=5\n# moved in May");
      if (!noInotify) {
        kvWriteFile(kvSettingsFile() + ".swp", text);
        ASSERT_EQ(rename((kvSettingsFile() + ".swp").c_str(), kvSettingsFile().c_str()), 0);
        text.replace(text.find("room=5"), 6, "room=6");
      }
      const int editor = open(kvSettingsFile().c_str(), O_WRONLY | O_TRUNC);
      ASSERT_GE(editor, 0);
      EXPECT_EQ(saveFinishedInTheWait(editor, text, "COM3", writing), 1) << "the program did not wait for the editor";
      EXPECT_STREQ(reg().readStringEntry("serialports", "COM1", ""), "/dev/ttyUSB0");
      kvSettings::refresh();
      ASSERT_TRUE(kvSettings::write());
      EXPECT_EQ(kvSettingsText::notes(kvReadFile(kvSettingsFile())), kvSettingsText::notes(text));
      EXPECT_EQ(onDisk("lab", "room"), noInotify ? "5" : "6");
      EXPECT_EQ(onDisk("readercomm", "port"), "COM3");
      EXPECT_EQ(onDisk("serialports", "COM1"), "/dev/ttyUSB0");
      EXPECT_EQ(onDisk("settings", "language"), "English");
    }
}

// An editor that empties the file and never finishes its save (stopped, or
// its network home gone) stops no write for long: the program's write gives
// up after a while, leaves the file as it is and keeps its changes, and its
// next writes do not wait again for that editor; quitting tells that the
// settings were not saved. Once the editor closes the file, the next write
// takes in its save and writes the program's change.
TEST_F(SettingsFile, AnEditorThatNeverFinishesItsSaveHoldsNothingUp) {
  const std::string saved = "[serialports]\nCOM1=/dev/ttyUSB0\n\n[settings]\nlanguage=English\n";
  start(saved);
  const int editor = open(kvSettingsFile().c_str(), O_WRONLY | O_TRUNC);
  ASSERT_GE(editor, 0);
  const std::string part = saved.substr(0, 20);
  ASSERT_EQ(write(editor, part.data(), part.size()), static_cast<ssize_t>(part.size()));
  int waits = 0;
  kvSettings::hooks.saveUnderWay = [&] { waits++; };
  reg().writeStringEntry("readercomm", "port", "COM2");
  EXPECT_FALSE(kvSettings::write());
  EXPECT_FALSE(kvSettings::write());
  kvSettings::refresh();
  kvMessage::answers.assign(1, MBOX_CLICKED_OK);
  EXPECT_FALSE(saveSettingsAtQuit());
  ASSERT_EQ(kvMessage::shown.size(), 1u);
  EXPECT_NE(std::string(kvMessage::shown[0].text.text()).find(kvSettingsFile()), std::string::npos);
  EXPECT_EQ(waits, 1) << "the program waited for the editor again";
  EXPECT_EQ(kvReadFile(kvSettingsFile()), part);
  EXPECT_STREQ(reg().readStringEntry("readercomm", "port", ""), "COM2");
  EXPECT_STREQ(reg().readStringEntry("serialports", "COM1", ""), "/dev/ttyUSB0");
  const std::string rest = saved.substr(part.size());
  ASSERT_EQ(write(editor, rest.data(), rest.size()), static_cast<ssize_t>(rest.size()));
  close(editor);
  ASSERT_TRUE(kvSettings::write());
  EXPECT_EQ(unmarked(kvReadFile(kvSettingsFile())), saved + "\n[readercomm]\nport=COM2\n");
}

// An editor saving in place that opened the file a moment before the
// program's write put a new one in its place writes into the file swapped
// out: its save is still taken in, also when it truncated first and wrote
// only after the program had looked.
TEST_F(SettingsFile, AnEditorsSaveIntoTheFileJustReplacedIsTakenIn) {
  for (bool pausedAfterTruncating : {false, true}) {
    SCOPED_TRACE(pausedAfterTruncating ? "truncated, then written later" : "written at once");
    const std::string before = "# the reader's adapter\n[serialports]\nCOM1=/dev/ttyUSB0\n";
    start(before);
    const int editor = open(kvSettingsFile().c_str(), O_WRONLY);
    ASSERT_GE(editor, 0);
    reg().writeStringEntry("readercomm", "port", "COM2");
    ASSERT_TRUE(kvSettings::write());
    const std::string saved = "[serialports]\nCOM1=/dev/ttyUSB3\nCOM2=/dev/ttyUSB1\n";
    ASSERT_EQ(ftruncate(editor, 0), 0);
    if (pausedAfterTruncating) {
      kvSettings::refresh();
      EXPECT_STREQ(reg().readStringEntry("serialports", "COM1", ""), "/dev/ttyUSB0");
    }
    ASSERT_EQ(pwrite(editor, saved.data(), saved.size(), 0), static_cast<ssize_t>(saved.size()));
    close(editor);
    kvSettings::refresh();
    EXPECT_STREQ(reg().readStringEntry("serialports", "COM1", ""), "/dev/ttyUSB3");
    EXPECT_STREQ(reg().readStringEntry("serialports", "COM2", ""), "/dev/ttyUSB1");
    ASSERT_TRUE(kvSettings::write());
    EXPECT_EQ(onDisk("serialports", "COM1"), "/dev/ttyUSB3");
    EXPECT_EQ(onDisk("serialports", "COM2"), "/dev/ttyUSB1");
    EXPECT_EQ(onDisk("readercomm", "port"), "COM2");
  }
}

// A lab's editor saves the file while two copies write theirs, in place
// (truncated, then written) or through a new file renamed over it: no key
// that stood before and no edit the lab saved is lost, from the file or from
// the copies' memory.
TEST_F(SettingsFile, EditorsSavingWhileCopiesWriteLoseNothing) {
  const int saves = 40;
  auto labKey = [](int i) { return "lab" + std::to_string(i); };
  for (bool inPlace : {true, false}) {
    SCOPED_TRACE(inPlace ? "saved in place" : "saved through a renamed file");
    start("[serialports]\nCOM1=/dev/ttyUSB0\n\n[settings]\nlanguage=English\n");
    std::vector<std::unique_ptr<kvOtherProcess>> copies;
    for (char copy : {'a', 'b'}) {
      copies.push_back(std::make_unique<kvOtherProcess>(
          copy == 'a' ? kvOtherProcess::SAME_NAMESPACE : kvOtherProcess::OWN_PID_NAMESPACE, 0,
          [&, copy](kvOtherProcess& self) {
            FXRegistry& reg = oApplicationManager->reg();
            int written = 0;
            self.tell("writing");
            while (!self.stopAsked()) {
              reg.writeStringEntry("recents", settingsCopyKey(copy, written++).c_str(), "x");
              kvSettings::write();  // may wait for a save under way, or give up for now
              usleep(1000);
            }
            kvSettings::refresh();
            if (!writeSettingsOnceFree()) return 10;
            for (int i = 0; i < written; i++)
              if (!reg.existingEntry("recents", settingsCopyKey(copy, i).c_str())) return 13;
            if (FXString(reg.readStringEntry("serialports", "COM1", "")) != "/dev/ttyUSB0") return 14;
            for (int i = 0; i < saves; i++)
              if (!reg.existingEntry("serialports", labKey(i).c_str())) return 15;
            self.tell(std::to_string(written));
            return 0;
          }));
      if (!copies.back()->started()) GTEST_SKIP() << copies.back()->why();
      ASSERT_EQ(copies.back()->heard(), "writing");
    }
    // The lab opens the file, adds a port, saves, and again.
    std::mt19937 random(inPlace ? 7 : 11);
    for (int i = 0; i < saves; i++) {
      const std::string text = kvReadFile(kvSettingsFile()) + "[serialports]\n" + labKey(i) + "=/dev/ttyUSB9\n";
      if (inPlace) {
        const int fd = open(kvSettingsFile().c_str(), O_WRONLY | O_TRUNC);
        ASSERT_GE(fd, 0);
        usleep(random() % 4000);
        ASSERT_EQ(write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
        close(fd);
      } else {
        kvWriteFile(kvSettingsFile() + ".swp", text);
        ASSERT_EQ(rename((kvSettingsFile() + ".swp").c_str(), kvSettingsFile().c_str()), 0);
      }
      usleep(5000 + random() % 10000);
    }
    for (size_t c = 0; c < copies.size(); c++) {
      const char copy = c == 0 ? 'a' : 'b';
      SCOPED_TRACE(std::string("copy ") + copy);
      // Each ends by writing once more and checking what it holds.
      ASSERT_EQ(copies[c]->stop(), 0) << "10: its last writes kept failing, 13: a key of its own lost, 14: COM1 lost, "
                                         "15: an edit of the lab's lost";
      const int count = std::stoi(copies[c]->heard());
      std::string missing;
      for (int i = 0; i < count; i++)
        if (onDisk("recents", settingsCopyKey(copy, i).c_str()) != "x") missing += " " + settingsCopyKey(copy, i);
      EXPECT_EQ(missing, "") << "keys missing from the file";
    }
    EXPECT_EQ(onDisk("serialports", "COM1"), "/dev/ttyUSB0");
    EXPECT_EQ(onDisk("settings", "language"), "English");
    for (int i = 0; i < saves; i++) EXPECT_EQ(onDisk("serialports", labKey(i).c_str()), "/dev/ttyUSB9") << labKey(i);
  }
}

// Saves of the lab's that reach the program through a file its write took
// out of place (an editor that had opened the file a moment before) follow
// the rule of saves into the file: the lab's keys stay the lab's, the
// program's change not written yet stays, and nothing saved is lost.
class LateSave : public SettingsFile {
protected:
  // An editor that has the file open, as it stands now, to save into it.
  struct Editor {
    int fd = -1;
    std::string text;  // what it read
    ~Editor() {
      if (fd >= 0) close(fd);
    }
    // Writes `saved` at `at` (emptying the file first at 0); the last part
    // of its save closes the file.
    void save(const std::string& saved, size_t at = 0, bool last = true) {
      if (at == 0) {
        ASSERT_EQ(ftruncate(fd, 0), 0);
      }
      ASSERT_EQ(pwrite(fd, saved.data(), saved.size(), static_cast<off_t>(at)), static_cast<ssize_t>(saved.size()));
      if (last) {
        close(fd);
        fd = -1;
      }
    }
  };
  static void open(Editor& editor) {
    editor.fd = ::open(kvSettingsFile().c_str(), O_WRONLY);
    editor.text = kvReadFile(kvSettingsFile());
    ASSERT_GE(editor.fd, 0);
  }
};

TEST_F(LateSave, APortMappedThereIsTheLabsAndItsRemovalStands) {
  start("[serialports]\nCOM1=/dev/ttyUSB0\n");
  Editor editor;
  open(editor);
  reg().writeStringEntry("readercomm", "port", "COM2");
  ASSERT_TRUE(kvSettings::write());
  editor.save(editor.text + "COM3=/dev/ttyUSB3\n");
  kvSettings::refresh();
  EXPECT_STREQ(reg().readStringEntry("serialports", "COM3", ""), "/dev/ttyUSB3");
  ASSERT_TRUE(kvSettings::write());
  EXPECT_EQ(onDisk("serialports", "COM3"), "/dev/ttyUSB3");
  // The lab takes the adapter away again, by hand.
  std::string text = kvReadFile(kvSettingsFile());
  text.erase(text.find("COM3=/dev/ttyUSB3\n"), 18);
  kvWriteFile(kvSettingsFile(), text);
  reg().writeStringEntry("readercomm", "port", "COM4");
  ASSERT_TRUE(kvSettings::write());
  EXPECT_EQ(onDisk("serialports", "COM3"), "<missing>");
  EXPECT_STREQ(reg().readStringEntry("serialports", "COM3", "<missing>"), "<missing>");
  EXPECT_EQ(onDisk("serialports", "COM1"), "/dev/ttyUSB0");
  EXPECT_EQ(onDisk("readercomm", "port"), "COM4");
}

TEST_F(LateSave, TheProgramsChangeNotWrittenYetStays) {
  start("[readercomm]\nport=COM1\nbaud=9600 bps\n");
  Editor editor;
  open(editor);
  reg().writeStringEntry("readercomm", "baud", "1200 bps");
  ASSERT_TRUE(kvSettings::write());
  reg().writeStringEntry("readercomm", "port", "COM4");
  editor.save("[readercomm]\nport=COM3\nbaud=9600 bps\n[serialports]\nCOM1=/dev/ttyUSB0\n");
  kvSettings::refresh();
  EXPECT_STREQ(reg().readStringEntry("readercomm", "port", ""), "COM4");
  EXPECT_STREQ(reg().readStringEntry("serialports", "COM1", ""), "/dev/ttyUSB0");
  ASSERT_TRUE(kvSettings::write());
  EXPECT_EQ(onDisk("readercomm", "port"), "COM4");
  EXPECT_EQ(onDisk("readercomm", "baud"), "1200 bps");
  EXPECT_EQ(onDisk("serialports", "COM1"), "/dev/ttyUSB0");
}

// An editor that holds the file open while the program writes (once, or as
// a technician moving windows all afternoon does), then saves: its save is
// taken in, however many writes came first, with the comment line it adds
// below the line it stands below and without the one it drops.
TEST_F(LateSave, ASaveAfterManyWritesIsTakenInWithItsComments) {
  for (int writes : {1, 200}) {
    SCOPED_TRACE(std::to_string(writes) + " writes");
    start("# the old adapter\n[serialports]\nCOM1=/dev/ttyUSB0\n");
    Editor editor;
    open(editor);
    for (int i = 0; i < writes; i++) {
      reg().writeIntEntry("settings", "winMainW", 600 + i);
      ASSERT_TRUE(kvSettings::write());
    }
    editor.save(editor.text.substr(editor.text.find('\n') + 1) + "# COM3: the new reader\nCOM3=/dev/ttyUSB3\n");
    kvSettings::refresh();
    EXPECT_STREQ(reg().readStringEntry("serialports", "COM3", ""), "/dev/ttyUSB3");
    reg().writeStringEntry("readercomm", "port", "COM3");
    ASSERT_TRUE(kvSettings::write());
    EXPECT_EQ(onDisk("serialports", "COM3"), "/dev/ttyUSB3");
    EXPECT_EQ(onDisk("settings", "winMainW"), std::to_string(600 + writes - 1));
    const std::string now = kvReadFile(kvSettingsFile());
    EXPECT_EQ(kvSettingsText::notes(now), std::vector<std::string>{"# COM3: the new reader"});
    EXPECT_EQ(now.substr(0, now.find("COM3=") + 5),
              "[serialports]\nCOM1=/dev/ttyUSB0\n# COM3: the new reader\nCOM3=");
  }
}

// The program run as root without the right to take leases on others'
// files (as a file system without leases, or an account that is not the
// file's owner): no lease tells whether anyone still writes a file taken
// out of place. Held by the calling thread, which does the writes.
class WithoutLeases {
public:
  WithoutLeases() {
    if (syscall(SYS_capget, &header, now) != 0) return;
    std::copy(std::begin(now), std::end(now), std::begin(before));
    now[CAP_TO_INDEX(CAP_LEASE)].effective &= ~CAP_TO_MASK(CAP_LEASE);
    dropped = syscall(SYS_capset, &header, now) == 0;
  }
  ~WithoutLeases() {
    if (dropped) syscall(SYS_capset, &header, before);
  }
  bool dropped = false;

private:
  struct __user_cap_header_struct header = {_LINUX_CAPABILITY_VERSION_3, 0};
  struct __user_cap_data_struct now[_LINUX_CAPABILITY_U32S_3] = {}, before[_LINUX_CAPABILITY_U32S_3] = {};
};

// Where no lease can be had, only the 128 files last taken out of place are
// watched: an editor that opened the file before 128 writes saves into the
// 128th last, and its save is taken in; one more write, and its save is
// never seen (the file in place does not have it).
TEST_F(LateSave, WithoutLeasesTheLast128FilesTakenOutAreWatched) {
  if (geteuid() != 0) GTEST_SKIP() << "needs to give the file to another user";
  const struct {
    int writes;
    bool takenIn;
  } cases[] = {{128, true}, {129, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.writes) + " writes");
    share("[serialports]\nCOM1=/dev/ttyUSB0\n", 0660);
    start();
    WithoutLeases withoutLeases;
    ASSERT_TRUE(withoutLeases.dropped);
    int lease = ::open(kvSettingsFile().c_str(), O_RDONLY);
    ASSERT_GE(lease, 0);
    ASSERT_NE(fcntl(lease, F_SETLEASE, F_RDLCK), 0) << "a lease was had";
    close(lease);
    Editor editor;
    open(editor);
    for (int i = 0; i < c.writes; i++) {
      reg().writeIntEntry("settings", "winMainW", 600 + i);
      ASSERT_TRUE(kvSettings::write());
    }
    editor.save(editor.text + "COM3=/dev/ttyUSB3\n");
    kvSettings::refresh();
    reg().writeStringEntry("readercomm", "port", "COM3");
    ASSERT_TRUE(kvSettings::write());
    const char* com3 = c.takenIn ? "/dev/ttyUSB3" : "<missing>";
    EXPECT_STREQ(reg().readStringEntry("serialports", "COM3", "<missing>"), com3);
    EXPECT_EQ(onDisk("serialports", "COM3"), com3);
    EXPECT_EQ(onDisk("serialports", "COM1"), "/dev/ttyUSB0");
    EXPECT_EQ(onDisk("settings", "winMainW"), std::to_string(600 + c.writes - 1));
    EXPECT_EQ(onDisk("readercomm", "port"), "COM3");
  }
}

// Files of the settings folder taken out of place that this process still
// holds open (their disk not given back), but the one open as `except`.
int heldTakenOut(int except) {
  const std::string folder = std::string(FXPath::directory(kvSettingsFile().c_str()).text()) + "/";
  int held = 0;
  DIR* dir = opendir("/proc/self/fd");
  if (!dir) return -1;
  while (struct dirent* entry = readdir(dir)) {
    char target[4096];
    const ssize_t n = readlink(("/proc/self/fd/" + std::string(entry->d_name)).c_str(), target, sizeof target - 1);
    const std::string to = n > 0 ? std::string(target, static_cast<size_t>(n)) : std::string();
    if (atoi(entry->d_name) != except && to.compare(0, folder.size(), folder) == 0 && to.size() > 10 &&
        to.compare(to.size() - 10, 10, " (deleted)") == 0)
      held++;
  }
  closedir(dir);
  return held;
}

// A file taken out of place is held open only while someone else may write
// it: one no one has open is let go at once, and one an editor holds open is
// let go at the first look after the editor closes it, whether it saved into
// it (the save taken in) or not, with news of its writers from the kernel
// or without.
TEST_F(LateSave, FilesNoOneCanWriteAreLetGo) {
  enum EditorDoes { none, closes, saves };
  const struct {
    const char* name;
    EditorDoes editorDoes;
  } cases[] = {{"no editor", none}, {"an editor closing it", closes}, {"an editor saving into it", saves}};
  for (bool withoutNews : {false, true})
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (withoutNews ? ", no news of writers" : ", news of writers"));
      const EditorDoes editorDoes = c.editorDoes;
      kvSettings::hooks.withoutNews = withoutNews;
      start("[serialports]\nCOM1=/dev/ttyUSB0\n");
      Editor editor;
      if (editorDoes != none) open(editor);
      reg().writeStringEntry("readercomm", "port", "COM2");
      ASSERT_TRUE(kvSettings::write());
      EXPECT_EQ(heldTakenOut(editor.fd), editorDoes == none ? 0 : 1);
      // Still open in the editor: still held.
      kvSettings::refresh();
      EXPECT_EQ(heldTakenOut(editor.fd), editorDoes == none ? 0 : 1);
      if (editorDoes == saves) editor.save(editor.text + "COM3=/dev/ttyUSB3\n");
      if (editorDoes == closes) {
        close(editor.fd);
        editor.fd = -1;
      }
      kvSettings::refresh();
      EXPECT_EQ(heldTakenOut(-1), 0);
      EXPECT_STREQ(reg().readStringEntry("serialports", "COM3", "<missing>"),
                   editorDoes == saves ? "/dev/ttyUSB3" : "<missing>");
    }
}

// Half a save (its first line of a port cut short) is not the lab's save:
// nothing of it is taken in until the editor has written the rest.
TEST_F(LateSave, ASaveWrittenInTwoPartsIsTakenWhole) {
  start("[serialports]\nCOM1=/dev/ttyUSB0\n");
  Editor editor;
  open(editor);
  reg().writeStringEntry("readercomm", "port", "COM2");
  ASSERT_TRUE(kvSettings::write());
  const std::string first = editor.text + "COM2=/dev/tty";
  editor.save(first, 0, false);
  kvSettings::refresh();
  EXPECT_STREQ(reg().readStringEntry("serialports", "COM2", "<missing>"), "<missing>");
  ASSERT_TRUE(kvSettings::write());
  EXPECT_EQ(onDisk("serialports", "COM2"), "<missing>");
  editor.save("USB1\nCOM3=/dev/ttyUSB2\n", first.size());
  kvSettings::refresh();
  EXPECT_STREQ(reg().readStringEntry("serialports", "COM2", ""), "/dev/ttyUSB1");
  EXPECT_STREQ(reg().readStringEntry("serialports", "COM3", ""), "/dev/ttyUSB2");
  ASSERT_TRUE(kvSettings::write());
  EXPECT_EQ(onDisk("serialports", "COM2"), "/dev/ttyUSB1");
  EXPECT_EQ(onDisk("serialports", "COM3"), "/dev/ttyUSB2");
  EXPECT_EQ(onDisk("readercomm", "port"), "COM2");
}

// A save of the lab's renamed in just before our swap: ours goes back out,
// and an editor that opened the file in that moment saves into ours.
TEST_F(LateSave, AnEditorThatOpenedOurFileInTheMomentItStoodThere) {
  start("[serialports]\nCOM1=/dev/ttyUSB0\n");
  const std::string saved = "[serialports]\nCOM1=/dev/ttyUSB5\n";
  Editor editor;
  kvSettings::hooks.beforeSwap = [&] {
    kvSettings::hooks.beforeSwap = nullptr;
    kvWriteFile(kvSettingsFile() + ".swp", saved);
    ASSERT_EQ(rename((kvSettingsFile() + ".swp").c_str(), kvSettingsFile().c_str()), 0);
  };
  kvSettings::hooks.afterSwap = [&] {
    kvSettings::hooks.afterSwap = nullptr;
    open(editor);
  };
  reg().writeStringEntry("readercomm", "port", "COM2");
  ASSERT_TRUE(kvSettings::write());
  ASSERT_GE(editor.fd, 0);
  EXPECT_EQ(onDisk("serialports", "COM1"), "/dev/ttyUSB5");
  EXPECT_EQ(onDisk("readercomm", "port"), "COM2");
  editor.save(editor.text + "[serialports]\nCOM2=/dev/ttyUSB1\n");
  kvSettings::refresh();
  EXPECT_STREQ(reg().readStringEntry("serialports", "COM2", ""), "/dev/ttyUSB1");
  ASSERT_TRUE(kvSettings::write());
  EXPECT_EQ(onDisk("serialports", "COM2"), "/dev/ttyUSB1");
  EXPECT_EQ(onDisk("serialports", "COM1"), "/dev/ttyUSB5");
  EXPECT_EQ(onDisk("readercomm", "port"), "COM2");
}

// A file saved on a machine whose clock is ahead (or a share's), its last
// line without a line end, as some Windows editors save: read whole at
// start-up, however long a value, and written at once.
TEST_F(SettingsFile, AFileDatedAheadOfTheClockIsReadAsWritten) {
  // Longer than a line the toolkit reads, with '=' all along: the toolkit's
  // reading makes a key of the tail it cuts off ("n").
  std::string note = "x";
  while (note.size() < 2010) note += "n=";
  const std::string text = "[serialports]\nCOM1=/dev/ttyUSB0\n[recents]\nnote=" + note + "\nlast=1";
  auto saveAhead = [](const std::string& saved, int ahead) {
    kvWriteFile(kvSettingsFile(), saved);
    struct timespec times[2];
    clock_gettime(CLOCK_REALTIME, &times[0]);
    times[0].tv_sec += ahead;
    times[1] = times[0];
    ASSERT_EQ(utimensat(AT_FDCWD, kvSettingsFile().c_str(), times, 0), 0);
  };
  for (int ahead : {1, 30}) {
    SCOPED_TRACE(std::to_string(ahead) + " s ahead");
    saveAhead(text, ahead);
    start();
    EXPECT_EQ(std::string(reg().readStringEntry("recents", "note", "")), note);
    EXPECT_STREQ(reg().readStringEntry("recents", "last", ""), "1");
    reg().writeStringEntry("readercomm", "port", "COM2");
    ASSERT_TRUE(kvSettings::write());
    const std::string now = kvReadFile(kvSettingsFile());
    EXPECT_EQ(now.substr(0, text.size()), text);
    EXPECT_EQ(kvSettingsText::parse(unmarked(now)),
              (kvSettingsText::Entries{{"serialports", {{"COM1", "/dev/ttyUSB0"}}},
                                       {"recents", {{"note", note}, {"last", "1"}}},
                                       {"readercomm", {{"port", "COM2"}}}}));
    // Saved so again while the program runs, a port mapped.
    saveAhead("[serialports]\nCOM1=/dev/ttyUSB1\n[recents]\nnote=" + note, ahead);
    reg().writeStringEntry("readercomm", "port", "COM3");
    ASSERT_TRUE(kvSettings::write());
    EXPECT_STREQ(reg().readStringEntry("serialports", "COM1", ""), "/dev/ttyUSB1");
    EXPECT_EQ(onDisk("recents", "note"), note);
    EXPECT_EQ(onDisk("readercomm", "port"), "COM3");
  }
}

}  // namespace
