#include <cstdlib>
#include <memory>

#include "dReadersMSKANEX.h"
#include "readersTestSupport.h"

namespace {

class MultiskanCustom : public ReadersTest {
protected:
  void SetUp() override {
    kvTestApp(true);
    ReadersTest::SetUp();
    kvRealBoxes();  // answered on the screen
  }
};

// The slot is asked in the toolkit's own integer box; what the user types
// goes to the reader.
TEST_F(MultiskanCustom, TheSlotIsTypedIntoTheToolkitsBox) {
  const std::string OK = "OK\r\n";
  std::string data;
  for (int row = 0; row < 8; row++) data += std::string(12 * 6, ' ') + "\r\n";
  kvSimReader sim;
  sim.expect("R\n").send(OK).expect("I\n").send(OK).expect("E0\n").send(OK);
  sim.expect("F5\n").send(OK).expect("P\n").send(data).expect("Q\n").send(OK);
  sim.start();

  kvAutoAnswer answers(oApplicationManager);
  std::string label;
  answers.push(FXDialogBox::ID_ACCEPT, [&](FXTopWindow* box) {
    label = kvWindowText(box);
    kvScreenshotTree(box, "readers-multiskan-slot.png");
    FXTextField* field = kvFindChild<FXTextField>(box);
    ASSERT_TRUE(field);
    EXPECT_EQ(field->getText(), FXString("1"));
    field->setText("5");
  });
  dReadersMSKANEXCUSTOM driver;
  driver.setFilterA("452");
  std::unique_ptr<double, decltype(&std::free)> plate(driver.acquire(sim.port().c_str(), 9600, 8, 0, 1, 0, 2),
                                                      &std::free);
  EXPECT_TRUE(plate);
  sim.finish();
  ASSERT_EQ(answers.titles.size(), 1u);
  EXPECT_EQ(FXString(answers.titles[0].c_str()), T("str_question"));
  EXPECT_EQ(FXString(label.c_str()), T("str_question_filterA") + " 452");
}

}  // namespace
