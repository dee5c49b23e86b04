// Open readings windows follow templates, assays and cases changed and stored
// elsewhere.
#include "CaseChange.h"
#include "kvConnectReadings.h"
#include "kvHooks.h"
#include "kvSchema.h"
#include "readingsWindowSupport.h"

namespace {

// Calculation text for both assays: a count line, then one tab-separated calculation that the
// tests read back as formula "Corrected S/P", cut-off 0.3, direction ">=" and suspect 0.2.
const char* const kCalcX = "1\nCorrected S/P\t0.3\t>=\t0.2";

// Fixture with assays X and Y and templates T1 and T3, whose only case line uses assay X and
// population P1; each test stores cases and opens readings windows on them.
class Refresh : public ReadingsWindowTest {
protected:
  void SetUp() override {
    ReadingsWindowTest::SetUp();
    kvConnectReadings();
    // X and Y differ only in id and title ("Assay X", "Assay Y"), so any difference after a change
    // comes from which assay it reached.
    for (const char* id : {"X", "Y"})
      ASSERT_TRUE(cAssayManager::addAssay(id, std::string("Assay ").append(id).c_str(), "410", "0",
                                          "100\t200\t300\t400", kCalcX, "0\t0\t0\tRaw S/P", "0.5\t1.0", "",
                                          "Na\t<\t0.4"));
    for (const char* id : {"T1", "T3"})
      addTemplate(id, 1, 1, kFourControls, {{"X", 10, "P1", "2026-11-20", "5-2", 0, 1}});
  }
  void TearDown() override {
    // Nulled so that a template or assay change in a later test reaches no callback from this
    // test's windows.
    kvHooks.templateChanged = nullptr;
    kvHooks.assayChanged = nullptr;
    ReadingsWindowTest::TearDown();
  }
  void store(const std::string& id, const std::string& reading, const std::string& assay, const std::string& templ,
             const std::string& population = "P1", int startPlate = 0) {
    sStoredCase s{id, reading, assay, templ, population};
    s.startPlate = startPlate;
    storeCase(s);
  }
  // Keeps every definition from SetUp except the id, the calculations and the title, which follows
  // the new id (X2 gives "Assay X2").
  bool changeAssay(const char* oldId, const char* newId, const char* calculations) {
    return cAssayManager::setAssay(oldId, newId, std::string("Assay ").append(newId).c_str(), "410", "0",
                                   "100\t200\t300\t400", calculations, "0\t0\t0\tRaw S/P", "0.5\t1.0", "",
                                   "Na\t<\t0.4");
  }
  std::string cell(cMDIReadings* w, int list, int row, int col) {
    return str((list == 1 ? w->getCaseList1() : w->getCaseList2())->getItemText(row, col));
  }
  std::string chartTitle(cMDIReadings* w, int row) { return str(w->getCharts()[row].getTitle()); }
  // A snapshot of a window's saved and new-reading flags, so a test can check that a refresh
  // leaves both as they were.
  struct sFlags {
    bool saved, isNew;
  };
  sFlags flags(cMDIReadings* w) { return {w->isSaved(), w->isNewReading()}; }
};

// K1 uses T1 and K3 uses T3, so renaming T1 to T2 must change K1's template id in both windows and
// leave K3 on T3.
TEST_F(Refresh, ARenamedTemplateReachesOnlyItsCases) {
  store("K1", "R1", "X", "T1");
  store("K3", "R3", "Y", "T3");
  cMDIReadings* w = openStored({{"X", "K1"}, {"Y", "K3"}});
  cMDIReadings* other = openStored({{"X", "K1"}});
  // Marks `other` unsaved before the rename; afterwards `w` is still saved and `other` still
  // unsaved, so the refresh keeps each window's flag.
  other->updateData();
  ASSERT_TRUE(cTemplateManager::setTemplate("T1", "T2", "2026-12-02", 1, 1, kFourControls,
                                            caseLines({{"X", 10, "P1", "", "5-2", 0, 1}}).c_str()));
  EXPECT_EQ(str(w->getReadings()[0].cases[0].templateId), "T2");
  EXPECT_EQ(str(w->getReadings()[1].cases[0].templateId), "T3");
  EXPECT_EQ(str(other->getReadings()[0].cases[0].templateId), "T2");
  EXPECT_NE(str(w->getInfoLabel(1)->getText()).find("\"T2\""), std::string::npos);  // redrawn
  EXPECT_TRUE(w->isSaved());
  EXPECT_FALSE(other->isSaved());
}

TEST_F(Refresh, AChangedAssayReachesOnlyItsReadings) {
  store("K1", "R1", "X", "T1");
  store("K3", "R3", "Y", "T1");
  cMDIReadings* w = openStored({{"X", "K1"}, {"Y", "K3"}});
  // These references are held across every change below, so each check relies on the refresh
  // updating the window's readings in place.
  const sReading& x = w->getReadings()[0];
  const sReading& y = w->getReadings()[1];
  ASSERT_EQ(str(x.assayId), "X");

  // Same id, a suspect written "0": the cut-off stands for it.
  ASSERT_TRUE(changeAssay("X", "X", "1\nRaw S/P\t0.7\t>=\t0"));
  EXPECT_EQ(str(x.formulaA), "Raw S/P");
  EXPECT_EQ(str(x.cutoffA), "0.7");
  EXPECT_EQ(str(x.suspectA), "0.7");
  EXPECT_EQ(str(y.formulaA), "Corrected S/P");
  EXPECT_EQ(str(y.suspectA), "0.2");
  EXPECT_EQ(str(w->getPlateTable2()->getColumnText(1)), "Raw S/P");  // the selected case's reading, redrawn
  EXPECT_TRUE(w->isSaved());

  // A calculation B for X: its reading takes it, Y keeps none.
  ASSERT_TRUE(changeAssay("X", "X", "2\nRaw S/P\t0.7\t>=\t0\nCorrected S/P\t0.4\t<=\t0.6"));
  EXPECT_TRUE(x.calcB);
  EXPECT_EQ(str(x.formulaB), "Corrected S/P");
  EXPECT_EQ(str(x.directionB), "<=");
  EXPECT_EQ(str(x.suspectB), "0.6");
  EXPECT_FALSE(y.calcB);
  EXPECT_EQ(str(y.formulaB), "");

  // A new id: the lists, the chart titles and later saves follow.
  ASSERT_TRUE(changeAssay("X", "X2", kCalcX));
  EXPECT_EQ(str(x.assayId), "X2");
  EXPECT_EQ(str(x.assayTitle), "Assay X2");
  EXPECT_EQ(cell(w, 1, 0, 4), "X2");
  EXPECT_EQ(cell(w, 2, 0, 4), "X2");
  EXPECT_EQ(cell(w, 1, 1, 4), "Y");
  EXPECT_EQ(chartTitle(w, 0), lang("str_rdgmdi_plate") + " 1 - K1 - X2");
  EXPECT_EQ(chartTitle(w, 1), lang("str_rdgmdi_plate") + " 2 - K3 - P1 - Y");  // untouched
  EXPECT_EQ(str(x.assayRow->getCellString(0, KV_ASSAY_ID)), "X2");
  EXPECT_TRUE(w->isSaved());
  // A sample edit followed by updateData and saveData shows that the new id reaches the stored
  // row's assay_oid as well as the window.
  w->getReadings()[0].cases[0].sampleValues[0] = 0.875;
  w->updateData();
  EXPECT_TRUE(w->saveData());
  EXPECT_EQ(db->cell("SELECT assay_oid FROM t_gncases WHERE id='K1';"), "X2");
  EXPECT_NE(db->cell("SELECT data_defs FROM t_gncases WHERE id='K1';").find("0.875"), std::string::npos);
  EXPECT_TRUE(kvMessage::shown.empty());
}

// Calls the handler directly with a change carrying slots 0, 1 and 5 (old id, new id, title) and
// no stored row. The reading takes the id and title from the slots, keeps cut-off 0.3, and its
// assayRow still holds X.
TEST_F(Refresh, WithoutTheStoredRowAReadingKeepsItsDefinitions) {
  store("K1", "R1", "X", "T1");
  cMDIReadings* w = openStored({{"X", "K1"}});
  CaseChange change;
  change.setText(0, "X");
  change.setText(1, "X9");
  change.setText(5, "Nine");
  w->onRefreshAsy(nullptr, 0, &change);
  const sReading& x = w->getReadings()[0];
  EXPECT_EQ(str(x.assayId), "X9");
  EXPECT_EQ(str(x.assayTitle), "Nine");
  EXPECT_EQ(str(x.cutoffA), "0.3");
  EXPECT_EQ(str(x.assayRow->getCellString(0, KV_ASSAY_ID)), "X");
}

// A case edit as the case and population editor sends it: K1 of X renamed
// K2, its population P renamed P2.
class CaseRefresh : public Refresh {
protected:
  // Population P carries breeds Ross and Cobb. Case K1 is stored under both X (population P) and Y
  // (population P1). D shares X's reading R1 from plate 1, and K3 starts Y's reading R2 on plate
  // 2.
  void SetUp() override {
    Refresh::SetUp();
    cPopulationManager::addPopulation("P", "", "2026-01-01", "Ross", "Cobb", "---", "---", "---", "", "", "", "");
    store("K1", "R1", "X", "T1", "P");
    store("D", "R1", "X", "T1", "P", 1);
    store("K1", "R2", "Y", "T1", "P1");
    store("K3", "R2", "Y", "T1", "P", 2);
  }
  void fill(CaseChange& change, bool withRow = true) {
    // Writes the edited row first, as the editor would have stored it. Slots hold the old and new
    // case id, old and new population, age, assay, bleed date and both breeds. With withRow the
    // stored K2/X row is attached, and fields outside the slots come from it: veterinarian,
    // reason, sample type and comments.
    db->exec("UPDATE t_gncases SET id='K2', population_oid='P2', reason='Export', veterinarian_oid='Dr V', "
             "spType='Serum', comments='late' WHERE id='K1' AND assay_oid='X';");
    const char* slots[9] = {"K1", "K2", "P", "P2", "7-3", "X", "2026-12-24", "Hubbard", "Lohmann"};
    for (int i = 0; i < 9; i++) change.setText(i, slots[i]);
    if (withRow) change.row = cCaseManager::getCase("K2", "X");
  }
};

TEST_F(CaseRefresh, TheEditedCaseAndItsPopulationChangeEverywhere) {
  cMDIReadings* w = openStored({{"X", "K1"}, {"X", "D"}, {"Y", "K1"}, {"Y", "K3"}});
  cMDIReadings* fresh = openNew("X", "T1");
  ASSERT_EQ(w->getCaseList1()->getNumRows(), 4);
  // Selects the last row; the test later checks that the selection is still row 3 after the
  // refresh.
  w->selectCase(3, -1);
  const sFlags before = flags(w), freshBefore = flags(fresh);
  CaseChange change;
  fill(change);
  cMDIReadings::refreshAll(&cMDIReadings::onRefresh, change);

  const sReadingCase& k = w->getReadings()[0].cases[0];
  EXPECT_EQ(str(k.id), "K2");
  EXPECT_EQ(str(k.population), "P2");
  EXPECT_EQ(str(k.age), "7-3");
  EXPECT_EQ(str(k.bleedDate), "2026-12-24");
  EXPECT_EQ(str(k.breed1), "Hubbard");
  EXPECT_EQ(str(k.breed2), "Lohmann");
  EXPECT_EQ(str(k.veterinarian), "Dr V");
  EXPECT_EQ(str(k.reason), "Export");
  EXPECT_EQ(str(k.spType), "Serum");
  EXPECT_EQ(str(k.comments), "late");
  // Columns 1, 3 and 5 hold id, population and age. The population rename reaches every case of P
  // in either assay, but only X's K1 takes the new id and age; Y's K1 in P1 is untouched.
  const std::vector<std::vector<std::string>> rows = {{"K2", "P2", "7-3"}, {"D", "P2", "3-2"}, {"K1", "P1", "3-2"},
                                                      {"K3", "P2", "3-2"}};
  for (int r = 0; r < 4; r++)
    for (int list : {1, 2}) {
      EXPECT_EQ(cell(w, list, r, 1), rows[r][0]) << r;
      EXPECT_EQ(cell(w, list, r, 3), rows[r][1]) << r;
      EXPECT_EQ(cell(w, list, r, 5), rows[r][2]) << r;
    }
  const sReadingCase& d = w->getReadings()[0].cases[1];
  EXPECT_EQ(str(d.breed1), "Ross");  // D keeps its breeds
  EXPECT_EQ(str(w->getReadings()[1].cases[0].id), "K1");
  EXPECT_EQ(chartTitle(w, 0), lang("str_rdgmdi_plate") + " 1 - K2 - X");
  EXPECT_EQ(w->getSelectedRow(), 3);
  EXPECT_EQ(flags(w).saved, before.saved);
  EXPECT_EQ(flags(w).isNew, before.isNew);
  // The new reading's cases are not the stored ones.
  EXPECT_EQ(str(fresh->getReadings()[0].cases[0].id), "X");
  EXPECT_EQ(str(fresh->getReadings()[0].cases[0].population), "P1");
  EXPECT_EQ(flags(fresh).saved, freshBefore.saved);
  EXPECT_EQ(flags(fresh).isNew, freshBefore.isNew);
}

TEST_F(CaseRefresh, WithoutTheCaseRowItsOtherFieldsStay) {
  cMDIReadings* w = openStored({{"X", "K1"}});
  const FXString reason = w->getReadings()[0].cases[0].reason;
  CaseChange change;
  fill(change, false);
  // Without a stored row only the slot values apply, so the reason stays as loaded even though the
  // database row now says Export.
  w->onRefresh(nullptr, 0, &change);
  const sReadingCase& k = w->getReadings()[0].cases[0];
  EXPECT_EQ(str(k.id), "K2");
  EXPECT_EQ(k.reason, reason);
}

TEST_F(CaseRefresh, TheChartTitleNamesTheWindowPlateTheCaseStartsOn) {
  // K3 starts on stored plate 2, the third plate of the window.
  cMDIReadings* w = openStored({{"X", "K1"}, {"X", "D"}, {"Y", "K3"}});
  ASSERT_EQ(str(w->getCaseList1()->getItemText(2, 0)).substr(0, 7), "(c) P3:");
  w->selectCase(0, -1);
  CaseChange change;
  // Population "x" matches no case, so only K3's id and the chart title of its plate change.
  const char* slots[9] = {"K3", "K4", "x", "x", "1-1", "Y", "2026-12-01", "", ""};
  for (int i = 0; i < 9; i++) change.setText(i, slots[i]);
  w->onRefresh(nullptr, 0, &change);
  EXPECT_EQ(chartTitle(w, 2), lang("str_rdgmdi_plate") + " 3 - K4 - Y");
}

TEST_F(Refresh, AWindowOpenedAfterAnotherClosedStillHearsOfChanges) {
  store("K1", "R1", "X", "T1");
  cMDIReadings* first = openStored({{"X", "K1"}});
  cMDIReadings* second = openStored({{"X", "K1"}});
  // Closing the first window must not stop the refresh from reaching the second window or the
  // third one opened afterwards.
  first->handle(nullptr, FXSEL(SEL_COMMAND, cMDIReadings::ID_CLOSE), nullptr);
  cMDIReadings* third = openStored({{"X", "K1"}});
  ASSERT_TRUE(changeAssay("X", "X5", kCalcX));
  EXPECT_EQ(str(second->getReadings()[0].assayId), "X5");
  EXPECT_EQ(str(third->getReadings()[0].assayId), "X5");
}

}  // namespace
