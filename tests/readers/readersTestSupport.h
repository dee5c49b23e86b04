#pragma once
// What the serial link and reader driver tests share: a cheap time-out
// second, message boxes answered from the queue, a clean wait cursor.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "cLanguage.h"
#include "cReadersManager.h"
#include "cSerialLink.h"
#include "core.h"
#include "kvMessage.h"
#include "kvSimReader.h"
#include "kvTest.h"
#include "kvWaitCursor.h"

class ReadersTest : public kvTest {
protected:
  // Milliseconds of one time-out second in these tests: a 40 s reader
  // time-out costs 8 s, the 3 s greeting 600 ms.
  static constexpr int kMsPerSecond = 200;

  void SetUp() override {
    kvTest::SetUp();
    // The last queued answer stays for boxes nobody expected: they fail the
    // test instead of opening a real box.
    kvMessage::answers.push_back(MBOX_CLICKED_OK);
    kvMessage::answered = [this](const kvMessage::Shown& box) {
      if (kvMessage::answers.empty()) {
        ADD_FAILURE() << "unexpected box: " << box.text.text();
        kvMessage::answers.push_back(MBOX_CLICKED_OK);
      }
      if (onBox) onBox(box);
    };
    cSerialLink::msPerSecond = kMsPerSecond;
  }
  void TearDown() override {
    EXPECT_EQ(kvMessage::answers.size(), 1u) << "a queued answer was not used";
    kvMessage::answers.clear();
    kvMessage::answered = nullptr;
    kvWaitCursor::reset();
    cSerialLink::msPerSecond = 1000;
    cReadersManager::scriptedPlates = nullptr;
    kvTest::TearDown();
  }

  // Queues the answer to the next box.
  static void answer(FXint value) { kvMessage::answers.insert(kvMessage::answers.end() - 1, value); }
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
