#pragma once
// What the serial link and reader driver tests share: message boxes answered
// from the queue, a clean wait cursor.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cLanguage.h"
#include "cReadersDriver.h"
#include "cReadersManager.h"
#include "cSerialLink.h"
#include "core.h"
#include "kvMessage.h"
#include "kvSimReader.h"
#include "kvTest.h"
#include "kvWaitCursor.h"

// A plate as a driver hands it over: 96 values from malloc.
typedef std::unique_ptr<double, decltype(&std::free)> Plate;

// The wells of a plate row (12) or column (8), numbered A1, A2, … from 0.
inline std::vector<int> rowWells(int row) {
  std::vector<int> w;
  for (int c = 0; c < 12; c++) w.push_back(row * 12 + c);
  return w;
}
inline std::vector<int> columnWells(int column) {
  std::vector<int> w;
  for (int r = 0; r < 8; r++) w.push_back(r * 12 + column);
  return w;
}

class ReadersTest : public kvTest {
protected:
  void SetUp() override {
    kvTest::SetUp();
    kvMessage::answered = [this](const kvMessage::Shown& box) {
      if (onBox) onBox(box);
    };
  }
  void TearDown() override {
    kvMessage::answered = nullptr;
    kvWaitCursor::reset();
    cReadersManager::scriptedPlates = nullptr;
    kvTest::TearDown();
  }

  // One plate through the real driver from the simulated reader, its filters
  // set, inside the wait cursor as acquisition calls it, over a link of these
  // settings; the driver leaves its port closed, and the simulator's script
  // is checked afterwards.
  static Plate readPlate(kvSimReader& sim, cReadersDriver& driver, const char* filterA, const char* filterB,
                         const sReadersSettings& link) {
    driver.setFilterA(filterA);
    driver.setFilterB(filterB);
    sim.start();
    kvWaitCursor::begin();
    Plate plate(driver.acquire(sim.port().c_str(), link.baud, link.dataBits, link.parity, link.stopBits, link.dtrRts,
                               link.timeout),
                &std::free);
    kvWaitCursor::end();  // as acquisition does
    EXPECT_FALSE(driver.isOpen());
    sim.finish();
    return plate;
  }

  // A read from a reader whose user sends the data once a box is answered:
  // every answered box signals the simulator.
  template <class Driver>
  Plate readOnAnswer(kvSimReader& sim, const char* filterA, const char* filterB, const sReadersSettings& link) {
    onBox = [&](const kvMessage::Shown&) { sim.signal(); };
    Driver driver;
    Plate plate = readPlate(sim, driver, filterA, filterB, link);
    onBox = nullptr;
    return plate;
  }

  // The plate holds value(well) in the filled wells and a positive 0 in the others.
  static void expectPlate(const Plate& plate, const std::vector<int>& filled, double (*value)(int)) {
    ASSERT_TRUE(plate) << boxes();
    for (int i = 0; i < 96; i++) {
      bool isFilled = false;
      for (int w : filled) isFilled = isFilled || w == i;
      EXPECT_EQ(plate.get()[i], isFilled ? value(i) : 0.0) << i;
      EXPECT_FALSE(std::signbit(plate.get()[i])) << i;
    }
  }

  // A reader's prompt before it reads, cancelled, for each filter pair: a
  // warning without the wait cursor, its text the filtering line of the case
  // before the reader's steps, and no plate.
  struct sPromptCase {
    const char *filterA, *filterB, *line;
  };
  void expectPrompts(const std::function<Plate(kvSimReader&, const char*, const char*)>& read,
                     const std::vector<sPromptCase>& cases, const std::string& steps) {
    for (const sPromptCase& c : cases) {
      SCOPED_TRACE(testing::Message() << c.filterA << " / " << c.filterB);
      kvSimReader sim;
      kvMessage::shown.clear();
      answer(MBOX_CLICKED_CANCEL);
      EXPECT_FALSE(read(sim, c.filterA, c.filterB));
      ASSERT_EQ(kvMessage::shown.size(), 1u);
      EXPECT_EQ(kvMessage::shown[0].kind, kvMessage::WARNING);
      EXPECT_EQ(kvMessage::shown[0].caption, FXString("Preparing data..."));
      EXPECT_EQ(kvMessage::shown[0].text,
                FXString(("Preparing to read data...\n\n" + std::string(c.line) + steps).c_str()));
      EXPECT_EQ(kvMessage::shown[0].waitCursor, 0);
    }
  }

  // The reader sends these bytes once the prompt is answered with OK (none:
  // it stays silent) and no more: no plate, and no box after the prompt.
  struct sSentCase {
    const char* what;
    std::string bytes;
  };
  void expectNoPlate(const std::function<Plate(kvSimReader&)>& read, const std::vector<sSentCase>& cases) {
    for (const sSentCase& c : cases) {
      SCOPED_TRACE(c.what);
      kvSimReader sim;
      if (!c.bytes.empty()) sim.waitSignal().send(c.bytes);
      kvMessage::shown.clear();
      answer(MBOX_CLICKED_OK);
      EXPECT_FALSE(read(sim));
      EXPECT_EQ(kvMessage::shown.size(), 1u) << boxes();
    }
  }

  // Queues the answer to the next box.
  static void answer(FXint value) { kvMessage::answers.push_back(value); }
  // Called with every box answered.
  std::function<void(const kvMessage::Shown&)> onBox;

  static FXString T(const char* key) { return oLanguage->getText(key); }
  // The texts of the boxes shown so far, one per line.
  static std::string boxes() {
    std::string out;
    for (const auto& s : kvMessage::shown) out += std::string(s.text.text()) + "\n";
    return out;
  }
};
