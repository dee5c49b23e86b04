/*
 * Tests the MR5000 driver, and the PR2100 that shares its protocol, against a scripted serial
 * simulator. Each command goes out as STX command ETX; the reader answers ACK ENQ, the driver
 * acknowledges, the reply comes framed, and the driver acknowledges again. A reading runs through
 * these steps in order: the greeting "71", an optional filter query "33" and the selection
 * commands it leads to, commands 20, 40 and 50, the start "11", six header messages, twelve column
 * blocks, a final ACK message, command 16, and the closing "70". Values come from mrText, so the
 * expected plate needs no table.
 */
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "dReadersMR5000.h"
#include "readersTestSupport.h"

namespace {


const std::string STX = "\x02", ETX = "\x03", ENQ = "\x05", ACK = "\x06", NAK = "\x15";
std::string frame(const std::string& command) { return STX + command + ETX; }

// The reference plate: a value for every well, as the reader prints it.
std::string mrText(int well) {
  char text[16];
  // Well 1 gives 68 * 0.0071 - 0.05 = 0.4328, printed " 0.433".
  snprintf(text, sizeof text, "%6.3f", ((well * 61 + 7) % 389) * 0.0071 - 0.05);
  return text;
}
// Passed through float, so the expected value has the precision the plate is compared at.
double mrValue(int well) { return static_cast<float>(std::strtod(mrText(well).c_str(), nullptr)); }
// Column block: eight lines "column row-letter value", separated by CR.
std::string columnBlock(int column, const std::function<std::string(int)>& text = mrText) {
  std::string block;
  for (int row = 0; row < 8; row++) {
    if (row) block += "\r";
    // Column 0, row B gives "1 B " followed by the text of well 12: blocks run by column, while
    // wells are numbered row by row.
    block += std::to_string(column + 1) + " " + static_cast<char>('A' + row) + " " + text(row * 12 + column);
  }
  return block;
}

class Mr5000 : public ReadersTest {
protected:
  // A command answered by a message of the reader.
  static void command(kvSimReader& sim, const std::string& cmd, const std::string& reply) {
    sim.expect(frame(cmd)).send(ACK + ENQ).expect(ACK).send(STX + reply + ETX).expect(ACK);
  }
  // An acknowledged command is one whose reply message is a bare ACK.
  static void acks(kvSimReader& sim, const std::string& cmd) { command(sim, cmd, ACK); }
  static void greets(kvSimReader& sim) { command(sim, "71", "MR5000 READY"); }
  static void filters(kvSimReader& sim, const std::string& list) {
    sim.expect(frame("33")).send(ACK + ENQ).expect(ACK).send(STX + list + ETX).expect(ACK);
    // After the list, the reader sends one more message holding only ACK, which the driver
    // acknowledges before any selection command.
    sim.send(ENQ).expect(ACK).send(STX + ACK + ETX).expect(ACK);
  }
  // A message announced by ENQ.
  static void message(kvSimReader& sim, const std::string& text) {
    sim.send(ENQ).expect(ACK).send(STX + text + ETX).expect(ACK);
  }
  static void reads(kvSimReader& sim, const std::function<std::string(int)>& text = mrText) {
    acks(sim, "20");
    acks(sim, "40");
    acks(sim, "50");
    // The start "11" is answered by a bare ACK without ENQ; the results then arrive as messages
    // the reader announces itself.
    sim.expect(frame("11")).send(ACK);
    for (int i = 0; i < 6; i++) message(sim, "HEADER " + std::to_string(i));
    for (int column = 0; column < 12; column++) message(sim, columnBlock(column, text));
    // An ACK message ends the results before command 16.
    message(sim, ACK);
    acks(sim, "16");
  }
  static void closes(kvSimReader& sim) { command(sim, "70", "BYE"); }

  static Plate read(kvSimReader& sim, cReadersDriver& driver, const char* filterA, const char* filterB,
                    int timeout = 2) {
    // The driver's own settings are used with only the timeout changed, so the PR2100 keeps its
    // parity and line settings.
    sReadersSettings link = driver.getSettings();
    link.timeout = timeout;
    return readPlate(sim, driver, filterA, filterB, link);
  }
  static Plate read(kvSimReader& sim, const char* filterA, const char* filterB) {
    dReadersMR5000 driver;
    return read(sim, driver, filterA, filterB);
  }
  static void expectReference(const Plate& plate) {
    ASSERT_TRUE(plate) << boxes();
    for (int i = 0; i < 96; i++) EXPECT_EQ(plate.get()[i], mrValue(i)) << i;
  }
};

TEST_F(Mr5000, ChoosesFiltersFromTheListTheReaderReports) {
  const char* five = "405 450 492 620 690";
  struct {
    const char *list, *filterA, *filterB;
    std::vector<std::string> commands;
  } cases[] = {
      {five, "450", "620", {"321", "302", "314"}},
      {five, "470", "", {"320", "302"}},
      {five, "450", "700", {"321", "302", "315"}},
      {five, "405", "405", {"321", "301", "311"}},
      {"  405\r\n450 490\t630 0", "630", "0", {"320", "304"}},
      {"405 450 0 0 0", "440", "460", {"321", "302", "312"}},
      {"405 -1 490 620 690", "400", "", {"320", "301"}},
  };
  // The first command is 321 with a reference and 320 without; 30n and 31n then give the list
  // position, counted from 1, of the measuring and reference filters, so 620, fourth of five,
  // gives "314". Spaces, CR LF and tabs all separate entries.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.list << ": " << c.filterA << " / " << c.filterB);
    kvSimReader sim;
    greets(sim);
    filters(sim, c.list);
    for (const auto& cmd : c.commands) acks(sim, cmd);
    reads(sim);
    closes(sim);
    expectReference(read(sim, c.filterA, c.filterB));
    EXPECT_TRUE(kvMessage::shown.empty()) << boxes();
  }
}

TEST_F(Mr5000, AWavelengthNoFilterServesIsRefused) {
  const char* five = "405 450 492 620 690";
  struct {
    const char *list, *filterA, *filterB;
    int named;
  } cases[] = {
      {five, "340", "", 405}, {five, "450", "800", 690},   {"405 450 0 0 0", "490", "", 450},
      {"", "450", "", 0},     {"none", "450", "", 0},      {five, "0", "450", 0},
      {five, "-5", "", -5},   {"0 450 490", "450", "", 0},
  };
  // The box names the nearest reported filter (340 names 405, 800 names 690, 490 names 450 when
  // only 405 and 450 are non-zero), or 0 when the list has none. A "0" measuring request with a
  // reference, -5, and a list starting with 0 are refused too. The closing "70" is still sent
  // after a refusal.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.list << ": " << c.filterA << " / " << c.filterB);
    kvSimReader sim;
    greets(sim);
    filters(sim, c.list);
    closes(sim);
    kvMessage::shown.clear();
    answer(MBOX_CLICKED_OK);
    EXPECT_FALSE(read(sim, c.filterA, c.filterB));
    ASSERT_EQ(kvMessage::shown.size(), 1u);
    EXPECT_EQ(kvMessage::shown[0].text, FXStringFormat("%s %dnm", T("str_serialerr_nofil").text(), c.named));
    EXPECT_EQ(kvMessage::shown[0].waitCursor, 0);
  }
}

TEST_F(Mr5000, WithoutAWavelengthTheFiltersStayAsTheyAre) {
  kvSimReader sim;
  // The greeting frame is spelled out byte by byte and answered with a different text; with
  // filterA empty, no "33" query is made and filterB is ignored.
  sim.expect("\x02\x37\x31\x03").send(ACK + ENQ).expect(ACK).send(STX + "MR5000" + ETX).expect(ACK);
  reads(sim);
  closes(sim);
  expectReference(read(sim, "", "450"));
}

TEST_F(Mr5000, ThePr2100SendsTheSameBytesWithEvenParity) {
  kvSimReader sim;
  greets(sim);
  sim.expect("\x02\x33\x33\x03").send(ACK + ENQ).expect(ACK).send(STX + "405 450 492 620 690" + ETX).expect(ACK);
  sim.send(ENQ).expect(ACK).send(STX + ACK + ETX).expect(ACK);
  acks(sim, "321");
  acks(sim, "302");
  acks(sim, "314");
  reads(sim);
  closes(sim);
  dReadersPR2100 driver;
  expectReference(read(sim, driver, "450", "620"));
  // lastRequest holds the settings of the last link opened: here the PR2100's even parity, 2, and
  // a dtrRts of 1.
  EXPECT_EQ(cSerialLink::lastRequest.parity, 2);
  EXPECT_EQ(cSerialLink::lastRequest.dtrRts, 1);
}

TEST_F(Mr5000, UnderOverAndBlankLines) {
  struct {
    int well;
    const char* text;
    double value;
  } cases[] = {{2 * 12 + 0, "UNDER", 0.0}, {3 * 12 + 0, " OVER", 9.999f},  {4 * 12 + 0, "BLANK", 0.0},
               {0 * 12 + 5, "UNDER", 0.0}, {7 * 12 + 11, " OVER", 9.999f}, {1 * 12 + 3, "  x  ", 0.0}};
  auto text = [&](int well) {
    for (const auto& c : cases)
      if (c.well == well) return std::string(c.text);
    return mrText(well);
  };
  kvSimReader sim;
  greets(sim);
  reads(sim, text);
  closes(sim);
  Plate plate = read(sim, "", "");
  ASSERT_TRUE(plate) << boxes();
  // UNDER, BLANK and unparseable text read as 0.0, and OVER reads as 9.999 at float precision.
  for (const auto& c : cases) EXPECT_EQ(plate.get()[c.well], c.value) << c.text;
  // The unreplaced well 12, in the same column block as replaced ones, still reads its own text.
  EXPECT_EQ(plate.get()[1 * 12 + 0], mrValue(12));
}

TEST_F(Mr5000, FramesAreSentAgainWhileTheReaderAnswersNak) {
  {
    kvSimReader sim;
    // Each NAK makes the driver send the same frame again, and greets then answers the third
    // sending.
    sim.expect(frame("71")).send(NAK).expect(frame("71")).send(NAK);
    greets(sim);
    reads(sim);
    closes(sim);
    expectReference(read(sim, "", ""));
  }
  {
    kvSimReader sim;
    // maxSends NAKs in a row end the reading with one readcommon box, and the driver still sends
    // the closing frame.
    for (int i = 0; i < dReadersMR5000::maxSends; i++) sim.expect(frame("71")).send(NAK);
    sim.expect(frame("70"));
    answer(MBOX_CLICKED_OK);
    EXPECT_FALSE(read(sim, "", ""));
    ASSERT_EQ(kvMessage::shown.size(), 1u);
    EXPECT_EQ(kvMessage::shown[0].text, T("str_serialerr_readcommon"));
  }
}

TEST_F(Mr5000, DeviationsAndSilenceEndWithoutAPlate) {
  // 300 bytes are longer than the reply buffer in each case that uses it.
  std::string tooLong(300, '1');
  struct {
    const char* what;
    std::function<void(kvSimReader&)> script;
    const char* filterA;
    bool box;
  } cases[] = {
      {"a greeting longer than its buffer",
       [&](kvSimReader& s) { s.expect(frame("71")).send(ACK + ENQ).expect(ACK).send(STX + tooLong + ETX); }, "", true},
      {"a filter list longer than the buffer",
       [&](kvSimReader& s) {
         greets(s);
         s.expect(frame("33")).send(ACK + ENQ).expect(ACK).send(STX + tooLong + ETX);
       },
       "450", false},
      {"a column block longer than the buffer",
       [&](kvSimReader& s) {
         greets(s);
         for (const char* c : {"20", "40", "50"}) acks(s, c);
         s.expect(frame("11")).send(ACK);
         for (int i = 0; i < 6; i++) message(s, "HEADER");
         message(s, columnBlock(0));
         s.send(ENQ).expect(ACK).send(STX + tooLong + ETX);
       },
       "", false},
      {"a NAK as reply",
       [](kvSimReader& s) {
         greets(s);
         // A NAK in place of a reply, like the "?" below, ends the reading at command 20.
         command(s, "20", NAK);
       },
       "", false},
      {"a command refused",
       [](kvSimReader& s) {
         greets(s);
         command(s, "20", "?");
       },
       "", false},
      {"silence after the start",
       [](kvSimReader& s) {
         greets(s);
         for (const char* c : {"20", "40", "50"}) acks(s, c);
         s.expect(frame("11")).send(ACK);
       },
       "", false},
      {"silence in a column block",
       [](kvSimReader& s) {
         greets(s);
         for (const char* c : {"20", "40", "50"}) acks(s, c);
         s.expect(frame("11")).send(ACK);
         for (int i = 0; i < 6; i++) message(s, "HEADER");
         // The column block breaks off after 20 bytes, with no ETX.
         s.send(ENQ).expect(ACK).send(STX + columnBlock(0).substr(0, 20));
       },
       "", false},
      {"no final acknowledgement",
       [](kvSimReader& s) {
         greets(s);
         for (const char* c : {"20", "40", "50"}) acks(s, c);
         s.expect(frame("11")).send(ACK);
         for (int i = 0; i < 6; i++) message(s, "HEADER");
         for (int column = 0; column < 12; column++) message(s, columnBlock(column));
         // The final message is a NAK where an ACK would end the results.
         s.send(ENQ).expect(ACK).send(STX + NAK + ETX);
       },
       "", false},
  };
  // Only an overlong greeting raises a box, and the other deviations end quietly; the filter-list
  // case asks for "450" so that the driver sends "33".
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    kvSimReader sim;
    c.script(sim);
    sim.expect(frame("70"));  // closing, which the reader need not answer
    kvMessage::shown.clear();
    if (c.box) answer(MBOX_CLICKED_OK);
    EXPECT_FALSE(read(sim, c.filterA, ""));
    EXPECT_EQ(kvMessage::shown.size(), c.box ? 1u : 0u) << boxes();
    // The wait cursor is back to depth 0 after every failed reading.
    EXPECT_EQ(kvWaitCursor::depth(), 0);
  }
}

}  // namespace
