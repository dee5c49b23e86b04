#pragma once
// Readings windows in the real main window's document area, on a real
// database holding the built-in kits of its species and templates stored by
// hand.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "cAssayManager.h"
#include "cCaseManager.h"
#include "cColorTable.h"
#include "cDataLink.h"
#include "cLanguage.h"
#include "cMDIReadings.h"
#include "cPopulationManager.h"
#include "cSortList.h"
#include "cTemplateManager.h"
#include "cVChart.h"
#include "cWinMain.h"
#include "core.h"
#include "kvMessage.h"
#include "kvTest.h"
#include "kvTestDatabase.h"
#include "kvTestSupport.h"

// Negative controls at A1, B1, positive controls at C1, D1.
inline const char* const kFourControls = "3\n-1000\t-1\t2\t3\t-100";

// cases_defs of named case rows: id, count, population, bleed date, age, replicates, factor.
struct sCaseLine {
  std::string id;
  int count;
  std::string population;
  std::string bleedDate;
  std::string age;
  int replicates;
  int factor;
};
inline std::string caseLines(const std::vector<sCaseLine>& lines) {
  std::string s = std::to_string(lines.size()) + "\n";
  for (const sCaseLine& l : lines)
    s += l.id + "\t" + std::to_string(l.count) + "\t" + l.population + "\t" + l.bleedDate + "\t" + l.age + "\t" +
         std::to_string(l.replicates) + "\t" + std::to_string(l.factor) + "\t\n";
  return s;
}

inline std::string str(const FXString& s) { return s.text() ? std::string(s.text()) : std::string(); }
inline std::string lang(const char* key) { return str(kvText(key)); }

// A stored case row, written as a save writes it; braces fill it from the
// case id on ({id, reading, assay, template, population}).
struct sStoredCase {
  std::string id, readingId, assay, templ, population = "P1";
  int count = 10, replicates = 0, startPlate = 0, startCell = 4, plateCount = 1;
  int orientation = 1, alelisa = 1;
  std::string controls = kFourControls;
  std::string data{};  // empty: zeros
  std::string age = "3-2", bleedDate = "2026-11-20";
};

class ReadingsWindowTest : public kvWindowTest {
protected:
  void SetUp() override {
    kvWindowTest::SetUp();
    win = kvOpenMainWindow();
    {
      kvAutoAnswer signIn(oApplicationManager);
      signIn.push(FXDialogBox::ID_ACCEPT, [](FXTopWindow* d) { kvFindChild<FXComboBox>(d)->setText("Tess"); });
      win->inputTechnician();
    }
    db.reset(new kvTestDatabase("poultry", "readings"));
    ASSERT_TRUE(db->opened());
    db->link()->ensureKitUpgrade(true);
    cPopulationManager::addPopulation("P1", "", "2026-10-01", "Ross", "Cobb", "---", "---", "---", "", "", "", "");
  }
  void TearDown() override {
    kvWindowTest::TearDown();  // before the closing below takes its own answers
    // Unsaved windows go without a question.
    for (cMDIReadings* w : open()) {
      w->updateData();
      kvMessage::answers.push_back(MBOX_CLICKED_NO);
      w->handle(nullptr, FXSEL(SEL_COMMAND, cMDIReadings::ID_CLOSE), nullptr);
    }
    kvMessage::answers.clear();
    kvMessage::shown.clear();
    db.reset();
    oWinMain = nullptr;
    kvMessage::defaultOwner = nullptr;
    delete win;
    kvPump();
  }

  // The main window large and the window alone in its document area, for a picture.
  void showLarge(cMDIReadings* w) {
    win->maximize();
    EXPECT_TRUE(kvWaitFor([this] { return win->isMaximized() && win->getWidth() > 1000; }))
        << "the window manager did not maximise the main window";
    win->getToolPanel()->hide();
    win->getMdiClient()->setActiveChild(w);
    kvWaitFor([] { return false; }, 500);
    w->maximize();
    kvWaitFor([] { return false; }, 500);
  }

  // One page of a window's tab book shown, laid out and painted.
  void showPage(cMDIReadings* w, int page) {
    w->getTabBook()->setCurrent(page);
    w->layout();
    kvWaitFor([] { return false; }, 300);
  }
  // Pictures of its three pages: "<name>-page1.png" ...
  void grabPages(cMDIReadings* w, const std::string& name) {
    for (int page = 0; page < 3; page++) {
      showPage(w, page);
      EXPECT_TRUE(kvScreenGrab(w, name + "-page" + std::to_string(page + 1) + ".png"));
    }
  }

  // The readings windows open in the document area, in the order of creation.
  std::vector<cMDIReadings*> open() {
    std::vector<cMDIReadings*> out;
    for (FXWindow* w = win->getMdiClient()->getFirst(); w; w = w->getNext())
      if (cMDIReadings* r = dynamic_cast<cMDIReadings*>(w)) out.push_back(r);
    return out;
  }
  bool isOpen(cMDIReadings* w) {
    for (cMDIReadings* o : open())
      if (o == w) return true;
    return false;
  }

  void addTemplate(const std::string& id, int orientation, int alelisa, const std::string& controls,
                   const std::vector<sCaseLine>& lines) {
    ASSERT_TRUE(cTemplateManager::addTemplate(id.c_str(), "2026-12-01", orientation, alelisa, controls.c_str(),
                                              caseLines(lines).c_str()));
  }

  void storeCase(const sStoredCase& c) {
    std::string data = c.data;
    if (data.empty()) {
      const int w = c.alelisa == 2 ? 2 : 1;
      for (int i = 0; i < c.plateCount * 4 * w; i++) data += "0.5 ";
      data += "\n";
      for (int i = 0; i < c.count * (c.replicates + 1) * w; i++) data += "0.25 ";
    }
    ASSERT_TRUE(cCaseManager::addCase(c.id.c_str(), c.readingId.c_str(), "2026-12-01", "Tess", "---", "---",
                                      c.assay.c_str(), "L1", "2027-06-30", "---", c.bleedDate.c_str(), c.replicates,
                                      1, c.population.c_str(), c.age.c_str(), c.count, c.templ.c_str(), c.orientation,
                                      c.alelisa, c.startPlate, c.startCell, c.plateCount, c.controls.c_str(),
                                      data.c_str(), ""));
  }

  cMDIReadings* makeWindow() {
    cMDIReadings* w = new cMDIReadings(win->getMdiClient(), kvText("str_reading"), nullptr, win->getMdiMenu(), 0, 0, 0,
                                       657, 560);
    w->create();
    return w;
  }

  // Plates of 96 ODs as the reading start hands them over (malloc'd).
  static double** platesOf(const std::vector<std::vector<double>>& ods) {
    double** plates = static_cast<double**>(std::malloc(ods.size() * sizeof(double*)));
    for (size_t i = 0; i < ods.size(); i++) {
      plates[i] = static_cast<double*>(std::calloc(96, sizeof(double)));
      for (size_t k = 0; k < ods[i].size() && k < 96; k++) plates[i][k] = ods[i][k];
    }
    return plates;
  }

  // A new reading of an assay and a stored template, over the given plates
  // (zeros when none are given).
  cMDIReadings* openNew(const std::string& assay, const std::string& templ,
                        std::vector<std::vector<double>> ods = {}) {
    const int n = cTemplateManager::getPlateCount(templ.c_str());
    ods.resize(n);
    cMDIReadings* w = makeWindow();
    EXPECT_TRUE(w->newReading(cAssayManager::getAssay(assay.c_str()), cTemplateManager::getTemplate(templ.c_str()), n,
                              platesOf(ods), "L1", "2027-06-30"));
    kvPump();
    return w;
  }

  // Stored cases (assay id, case id) opened as one window.
  cMDIReadings* openStored(const std::vector<std::pair<std::string, std::string>>& cases) {
    cSortList* list = new cSortList(win);
    list->create();
    for (const auto& c : cases) {
      list->appendItem((c.first + "\t" + c.second + "\t2026-12-01").c_str());
      list->selectItem(list->getNumItems() - 1);
    }
    cMDIReadings* w = makeWindow();
    const bool loaded = w->loadReadings(*list);
    delete list;
    EXPECT_TRUE(loaded);
    kvPump();
    return w;
  }

  cWinMain* win = nullptr;
  std::unique_ptr<kvTestDatabase> db;
};
