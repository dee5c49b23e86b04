#include <gtest/gtest.h>

#include <string>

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
      {"serialports", "COM1", "/dev/ttyUSB0"},  // the lab's own section
      {"readercomm", "baud", "1200 bps"},       // changed by the lab only
      {"settings", "winMainH", "480"},
      {"readercomm", "port", "COM2"},           // changed by both: the program's
      {"settings", "winMainW", "800"},
      {"recents", "technicians", "<missing>"},  // removed by the program
      {"settings", "language", "<missing>"},    // removed by the lab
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

}  // namespace
