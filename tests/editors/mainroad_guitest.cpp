// The main road of a lab: a template made in its editor, Read with a plate
// reader (the Emax, simulated on a pseudo-terminal), the readings window with
// the cases on the wells the preview showed, and the cases stored.
#include <cstdlib>
#include <string>
#include <vector>

#include "cAssayManager.h"
#include "cColorTable.h"
#include "cDLGChooseAT.h"
#include "cMDIReadings.h"
#include "cMDITemplate.h"
#include "cSerialLink.h"
#include "cTemplateManager.h"
#include "editorTestSupport.h"
#include "kvSimReader.h"

namespace {

std::string field(int well) {
  char text[16];
  snprintf(text, sizeof text, "%6.3f", (well * 37 % 89) * 0.0211 + 0.05);
  return text;
}

// Any edit still open ends first.
void typeCell(cMDITemplate* e, int row, int column, const std::string& text) {
  e->caseTable->acceptInput(TRUE);
  ::typeCell(e->caseTable, row, column, text);
}

// The row-major well (0..95) of a location cell "(a) P1:E1".
int wellOf(const FXString& location) {
  const int colon = location.find(':');
  if (colon < 0) return -1;
  return (location[colon + 1] - 'A') * 12 + (atoi(location.text() + colon + 2) - 1);
}

class MainRoad : public EditorTest {
protected:
  void SetUp() override {
    EditorTest::SetUp();
    oApplicationManager->reg().deleteSection("readercomm");
  }
  void TearDown() override {
    oApplicationManager->reg().deleteSection("readercomm");
    EditorTest::TearDown();
  }
};

TEST_F(MainRoad, TemplateMadeInTheEditorIsReadAndStored) {
  cMDITemplate* e = dynamic_cast<cMDITemplate*>(
      win->getWindow(cTemplateManager::newTemplate(win->getMdiClient(), win->getMdiMenu())));
  ASSERT_NE(e, nullptr);
  // Two cases typed in, the first with a replicate.
  const char* cells[2][4] = {{"Flock A", "5", "House 1", "1"}, {"Flock B", "4", "House 2", "0"}};
  for (int r = 0; r < 2; r++) {
    kvCommand(e, cMDITemplate::ID_CASENEW);
    typeCell(e, r, KV_CELL_NAME, cells[r][0]);
    typeCell(e, r, KV_CELL_COUNT, cells[r][1]);
    typeCell(e, r, KV_CELL_POPULATION, cells[r][2]);
    typeCell(e, r, KV_CELL_REPLICATES, cells[r][3]);
  }
  typeIn(e->getIdField(), "Main road");
  const int firstWell[2] = {wellOf(e->caseTable->getItemText(0, KV_CELL_LOCATION)),
                            wellOf(e->caseTable->getItemText(1, KV_CELL_LOCATION))};
  EXPECT_EQ(firstWell[0], 48);  // E1
  EXPECT_EQ(firstWell[1], 73);  // G2: the first case takes E1 to F2
  ASSERT_TRUE(kvMessage::shown.empty());

  // Read: stored first, the assay chosen, the plate from the reader.
  kvSimReader sim;
  kvEmaxReads(sim, "SWV1", field);
  sim.start();
  oApplicationManager->reg().writeStringEntry("readercomm", "port", sim.port().c_str());
  oApplicationManager->reg().writeStringEntry("readercomm", "reader", "(Molecular Devices) Emax");
  kvMessage::answers = {MBOX_CLICKED_YES, MBOX_CLICKED_OK};  // store the template; the plate prompt
  ASSERT_TRUE(cAssayManager::addAssay("KIT", "kit", "405", "0", "100\t200\t300\t400", "1\nCorrected S/P\t0.5\t>=\t0",
                                      "", "", "", ""));
  kvAutoAnswer chooser(oApplicationManager);
  chooseAssay(chooser, "KIT");
  kvCommand(e, cMDITemplate::ID_READ);
  sim.finish();
  EXPECT_EQ(chooser.titles.size(), 1u);
  EXPECT_TRUE(e->isSaved());
  EXPECT_TRUE(cTemplateManager::templateExists("Main road"));

  cMDIReadings* reading = nullptr;
  for (FXWindow* w = win->getMdiClient()->getFirst(); w; w = w->getNext())
    if (cMDIReadings* r = dynamic_cast<cMDIReadings*>(w)) reading = r;
  ASSERT_NE(reading, nullptr);
  ASSERT_EQ(reading->getReadings().size(), 1u);
  const std::vector<sReadingCase>& cases = reading->getReadings()[0].cases;
  ASSERT_EQ(cases.size(), 2u);
  for (int r = 0; r < 2; r++) {
    SCOPED_TRACE(r);
    EXPECT_EQ(S(cases[r].id), cells[r][0]);
    ASSERT_FALSE(cases[r].sampleValues.empty());
    EXPECT_EQ(cases[r].sampleValues[0], std::strtod(field(firstWell[r]).c_str(), nullptr));
  }

  // Stored: the two cases and their two new populations; closing asks nothing.
  kvMessage::shown.clear();
  kvMessage::answers.clear();
  kvCommand(reading, cMDIReadings::ID_SAVE);
  EXPECT_EQ(db->cell("SELECT COUNT(*) FROM t_gncases WHERE template_oid='Main road';"), "2");
  EXPECT_EQ(db->rows("SELECT id FROM t_gnpopulations ORDER BY id;"),
            (std::vector<std::string>{"House 1", "House 2"}));
  EXPECT_TRUE(reading->canClose());
  EXPECT_TRUE(kvMessage::shown.empty());
}

}  // namespace
