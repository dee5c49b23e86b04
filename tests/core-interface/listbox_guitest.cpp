#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "cListBox.h"
#include "kvTest.h"
#include "kvTestSupport.h"

namespace {

class ListBoxTest : public kvWidgetTest {
protected:
  cListBox* box = nullptr;

  void build() {
    box = new cListBox(newWindow("list box", 300, 200), nullptr, 0,
                       FRAME_SUNKEN | FRAME_THICK | LISTBOX_NORMAL | LAYOUT_FILL_X);
    showWindow();
  }
  // The text the box shows of its chosen item.
  std::string shown() { return static_cast<FXLabel*>(box->getFirst())->getText().text(); }
  // The drop-down list of the box.
  FXList* dropDown() {
    return dynamic_cast<FXList*>(static_cast<FXMenuButton*>(box->getFirst()->getNext())->getMenu()->getFirst());
  }
};

// However the chosen item comes to be shown, it shows as it is named, and
// no letter of it becomes a key of the window.
TEST_F(ListBoxTest, ShowsTheChosenItemAsItIs) {
  build();
  const auto keys = kvHotKeys(win);
  const struct {
    const char* how;
    std::function<void()> change;
    const char* chosen;
  } steps[] = {
      {"the first item added", [&] { box->appendItem("Smith & Sons"); }, "Smith & Sons"},
      {"chosen by the program", [&] { box->appendItem("R&D"), box->setCurrentItem(1); }, "R&D"},
      {"renamed", [&] { box->setItemText(1, "Salt && Pepper"); }, "Salt && Pepper"},
      {"sorted", [&] { box->sortItems(); }, "Salt && Pepper"},
      {"clicked in the list",
       [&] {
         FXList* list = dropDown();
         ASSERT_NE(list, nullptr);
         const FXint smith = list->findItem("Smith & Sons");
         list->setCurrentItem(smith);
         list->getTarget()->handle(list, FXSEL(SEL_COMMAND, list->getSelector()), (void*)(FXival)smith);
       },
       "Smith & Sons"},
      {"emptied", [&] { box->clearItems(); }, " "},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.how);
    s.change();
    kvPump();
    ASSERT_EQ(box->getCurrentItem() >= 0 ? box->getItemText(box->getCurrentItem()).text() : " ", std::string(s.chosen));
    EXPECT_EQ(shown(), s.chosen);
    EXPECT_EQ(kvHotKeys(win), keys);
  }
  box->appendItem("Smith & Sons");
  kvPump();
  EXPECT_TRUE(kvScreenGrab(win, "listbox-ampersand.png"));
}

}  // namespace
