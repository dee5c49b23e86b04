/*
 * Checks the reader registry and the value helpers the drivers share. The registry tests compare
 * cReadersManager's list of ten readers (titles, codes and serial defaults) against a fixed table.
 * They also build a driver for each code from -1 to 13 and close a dReadersEMAX on a simulated
 * line twice. The other tests need no line: they map a reader's defaults onto the settings
 * window's list entries and parse wavelength texts, nearest filters and fixed-width number fields.
 */
#include <climits>
#include <cmath>
#include <memory>

#include "cMDIReaderManager.h"
#include "cReadersManager.h"
#include "dReadersEMAX.h"
#include "kvReaderValues.h"
#include "kvTest.h"
#include "readersTestSupport.h"

namespace {

class Registry : public ReadersTest {};

// Codes do not follow list position (1, 2, 4, 8, 9, 10, 3, 6, 5, 11), so each row pins the title,
// the code and all six settings at that index.
TEST_F(Registry, ListsTheTenReadersInOrderWithTheirDefaults) {
  struct {
    const char* title;
    int code;
    sReadersSettings settings;
  } expected[] = {
      {"(Molecular Devices) Emax", 1, {9600, 8, 0, 1, 0, 40}},
      {"(Bio-Tek Instruments) ELx800", 2, {2400, 8, 0, 2, 0, 90}},
      {"(Bio-Tek Instruments) EL301", 4, {1200, 8, 0, 2, 1, 60}},
      {"(Labsystems) Multiskan EX/MS (Standard Filter Set A)", 8, {9600, 8, 0, 1, 0, 20}},
      {"(Labsystems) Multiskan EX/MS (Standard Filter Set B)", 9, {9600, 8, 0, 1, 0, 20}},
      {"(Labsystems) Multiskan EX/MS (Custom Filter Set)", 10, {9600, 8, 0, 1, 0, 20}},
      {"(Dynatech) MR5000", 3, {9600, 8, 0, 1, 1, 50}},
      {"(Tecan) Sunrise", 6, {9600, 8, 0, 1, 0, 50}},
      {"(StatFax) 303 Plus", 5, {2400, 8, 0, 1, 0, 60}},
      {"(Sanofi / Dynatech) PR2100 / MR700 / MR7000", 11, {9600, 8, 2, 1, 1, 50}},
  };
  ASSERT_EQ(cReadersManager::getReadersCount(), 10);
  // The array belongs to the caller and goes back through freeReadersList at the end of the test.
  sReadersListObject* list = cReadersManager::getReadersList();
  ASSERT_TRUE(list);
  for (int i = 0; i < 10; i++) {
    SCOPED_TRACE(expected[i].title);
    EXPECT_STREQ(list[i].title->text(), expected[i].title);
    EXPECT_EQ(list[i].code, expected[i].code);
    const sReadersSettings& s = list[i].settings;
    const sReadersSettings& e = expected[i].settings;
    EXPECT_EQ(s.baud, e.baud);
    EXPECT_EQ(s.dataBits, e.dataBits);
    EXPECT_EQ(s.parity, e.parity);
    EXPECT_EQ(s.stopBits, e.stopBits);
    EXPECT_EQ(s.dtrRts, e.dtrRts);
    EXPECT_EQ(s.timeout, e.timeout);
  }
  cReadersManager::freeReadersList(list);
}

TEST_F(Registry, DriversExistForTheTenCodesOnly) {
  // The range reaches past both ends; inside 1 to 11 only 7 has no driver, which leaves exactly
  // the ten codes of the list.
  for (int code = -1; code <= 13; code++) {
    // unique_ptr deletes each driver before the next code is tried.
    std::unique_ptr<cReadersObject> driver(cReadersManager::getReadersObject(code));
    bool known = code >= 1 && code <= 11 && code != 7;
    ASSERT_EQ(driver != nullptr, known) << code;
    if (!driver) continue;
    EXPECT_EQ(driver->getCode(), code);
    // A new driver starts with an empty filter A; after setting, both filters return exactly what
    // was set.
    EXPECT_EQ(driver->getFilterA(), FXString(""));
    driver->setFilterA("450");
    driver->setFilterB("620");
    EXPECT_EQ(driver->getFilterA(), FXString("450"));
    EXPECT_EQ(driver->getFilterB(), FXString("620"));
  }
  std::unique_ptr<cReadersObject> pr2100(cReadersManager::getReadersObject(11));
  EXPECT_EQ(pr2100->getModel(), FXString("PR2100 / MR700 / MR7000"));
}

TEST_F(Registry, ClosingTwiceClosesOnce) {
  kvSimReader sim;
  // The simulated reader waits for one carriage return and answers OK, and initialize has to
  // succeed on that exchange.
  sim.expect("\r").send("OK\r\n");
  sim.start();
  auto* driver = new dReadersEMAX;
  ASSERT_TRUE(driver->initialize(sim.port().c_str(), 9600, 8, 0, 1, 0, 2)) << boxes();
  driver->deinitialize();
  EXPECT_FALSE(driver->isOpen());
  // A second deinitialize on a closed driver must not touch the port, which the following lines
  // check by opening it again.
  driver->deinitialize();
  // The port is free again, and deleting the driver touches nothing.
  cSerialLink other;
  EXPECT_TRUE(other.connect(sim.port().c_str(), 9600, 8, 0, 1, 0, 2));
  delete driver;
  // Deleting the driver after deinitialize must leave the new link, now holding the port,
  // connected and show no box.
  EXPECT_TRUE(other.isConnected());
  EXPECT_TRUE(kvMessage::shown.empty()) << boxes();
  sim.finish();
}

class ReaderSettingsEntries : public kvTest {};

// A reader's defaults as entries of the settings window's lists: values the
// lists lack fall to the first entry.
TEST_F(ReaderSettingsEntries, DefaultsToListEntries) {
  // Traced from the cases: 600 baud is entry 0 and 2400 entry 3, while 300 and 14400, absent, also
  // give 0. Data bits 5 to 8 give 0 to 3 and others give 0; parity 0 to 2 keeps its number and
  // others give 0; one stop bit gives 0, two give 1 and anything else 0.
  struct {
    sReadersSettings settings;
    int baud, data, parity, stop;
  } cases[] = {
      {{9600, 8, 0, 1, 0, 40}, 5, 3, 0, 0},  {{600, 6, 1, 2, 0, 0}, 0, 1, 1, 1},
      {{1200, 7, 2, 2, 1, 0}, 1, 2, 2, 1},   {{115200, 5, 3, 3, 0, 0}, 9, 0, 0, 0},
      {{300, 9, -1, 0, 0, 0}, 0, 0, 0, 0},   {{14400, 4, 2, 1, 0, 0}, 0, 0, 2, 0},
      {{2400, 8, 0, 2, 0, 90}, 3, 3, 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.settings.baud);
    cMDIReaderManager::sEntries e = cMDIReaderManager::defaultEntries(c.settings);
    EXPECT_EQ(e.baud, c.baud);
    EXPECT_EQ(e.data, c.data);
    EXPECT_EQ(e.parity, c.parity);
    EXPECT_EQ(e.stop, c.stop);
  }
}

class ReaderValues : public kvTest {};

// kvWavelength skips leading blanks, takes a sign and reads digits up to the first other
// character, so "45 0" gives 45. It gives 0 when no digit comes and clamps values past the int
// range to INT_MAX or INT_MIN.
TEST_F(ReaderValues, WavelengthTexts) {
  struct {
    const char* text;
    int value;
  } cases[] = {
      {"450", 450},
      {"0450", 450},
      {" 450nm", 450},
      {"\t620", 620},
      {"-450", -450},
      {"+470", 470},
      {"abc", 0},
      {"", 0},
      {"0", 0},
      {"45 0", 45},
      {"12345678901234567890", INT_MAX},
      {"-12345678901234567890", INT_MIN},
  };
  for (const auto& c : cases) EXPECT_EQ(kvWavelength(c.text), c.value) << "\"" << c.text << "\"";
}

// At 470 both 450 and 490 lie 20 away and the earlier, number 2, wins; at 471, 490 is 19 away and
// wins; -450 measures from 405 and gives 855.
TEST_F(ReaderValues, NearestFilterTakesTheStrictlyNearerAndKeepsTheEarlierOnATie) {
  // kvNearestFilter returns an index, so the result is checked through the filter's number at that
  // index.
  const sReaderFilter emax[] = {{405, 1}, {450, 2}, {490, 3}, {650, 4}};
  struct {
    int wavelength;
    int number;
    // A long long is needed because from INT_MIN to 405 the distance is 2147483648 + 405, past any
    // int.
    long long distance;
  } cases[] = {
      {470, 2, 20},
      {471, 3, 19},
      {430, 2, 20},
      {550, 3, 60},
      {400, 1, 5},
      {405, 1, 0},
      {650, 4, 0},
      {620, 4, 30},
      {-450, 1, 855},
      {0, 1, 405},
      {INT_MAX, 4, static_cast<long long>(INT_MAX) - 650},
      {INT_MIN, 1, -static_cast<long long>(INT_MIN) + 405},
  };
  for (const auto& c : cases) {
    // Starting at -1 makes a call that leaves the distance unwritten fail the check.
    long long distance = -1;
    int index = kvNearestFilter(emax, 4, c.wavelength, &distance);
    EXPECT_EQ(emax[index].number, c.number) << c.wavelength;
    EXPECT_EQ(distance, c.distance) << c.wavelength;
  }
}

// kvFieldNumber reads at most length characters. It skips leading blanks, CR and LF, then takes a
// sign, digits, a point and an exponent, stopping at the first other character or a zero byte.
// nan, inf and hex give 0, an exponent without digits is dropped ("1.5e" gives 1.5), and
// "123456789" with length 4 gives 1234.
TEST_F(ReaderValues, FieldNumbers) {
  struct {
    const char* field;
    int length;
    double value;
  } cases[] = {
      {" 0.123x", 6, 0.123},    {"0.123x", 6, 0.123}, {"-0.001", 6, -0.001}, {"      ", 6, 0.0}, {"12.345", 6, 12.345},
      {"+.5   ", 6, 0.5},       {".     ", 6, 0.0},   {"1e3   ", 6, 1000.0}, {"1.5e  ", 6, 1.5}, {"2E-1  ", 6, 0.2},
      {"nan   ", 6, 0.0},       {"inf   ", 6, 0.0},   {"0x1A  ", 6, 0.0},    {"  -  1", 6, 0.0}, {"12\0 34", 6, 12.0},
      {"123456789", 4, 1234.0}, {"\r\n 7.5", 6, 7.5},
  };
  for (const auto& c : cases) EXPECT_EQ(kvFieldNumber(c.field, c.length), c.value) << "\"" << c.field << "\"";
  // A negative zero keeps its sign bit.
  EXPECT_TRUE(std::signbit(kvFieldNumber("-0.000", 6)));
}

}  // namespace
