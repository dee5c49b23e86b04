/*
 * Plays a scripted Sunrise reader against dReadersTSUNRISE. Commands and replies travel framed as
 * STX, text, ETX, a one-byte checksum and CR; the reset and its answer are the exception. The
 * fixture's helpers script a read in order: reset and status, carrier out, a load prompt, carrier
 * in, optionally the installed wavelengths and a selection, then measuring with polls until data
 * is ready, fetching the data, and a remove prompt with the carrier moved again. Warning boxes
 * signal the simulated reader, so the script goes on whenever the driver prompts the user.
 */
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "dReadersTSUNRISE.h"
#include "kvTest.h"
#include "readersTestSupport.h"

namespace {


const std::string STX = "\x02", ETX = "\x03", CR = "\r";

char checksum(const std::string& bytes) {
  char sum = 0;
  // Each byte is XORed in turn; an empty string gives 0.
  for (char c : bytes) sum ^= c;
  return sum;
}
// A command or a reply as it goes over the line.
std::string framed(const std::string& text) {
  std::string f = STX + text + ETX;
  // The checksum covers STX and ETX as well as the text.
  return f + checksum(f) + CR;
}

// The reference plate in thousandths, five characters a well.
std::string sunPiece(int well, int block) {
  char text[8];
  // Block 0 is the measuring pass and block 1 the reference. The first column uses the block-0
  // formula in both, so its difference is zero. Well 1 gives 80 and 17, that is 0.080 - 0.017.
  snprintf(text, sizeof text, "%5d", block == 0 || well % 12 == 0 ? (well * 71 + 9) % 3999 : (well * 17) % 500);
  return text;
}
double sunValue(int well, int block) {
  // Parsed, narrowed to float, widened and divided by 1000, in that order.
  return static_cast<double>(static_cast<float>(std::strtod(sunPiece(well, block).c_str(), nullptr))) / 1000.0;
}
std::string sunPayload(int block, const std::function<std::string(int)>& piece = nullptr) {
  // Eight rows of a CR and twelve five-character pieces make 7 + 8 * 61 = 495 bytes.
  std::string payload = "Plate 1";  // 499 bytes at most, with the rows
  for (int row = 0; row < 8; row++) {
    payload += CR;
    for (int column = 0; column < 12; column++)
      payload += piece ? piece(row * 12 + column) : sunPiece(row * 12 + column, block);
  }
  return payload;
}

class Sunrise : public ReadersTest {
protected:
  void SetUp() override {
    ReadersTest::SetUp();
    // pollLimitMs is static, so each test shortens it to keep endless polling brief, and TearDown
    // restores it.
    dReadersTSUNRISE::pollLimitMs = 300;
  }
  void TearDown() override {
    dReadersTSUNRISE::pollLimitMs = 180000;
    ReadersTest::TearDown();
  }
  static void answers(kvSimReader& sim, const std::string& command, const std::string& reply) {
    sim.expect(framed(command)).send(framed(reply));
  }
  // A few busy answers, then `last`.
  static void polls(kvSimReader& sim, const std::string& last, const std::vector<std::string>& busy = {"B"}) {
    for (const auto& b : busy) answers(sim, "??", b);
    answers(sim, "??", last);
  }
  static void greets(kvSimReader& sim) {
    // The reset and its answer go without ETX and checksum.
    sim.expect(STX + "!" + CR).send(STX + "+SU" + CR);
    answers(sim, "??", "S");
  }
  static void loads(kvSimReader& sim, const std::string& carrierOut = "+") {
    // carrierOut is TR0's answer; after TR0's polls the script waits until the load prompt
    // signals.
    answers(sim, "TR0", carrierOut);
    polls(sim, "S");
    sim.waitSignal();  // the user loads the plate
    answers(sim, "TR1", "+");
    polls(sim, "S");
  }
  static void measures(kvSimReader& sim, const std::string& payload) {
    answers(sim, "SM0", "+");
    // The polls see M, B and M before D, then the data.
    polls(sim, "D", {"M", "B", "M"});
    answers(sim, "DA", payload);
    polls(sim, "S");
  }
  static void unloads(kvSimReader& sim) {
    answers(sim, "??", "S");
    answers(sim, "TR0", "+");
    polls(sim, "S");
    sim.waitSignal();  // the user takes the plate
    answers(sim, "TR1", "+");
    polls(sim, "S");
  }

  Plate read(kvSimReader& sim, const char* filterA, const char* filterB) {
    // Each warning box releases one waitSignal in the script, standing for the user loading or
    // taking the plate.
    onBox = [&](const kvMessage::Shown& box) {
      if (box.kind == kvMessage::WARNING) sim.signal();
    };
    dReadersTSUNRISE driver;
    Plate plate = readPlate(sim, driver, filterA, filterB, {9600, 8, 0, 1, 0, 2});
    onBox = nullptr;
    return plate;
  }
  static void expectPlate(const Plate& plate, bool withReference) {
    ASSERT_TRUE(plate) << boxes();
    for (int i = 0; i < 96; i++) {
      // With a reference the plate holds measuring minus reference, and a zero there must be +0.
      double expected = sunValue(i, 0) - (withReference ? sunValue(i, 1) : 0.0);
      EXPECT_EQ(plate.get()[i], expected) << i;
      if (expected == 0) {
        EXPECT_FALSE(std::signbit(plate.get()[i])) << i;
      }
    }
  }
  // The two carrier prompts, each after the wait cursor ended.
  void expectPrompts() {
    ASSERT_EQ(kvMessage::shown.size(), 2u) << boxes();
    EXPECT_EQ(kvMessage::shown[0].text, FXString("Load plate to continue..."));
    EXPECT_EQ(kvMessage::shown[1].text, FXString("Remove the plate to continue..."));
    for (const auto& box : kvMessage::shown) {
      EXPECT_EQ(box.kind, kvMessage::WARNING);
      EXPECT_EQ(box.caption, T("str_warning"));
      // waitCursor 0 means no wait cursor was active when the box showed.
      EXPECT_EQ(box.waitCursor, 0);
    }
  }
};

class SunriseFrames : public kvTest {};

TEST_F(SunriseFrames, ChecksumsAndFrames) {
  EXPECT_EQ(dReadersTSUNRISE::makeChecksum("\x02??\x03"), 0x01);
  EXPECT_EQ(framed("??"), std::string("\x02\x3F\x3F\x03\x01\x0D"));
  EXPECT_EQ(framed("SW405"), std::string("\x02\x53\x57\x34\x30\x35\x03\x34\x0D"));
  EXPECT_EQ(framed("TR0"), std::string("\x02\x54\x52\x30\x03\x37\x0D"));
  EXPECT_EQ(framed("SM0"), std::string("\x02\x53\x4D\x30\x03\x2F\x0D"));
  // The driver's checksum of each frame without its last two bytes, the checksum and CR, must
  // equal the test's.
  for (const char* command : {"??", "TR0", "TR1", "GW", "SM0", "DA", "SW405"}) {
    std::string f = framed(command);
    EXPECT_EQ(static_cast<char>(dReadersTSUNRISE::makeChecksum(f.substr(0, f.size() - 2).c_str())), f[f.size() - 2])
        << command;
  }
}

// Traced: with 405, 450, 492 and 620 installed, 410 selects 405, and 440 and 470 select 450 (470
// is 20 from 450 against 22 from 492). 615 selects 620 as the reference, and with 340-750, 410 is
// selected as asked.
TEST_F(Sunrise, ReadsAtTheWavelengthTheReaderOffers) {
  struct {
    const char *installed, *filterA, *filterB;
    const char *measuring, *reference;
  } cases[] = {
      {"405 450 492 620", "410", "", "405", nullptr},
      {"405 450 492 620", "440", "", "450", nullptr},
      {"405 450 492 620", "470", "615", "450", "620"},
      {"340-750", "410", "", "410", nullptr},
      {"340-750", "340", "750", "340", "750"},
      {"300-700", "750", "", "750", nullptr},
      {"405 450 492 620 690 750 800", "745", "", "750", nullptr},
      {"405 450 492 620\t690", "610", "", "620", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.installed << ": " << c.filterA << " / " << c.filterB);
    kvSimReader sim;
    greets(sim);
    loads(sim);
    answers(sim, "GW", c.installed);
    answers(sim, std::string("SW") + c.measuring, "+");
    polls(sim, "S");
    measures(sim, sunPayload(0));
    if (c.reference) {
      answers(sim, std::string("SW") + c.reference, "+");
      polls(sim, "S");
      measures(sim, sunPayload(1));
    }
    unloads(sim);
    // Two OK clicks, one for each carrier prompt.
    kvMessage::shown.clear();
    answer(MBOX_CLICKED_OK);
    answer(MBOX_CLICKED_OK);
    expectPlate(read(sim, c.filterA, c.filterB), c.reference != nullptr);
    expectPrompts();
  }
}

TEST_F(Sunrise, WithoutAWavelengthTheReaderMeasuresOnceAsItStands) {
  kvSimReader sim;
  greets(sim);
  loads(sim);
  measures(sim, sunPayload(0));
  unloads(sim);
  answer(MBOX_CLICKED_OK);
  answer(MBOX_CLICKED_OK);
  // Without filter A no GW or SW is sent and filter B goes unused.
  expectPlate(read(sim, "", "620"), false);
  expectPrompts();
}

// The refusal comes after GW and before any SW; the first box is the load prompt and the second
// names the missing wavelength.
TEST_F(Sunrise, AWavelengthTheReaderLacksIsRefusedBeforeAnyIsSet) {
  struct {
    const char *installed, *filterA, *filterB;
    int named;
  } cases[] = {
      {"405 450 492 620", "550", "", 550},
      {"340-750", "410", "800", 800},
      {"340-750", "300", "", 300},
      {"300-710", "720", "", 720},
      {"garbled", "450", "", 450},
      {"405 450 492 620 690", "360", "", 360},
      {"405 450 492 620 690 750 800", "790", "", 790},  // the seventh is not read
      {"405 450 492 620\t690", "690", "", 690},         // three blanks: four numbers
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.installed << ": " << c.filterA << " / " << c.filterB);
    kvSimReader sim;
    greets(sim);
    loads(sim);
    answers(sim, "GW", c.installed);
    kvMessage::shown.clear();
    answer(MBOX_CLICKED_OK);
    answer(MBOX_CLICKED_OK);
    EXPECT_FALSE(read(sim, c.filterA, c.filterB));
    ASSERT_EQ(kvMessage::shown.size(), 2u) << boxes();
    EXPECT_EQ(kvMessage::shown[1].text, FXStringFormat("%s %dnm", T("str_serialerr_nofil").text(), c.named));
    EXPECT_EQ(kvMessage::shown[1].waitCursor, 0);
  }
}

TEST_F(Sunrise, PiecesOfTheDataAreThousandths) {
  struct {
    int well;
    const char* piece;
    double value;
  } cases[] = {{0, "  250", 0.25}, {1, "  101", 0.101}, {2, "    0", 0.0},   {3, "   -0", 0.0},
               {4, "  abc", 0.0},  {5, " 3999", 3.999}, {95, " 1234", 1.234}};
  // Wells named in the cases get their piece; all the others keep the usual block-0 piece.
  auto piece = [&](int well) {
    for (const auto& c : cases)
      if (c.well == well) return std::string(c.piece);
    return sunPiece(well, 0);
  };
  kvSimReader sim;
  greets(sim);
  loads(sim);
  measures(sim, sunPayload(0, piece));
  unloads(sim);
  answer(MBOX_CLICKED_OK);
  answer(MBOX_CLICKED_OK);
  Plate plate = read(sim, "", "");
  ASSERT_TRUE(plate) << boxes();
  for (const auto& c : cases) {
    // "   -0" and "  abc" must give +0; the others give the piece divided by 1000.
    EXPECT_EQ(plate.get()[c.well], c.value) << c.piece;
    EXPECT_FALSE(std::signbit(plate.get()[c.well])) << c.piece;
  }
  EXPECT_EQ(plate.get()[6], sunValue(6, 0));
}

// Rows end at their CR: a short row leaves its last wells empty, and a piece
// of the next row never stands in for them.
TEST_F(Sunrise, ShortRowsAndMissingRowsLeaveWellsEmpty) {
  std::string payload = "header";
  for (int row = 0; row < 6; row++) {
    payload += CR;
    for (int column = 0; column < (row == 2 ? 7 : 12); column++) payload += sunPiece(row * 12 + column, 0);
  }
  payload += CR + std::string("  12");  // row G: one short piece
  kvSimReader sim;
  greets(sim);
  loads(sim);
  measures(sim, payload);
  unloads(sim);
  answer(MBOX_CLICKED_OK);
  answer(MBOX_CLICKED_OK);
  Plate plate = read(sim, "", "");
  ASSERT_TRUE(plate) << boxes();
  for (int i = 0; i < 96; i++) {
    int row = i / 12, column = i % 12;
    double expected = row < 6 && !(row == 2 && column >= 7) ? sunValue(i, 0) : 0.0;
    // Row G's one piece, "  12", gives 12 / 1000 at float precision; row H never arrived.
    if (row == 6 && column == 0) expected = static_cast<float>(12.0) / 1000.0;
    EXPECT_EQ(plate.get()[i], expected) << i;
  }
}

// A checksum may itself be a CR: the CR after it still ends the reply.
TEST_F(Sunrise, AChecksumThatIsACarriageReturn) {
  // The frame of this byte has CR as its checksum, so it ends in two CRs.
  ASSERT_EQ(framed("\x0C").substr(3), CR + CR);  // STX, the byte, ETX, then two CRs
  kvSimReader sim;
  greets(sim);
  // TR0 answers with that byte, so the driver meets a CR checksum inside a real exchange.
  loads(sim, "\x0C");
  measures(sim, sunPayload(0));
  unloads(sim);
  answer(MBOX_CLICKED_OK);
  answer(MBOX_CLICKED_OK);
  expectPlate(read(sim, "", ""), false);
  expectPrompts();
}

TEST_F(Sunrise, CancelAtTheLoadPromptTakesTheCarrierIn) {
  kvSimReader sim;
  greets(sim);
  answers(sim, "TR0", "+");
  polls(sim, "S");
  sim.waitSignal();
  answers(sim, "TR1", "+");
  // After the cancel the driver still sends TR1 and polls, here past two busy answers, then
  // returns no plate.
  polls(sim, "S", {"B", "B"});
  answer(MBOX_CLICKED_CANCEL);
  EXPECT_FALSE(read(sim, "450", ""));
  ASSERT_EQ(kvMessage::shown.size(), 1u);
  EXPECT_EQ(kvMessage::shown[0].text, FXString("Load plate to continue..."));
}

TEST_F(Sunrise, AReaderThatIsNotReadyIsNotRead) {
  struct {
    const char* what;
    std::function<void(kvSimReader&)> script;
  } cases[] = {
      {"reset answered otherwise", [](kvSimReader& s) { s.expect(STX + "!" + CR).send(STX + "+SX" + CR); }},
      {"reset unanswered", [](kvSimReader& s) { s.expect(STX + "!" + CR); }},
      {"status not ready",
       [](kvSimReader& s) {
         s.expect(STX + "!" + CR).send(STX + "+SU" + CR);
         answers(s, "??", "B");
       }},
      {"no STX", [](kvSimReader& s) { s.expect(STX + "!" + CR).send("+SU" + CR); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    kvSimReader sim;
    c.script(sim);
    kvMessage::shown.clear();
    answer(MBOX_CLICKED_OK);
    EXPECT_FALSE(read(sim, "450", ""));
    // Each case shows one box, the common read error, with no wait cursor active.
    ASSERT_EQ(kvMessage::shown.size(), 1u) << boxes();
    EXPECT_EQ(kvMessage::shown[0].text, T("str_serialerr_readcommon"));
    EXPECT_EQ(kvMessage::shown[0].waitCursor, 0);
  }
}

// Endless or broken exchanges end promptly with no plate and no box of the
// driver's own.
TEST_F(Sunrise, EndlessOrBrokenExchangesEndWithoutAPlate) {
  struct {
    const char* what;
    std::function<void(kvSimReader&)> script;
  } cases[] = {
      {"busy for ever",
       [](kvSimReader& s) {
         answers(s, "TR0", "+");
         s.answerEach(framed("??"), framed("B"));
       }},
      {"measuring for ever",
       [](kvSimReader& s) {
         loads(s);
         answers(s, "SM0", "+");
         s.answerEach(framed("??"), framed("M"));
       }},
      {"a reply cut before its ETX",
       [](kvSimReader& s) {
         loads(s);
         answers(s, "SM0", "+");
         polls(s, "D");
         // STX and 200 payload bytes arrive, then nothing: no ETX follows.
         s.expect(framed("DA")).send(STX + sunPayload(0).substr(0, 200));
       }},
      {"a payload of 600 bytes",
       [](kvSimReader& s) {
         loads(s);
         answers(s, "SM0", "+");
         polls(s, "D");
         // 600 bytes exceed what the payload may hold.
         answers(s, "DA", std::string(600, '1'));
       }},
      {"a reader that keeps sending after a reply's checksum",
       [](kvSimReader& s) {
         loads(s);
         const std::string reply = framed("+");
         // The reply comes without its CR, and the reader keeps sending "+" until the line closes.
         s.expect(framed("SM0")).send(reply.substr(0, reply.size() - 1)).talkUntilClosed("+");
       }},
      {"measurement refused",
       [](kvSimReader& s) {
         loads(s);
         answers(s, "SM0", "-");
       }},
      {"measurement ends in an error",
       [](kvSimReader& s) {
         loads(s);
         answers(s, "SM0", "+");
         polls(s, "E", {"M"});
       }},
      {"no STX",
       [](kvSimReader& s) {
         loads(s);
         s.expect(framed("SM0")).send("+" + ETX);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    kvSimReader sim;
    greets(sim);
    c.script(sim);
    kvMessage::shown.clear();
    // "busy for ever" never gets past TR0's polls, so no prompt shows; every other case shows the
    // load prompt only.
    bool loadPrompt = std::string(c.what) != "busy for ever";
    if (loadPrompt) answer(MBOX_CLICKED_OK);
    EXPECT_FALSE(read(sim, "", ""));
    EXPECT_EQ(kvMessage::shown.size(), loadPrompt ? 1u : 0u) << boxes();
    // Every wait cursor the driver started has been ended.
    EXPECT_EQ(kvWaitCursor::depth(), 0);
  }
}

}  // namespace
