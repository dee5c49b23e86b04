#include <climits>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "dReadersMSKANEX.h"
#include "readersTestSupport.h"

namespace {


const std::string OK = "OK\r\n";

// The reference plates: the measuring one, and a reference plate equal to it
// in the first row (differences of zero).
std::string mskField(int well, int block) {
  char text[16];
  double v = block == 0 || well < 12 ? ((well * 47 + 3) % 211) * 0.011 : ((well * 13 + 5) % 97) * 0.0031;
  snprintf(text, sizeof text, "%6.3f", v);
  return text;
}
double mskValue(int well, int block) { return static_cast<float>(std::strtod(mskField(well, block).c_str(), nullptr)); }
std::string mskData(int block, int rows = 8) {
  std::string data;
  for (int row = 0; row < rows; row++) {
    for (int column = 0; column < 12; column++) data += mskField(row * 12 + column, block);
    data += "\r\n";
  }
  return data;
}

class Multiskan : public ReadersTest {
protected:
  static void ready(kvSimReader& sim) { sim.expect("R\n").send(OK).expect("I\n").send(OK).expect("E0\n").send(OK); }
  static void slot(kvSimReader& sim, int n) { sim.expect("F" + std::to_string(n) + "\n").send(OK); }
  static void plate(kvSimReader& sim, int block) { sim.expect("P\n").send(mskData(block)); }
  static void quits(kvSimReader& sim) { sim.expect("Q\n").send(OK); }

  static Plate read(kvSimReader& sim, cReadersDriver& driver, const char* filterA, const char* filterB) {
    return readPlate(sim, driver, filterA, filterB, {9600, 8, 0, 1, 0, 2});
  }
  static std::unique_ptr<cReadersDriver> driverOf(char set) {
    if (set == 'A') return std::make_unique<dReadersMSKANEXA>();
    if (set == 'B') return std::make_unique<dReadersMSKANEXB>();
    return std::make_unique<dReadersMSKANEXCUSTOM>();
  }
  static void expectPlate(const Plate& p, bool withReference) {
    ASSERT_TRUE(p) << boxes();
    for (int i = 0; i < 96; i++) {
      double expected = mskValue(i, 0) - (withReference ? mskValue(i, 1) : 0.0);
      EXPECT_EQ(p.get()[i], expected) << i;
      if (expected == 0) {
        EXPECT_FALSE(std::signbit(p.get()[i])) << i;
      }
    }
  }
  void expectBoxes(const std::vector<const char*>& keys) {
    ASSERT_EQ(kvMessage::shown.size(), keys.size()) << boxes();
    for (size_t i = 0; i < keys.size(); i++) EXPECT_EQ(kvMessage::shown[i].text, T(keys[i])) << i;
  }
};

TEST_F(Multiskan, StandardSetsReadAtTheNearestSlot) {
  struct {
    char set;
    const char *filterA, *filterB;
    int measuring, reference;
  } cases[] = {
      {'A', "410", "0", 1, 0},   {'A', "450", "630", 2, 4}, {'A', "", "", 1, 0},      {'A', "0", "", 1, 0},
      {'A', "450", "405", 2, 1}, {'A', "490", "490", 3, 3}, {'A', "440", "-5", 2, 0}, {'B', "410", "", 3, 0},
      {'B', "", "", 1, 0},       {'B', "600", "625", 7, 8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.set << " " << c.filterA << " / " << c.filterB);
    kvSimReader sim;
    ready(sim);
    slot(sim, c.measuring);
    plate(sim, 0);
    if (c.reference) {
      slot(sim, c.reference);
      plate(sim, 1);
    }
    quits(sim);
    auto driver = driverOf(c.set);
    expectPlate(read(sim, *driver, c.filterA, c.filterB), c.reference != 0);
    EXPECT_TRUE(kvMessage::shown.empty()) << boxes();
  }
}

TEST_F(Multiskan, AWavelengthFarFromEveryFilterIsRefusedBeforeAnyCommand) {
  struct {
    char set;
    const char *filterA, *filterB;
    int named;
  } cases[] = {
      {'A', "420", "", 420}, {'A', "450", "530", 530}, {'B', "380", "", 380}, {'A', "2147483648", "", INT_MAX}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.set << " " << c.filterA << " / " << c.filterB);
    kvSimReader sim;
    ready(sim);
    quits(sim);
    kvMessage::shown.clear();
    answer(MBOX_CLICKED_OK);
    auto driver = driverOf(c.set);
    EXPECT_FALSE(read(sim, *driver, c.filterA, c.filterB));
    ASSERT_EQ(kvMessage::shown.size(), 1u);
    EXPECT_EQ(kvMessage::shown[0].text, FXStringFormat("%s %dnm", T("str_serialerr_nofil").text(), c.named));
    EXPECT_EQ(kvMessage::shown[0].waitCursor, 0);
  }
}

TEST_F(Multiskan, MissingAcknowledgementsEndTheReading) {
  struct {
    const char* what;
    std::function<void(kvSimReader&)> script;
    std::vector<const char*> boxes;
  } cases[] = {
      {"R", [](kvSimReader& s) { s.expect("R\n"); }, {"str_serialerr_readcommon"}},
      {"I",
       [](kvSimReader& s) { s.expect("R\n").send(OK).expect("I\n").send("NO\r\n"); },
       {"str_serialerr_readcommon"}},
      {"E0",
       [](kvSimReader& s) { s.expect("R\n").send(OK).expect("I\n").send(OK).expect("E0\n").send("OK"); },
       {"str_serialerr_readcommon"}},
      {"F",
       [](kvSimReader& s) {
         ready(s);
         s.expect("F2\n").send("ER\r\n");
       },
       {"str_serialerr_readcommon"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    kvSimReader sim;
    c.script(sim);
    quits(sim);  // the closing Q is still sent
    kvMessage::shown.clear();
    for (size_t i = 0; i < c.boxes.size(); i++) answer(MBOX_CLICKED_OK);
    dReadersMSKANEXA driver;
    EXPECT_FALSE(read(sim, driver, "450", ""));
    expectBoxes(c.boxes);
    EXPECT_EQ(kvMessage::shown[0].waitCursor, 0);
  }
}

// A plate cut short is no plate: the missing wells would count as OD 0.
TEST_F(Multiskan, APlateCutShortIsNoPlate) {
  struct {
    const char* what;
    std::function<void(kvSimReader&)> script;
    std::vector<const char*> boxes;
  } cases[] = {
      {"five rows, then silence",
       [](kvSimReader& s) {
         s.expect("P\n").send(mskData(0, 5));
         s.expect("Q\n");
       },
       {"str_serialerr_readcommon", "str_serialerr_readcommon"}},
      {"five rows, then silence, and Q acknowledged",
       [](kvSimReader& s) {
         s.expect("P\n").send(mskData(0, 5));
         quits(s);
       },
       {"str_serialerr_readcommon"}},
      {"a field cut short",
       [](kvSimReader& s) {
         s.expect("P\n").send(mskData(0).substr(0, 7 * 74 + 40));
         quits(s);
       },
       {"str_serialerr_readcommon"}},
      {"a row not ended by CR LF",
       [](kvSimReader& s) {
         std::string data = mskData(0);
         data[2 * 74 + 73] = ' ';
         s.expect("P\n").send(data);
         quits(s);
       },
       {"str_serialerr_readcommon"}},
      {"the reference block cut short",
       [](kvSimReader& s) {
         plate(s, 0);
         slot(s, 4);
         s.expect("P\n").send(mskData(1, 7));
         quits(s);
       },
       {"str_serialerr_readcommon"}},
      {"the line dropped in the data",
       [](kvSimReader& s) { s.expect("P\n").send(mskData(0, 3)).hangUp(); },
       // the link's, the driver's, then the closing Q: the link's write box and the missing acknowledgement
       {"str_serialerr_readcommon", "str_serialerr_readcommon", "str_serialerr_write", "str_serialerr_readcommon"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    kvSimReader sim;
    ready(sim);
    slot(sim, 2);
    c.script(sim);
    kvMessage::shown.clear();
    for (size_t i = 0; i < c.boxes.size(); i++) answer(MBOX_CLICKED_OK);
    dReadersMSKANEXA driver;
    EXPECT_FALSE(read(sim, driver, "450", "630"));
    expectBoxes(c.boxes);
  }
}

TEST_F(Multiskan, AWholePlateIsKeptWhenOnlyTheLastAcknowledgementIsMissing) {
  kvSimReader sim;
  ready(sim);
  slot(sim, 2);
  plate(sim, 0);
  sim.expect("Q\n");
  answer(MBOX_CLICKED_OK);
  dReadersMSKANEXA driver;
  expectPlate(read(sim, driver, "450", ""), false);
  expectBoxes({"str_serialerr_readcommon"});
}

TEST_F(Multiskan, TheCustomSetAsksForTheSlots) {
  struct {
    const char* what;
    const char *filterA, *filterB;
    std::vector<FXint> answers;
    bool plate;
  } cases[] = {
      {"2 then 4", "450", "630", {2, 4}, true},
      {"no reference", "450", "0", {3}, true},
      {"Cancel first", "450", "630", {kvMessage::CANCELLED}, false},
      {"Cancel second", "450", "630", {2, kvMessage::CANCELLED}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    kvSimReader sim;
    ready(sim);
    if (c.answers[0] != kvMessage::CANCELLED) {
      slot(sim, c.answers[0]);
      plate(sim, 0);
      if (c.answers.size() > 1 && c.answers[1] != kvMessage::CANCELLED) {
        slot(sim, c.answers[1]);
        plate(sim, 1);
      }
    }
    quits(sim);
    kvMessage::shown.clear();
    for (FXint a : c.answers) answer(a);
    dReadersMSKANEXCUSTOM driver;
    Plate p = read(sim, driver, c.filterA, c.filterB);
    if (c.plate) {
      expectPlate(p, c.answers.size() > 1);
    } else {
      EXPECT_FALSE(p);
    }
    ASSERT_EQ(kvMessage::shown.size(), c.answers.size());
    EXPECT_EQ(kvMessage::shown[0].kind, kvMessage::INPUT);
    EXPECT_EQ(kvMessage::shown[0].caption, T("str_question"));
    EXPECT_EQ(kvMessage::shown[0].text, T("str_question_filterA") + " " + c.filterA);
    EXPECT_EQ(kvMessage::shown[0].waitCursor, 0);
    if (c.answers.size() > 1) {
      EXPECT_EQ(kvMessage::shown[1].text, T("str_question_filterB") + " " + c.filterB);
    }
  }
}

}  // namespace
