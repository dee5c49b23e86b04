// The case and population editor, driven for real in its modal loop, and the
// readings window's case edit command.
#include "cBreedManager.h"
#include "cDLGCasePopEdit.h"
#include "cGrowerManager.h"
#include "cOwnerManager.h"
#include "cVeterinarianManager.h"
#include "kvCalendar.h"
#include "kvHooks.h"
#include "readingsWindowSupport.h"

namespace {

// Tests that drive the case and population editor through its real modal loop, then the readings
// window's command that opens it. The fixture stores two assays, a template, a population with two
// breeds, a veterinarian and four cases. `run` then opens the dialog and queues one action per
// timer round through kvAutoAnswer, each followed by the command it names. Message boxes take
// their answers from kvMessage::answers in order, and record what they showed in kvMessage::shown.
// The tests then read the dialog's fields, those boxes, the database rows and the hook calls
// collected in `told`.
const char* const kCalc = "1\nCorrected S/P\t0.3\t>=\t0.2";

// Fixture with a readings window, plus helpers that open the editor on a stored case and read back
// what it and the windows show.
class CasePopEdit : public ReadingsWindowTest {
protected:
  // After SetUp, K1 and D are cases of assay X in population P, and D starts at plate 1. K2 is
  // another case of X, in P1, so typing K2 as an id collides inside X. KY exists only under assay
  // Y, so typing KY while editing an X case is allowed.
  void SetUp() override {
    ReadingsWindowTest::SetUp();
    // Both assays get the same arguments, kCalc included, so they differ only by id and name.
    for (const char* id : {"X", "Y"})
      ASSERT_TRUE(cAssayManager::addAssay(id, std::string("Assay ").append(id).c_str(), "410", "0",
                                          "100\t200\t300\t400", kCalc, "0\t0\t0\tRaw S/P", "0.5\t1.0", "",
                                          "Na\t<\t0.4"));
    // The bleed date in this template row is the one the cases load with, and an emptied bleed
    // field goes back to it, as the tests below expect.
    addTemplate("T1", 1, 1, kFourControls, {{"X", 10, "P1", "2026-11-20", "5-2", 0, 1}});
    // Population P carries breeds Ross and Cobb, unit U1, location L1 and sublocation S1; later
    // tests check that OK keeps breed1 and the unit.
    ASSERT_TRUE(cPopulationManager::addPopulation("P", "", "2026-01-01", "Ross", "Cobb", "---", "---", "---", "U1",
                                                  "L1", "S1", "flock"));
    ASSERT_TRUE(cBreedManager::addBreed("Ross", "", ""));
    ASSERT_TRUE(cBreedManager::addBreed("Cobb", "", ""));
    // Dr A is the only veterinarian added, so the veterinarian list holds "---" and Dr A, and
    // index 1 picks Dr A.
    ASSERT_TRUE(cVeterinarianManager::addVeterinarian("Dr A", "", "", "", "", "", "", "", "", ""));
    store("K1", "X", "P");
    store("D", "X", "P", 1);
    store("K2", "X", "P1");
    store("KY", "Y", "P1");
    // Cleared after the stores above, so `told` records only the hook calls made while a test
    // runs.
    told.clear();
    // Each hook appends its own name, so tests can compare both which hooks ran and in what order,
    // e.g. {"refresh", "research"} after a successful OK.
    kvHooks.refreshCaseBrowser = [this] { told.push_back("refresh"); };
    kvHooks.researchCaseBrowser = [this] { told.push_back("research"); };
  }
  void TearDown() override {
    // Hooks are reset before the base teardown, so nothing can call lambdas that capture this
    // fixture once it is gone.
    kvHooks.refreshCaseBrowser = nullptr;
    kvHooks.researchCaseBrowser = nullptr;
    ReadingsWindowTest::TearDown();
  }
  // Stores a case under template T1 with a reading id of "R-" plus the assay, e.g. "R-X".
  // startPlate defaults to 0; D is stored with 1.
  void store(const std::string& id, const std::string& assay, const std::string& population, int startPlate = 0) {
    sStoredCase s;
    s.id = id;
    s.readingId = "R-" + assay;
    s.assay = assay;
    s.templ = "T1";
    s.population = population;
    s.startPlate = startPlate;
    storeCase(s);
  }

  // Runs the editor of a case; `steps` act on the open dialog, one per timer
  // round, each followed by the command it names (cancel, OK ...).
  struct sStep {
    // Command sent to the dialog after `act` has run: ID_APPLY tries OK, ID_CANCEL closes it, and
    // ID_UPDATE acts like Enter and keeps it open.
    FXSelector id;
    // May be empty; then only the command is sent.
    std::function<void(cDLGCasePopEdit*)> act;
  };
  // The dialog lives on this stack frame, so every step must end in its closing within this call.
  // Returns execute's result: 1 when OK was accepted, 0 on cancel or when the dialog never
  // appeared.
  FXuint run(const std::string& caseId, const std::string& assay, const std::vector<sStep>& steps) {
    cDLGCasePopEdit dialog(win, caseId.c_str(), assay.c_str());
    kvAutoAnswer answer(oApplicationManager);
    for (const sStep& s : steps) {
      // Copied by value, so the queued callback holds its own std::function.
      auto act = s.act;
      answer.push(s.id, [act](FXTopWindow* top) {
        if (act) act(dynamic_cast<cDLGCasePopEdit*>(top));
      });
    }
    // Blocks in the modal loop until a queued command closes the dialog.
    const FXuint result = dialog.execute(PLACEMENT_OWNER);
    // Counts the dialog appearances the auto answer met. When the case or its population cannot be
    // loaded this stays 0, because execute returns without showing anything.
    shownDialogs = answer.titles.size();
    return result;
  }
  // Sends ID_UPDATE from the field itself, as Enter in that field does, so the editor runs the
  // check that belongs to that field.
  static void enter(cDLGCasePopEdit* d, FXTextField* field, const char* text) {
    field->setText(text);
    d->handle(field, FXSEL(SEL_COMMAND, cDLGCasePopEdit::ID_UPDATE), nullptr);
  }
  // Item text of the current item, the value the list holds. The `shown` lambdas further down read
  // the label a list box paints instead.
  static std::string listed(FXListBox* list) { return str(list->getItemText(list->getCurrentItem())); }
  // Predecessor ids in list order.
  std::vector<std::string> preds(cDLGCasePopEdit* d) {
    std::vector<std::string> out;
    for (FXint i = 0; i < d->getPredList()->getNumItems(); i++) out.push_back(str(d->getPredList()->getItemText(i)));
    return out;
  }
  // Texts of every box shown since kvMessage::shown was last cleared.
  std::vector<std::string> boxes() {
    std::vector<std::string> out;
    for (const kvMessage::Shown& s : kvMessage::shown) out.push_back(str(s.text));
    return out;
  }

  // A case of a window by its id (null when none has it), and its row.
  static const sReadingCase* caseNamed(cMDIReadings* w, const char* id) {
    // Searches the cases of every reading the window holds.
    for (const sReading& r : w->getReadings())
      for (const sReadingCase& c : r.cases)
        if (str(c.id) == id) return &c;
    return nullptr;
  }
  // Column 1 of the first case list holds the case id, as the edit-command test reads it; -1 when
  // no row matches.
  static int rowOf(cMDIReadings* w, const char* id) {
    for (FXint r = 0; r < w->getCaseList1()->getNumRows(); r++)
      if (str(w->getCaseList1()->getItemText(r, 1)) == id) return r;
    return -1;
  }

  // Names of the hooks called, in order.
  std::vector<std::string> told;
  // Set by each `run`.
  size_t shownDialogs = 0;
};

// A case whose population cannot be found, and a case id that is not stored, both make execute
// return 0 without showing the dialog.
TEST_F(CasePopEdit, LoadsTheCaseAndItsPopulationOrShowsNothing) {
  // No population row behind "---": nothing is shown.
  store("K0", "X", "---");
  EXPECT_EQ(run("K0", "X", {{FXDialogBox::ID_CANCEL, nullptr}}), 0u);
  EXPECT_EQ(shownDialogs, 0u);
  EXPECT_EQ(run("gone", "X", {{FXDialogBox::ID_CANCEL, nullptr}}), 0u);
  EXPECT_EQ(shownDialogs, 0u);

  // The veterinarian stored here has no row of its own, so the list falls back to "---". OK then
  // stores "---", not the unlisted name, while the reason and sample type are kept.
  db->exec("UPDATE t_gncases SET veterinarian_oid='Dr Gone', reason='Export', spType='Crop', comments='c1' "
           "WHERE id='K1';");
  std::string title;
  EXPECT_EQ(run("K1", "X",
                {{cDLGCasePopEdit::ID_APPLY,
                  [&](cDLGCasePopEdit* d) {
                    title = str(d->getTitle());
                    EXPECT_EQ(str(d->getCaseField()->getText()), "K1");
                    EXPECT_EQ(listed(d->getVetList()), "---");  // no longer listed
                    // "---" and Dr A.
                    EXPECT_EQ(d->getVetList()->getNumItems(), 2);
                    EXPECT_EQ(str(d->getReasonCombo()->getText()), "Export");
                    EXPECT_EQ(str(d->getSpTypeCombo()->getText()), "Crop");
                    EXPECT_EQ(d->getReasonCombo()->getNumItems(), 6);
                    EXPECT_EQ(str(d->getAgeField()->getText()), "3-2");
                    EXPECT_EQ(str(d->getBleedField()->getText()), "2026-11-20");
                    EXPECT_EQ(str(d->getPopField()->getText()), "P");
                    EXPECT_EQ(str(d->getBirthField()->getText()), "2026-01-01");
                    EXPECT_EQ(listed(d->getBreedList(0)), "Ross");
                    EXPECT_EQ(listed(d->getBreedList(1)), "Cobb");
                  }}}),
            1u);
  // The title is the fixed text followed by "<case> - <assay>".
  EXPECT_EQ(title, lang("str_dlg_casepop_title") + " K1 - X");
  EXPECT_EQ(db->cell("SELECT veterinarian_oid||'|'||reason||'|'||spType FROM t_gncases WHERE id='K1';"),
            "---|Export|Crop");
  // A successful OK refreshes the case browser and then searches it again.
  EXPECT_EQ(told, (std::vector<std::string>{"refresh", "research"}));
}

// Each row types a value into one field, sends Enter, and checks what the field shows and which
// box appeared, if any.
TEST_F(CasePopEdit, EnterRunsTheFiveChecks) {
  const struct {
    int field;  // 0 case id, 1 population id, 2 age, 3 bleed date, 4 birth date
    const char* typed;
    const char* shows;
    const char* box;  // warning key, or none; "date" refuses the typed date
  } cases[] = {
      {2, "2-9", "3-2", nullptr},
      {2, "12", "1-5", nullptr},
      {2, "3-", "0-3", nullptr},
      {2, "1-10", "2-3", nullptr},
      {2, "5000-0", "999-0", nullptr},
      {2, "0--3", "0-0", nullptr},
      {3, "2008-3-5", "2008-03-05", nullptr},
      {3, "98-1-2", "1998-01-02", nullptr},
      {3, "", "2026-11-20", nullptr},
      {3, "2024-2-29", "2024-02-29", nullptr},
      // Dates the calendar does not have stay as typed, with a box.
      {3, "abc", "abc", "date"},
      {3, "31.02.2025", "31.02.2025", "date"},
      {3, "29.02.2023", "29.02.2023", "date"},
      {3, "2025-13-01", "2025-13-01", "date"},
      {3, "2025-02-31", "2025-02-31", "date"},
      {3, "2023-02-29", "2023-02-29", "date"},
      {4, "2008-2-3", "2008-02-03", nullptr},
      {4, "98-1-2", "1998-01-02", nullptr},
      {4, "", "2026-01-01", nullptr},
      {4, "abc", "abc", "date"},
      {4, "31.02.2025", "31.02.2025", "date"},
      {4, "2025-02-31", "2025-02-31", "date"},
      {0, "K2", "K1", "str_cseman_dupl"},  // another case of the same assay
      {0, "KY", "KY", nullptr},            // a case of another assay only
      {1, "---", "P", "str_dlg_pop_dupl"},
      {1, "P1", "P", "str_dlg_pop_dupl"},
      {1, "P7", "P7", nullptr},
  };
  run("K1", "X", {{FXDialogBox::ID_CANCEL, [&](cDLGCasePopEdit* d) {
                     FXTextField* fields[5] = {d->getCaseField(), d->getPopField(), d->getAgeField(),
                                               d->getBleedField(), d->getBirthField()};
                     for (const auto& c : cases) {
                       SCOPED_TRACE(c.typed);
                       kvMessage::shown.clear();
                       // One answer for each row, so a row that shows a box gets it dismissed with
                       // OK.
                       kvMessage::answers.assign({MBOX_CLICKED_OK});
                       enter(d, fields[c.field], c.typed);
                       EXPECT_EQ(str(fields[c.field]->getText()), c.shows);
                       // For date rows the box text is built from the field's label and the typed
                       // text, so it is compared whole rather than by key.
                       const bool date = c.box && std::string(c.box) == "date";
                       if (date) {
                         ASSERT_EQ(kvMessage::shown.size(), 1u);
                         // Field 3 is the bleed date; otherwise the row is field 4, the birth
                         // date.
                         const char* label = c.field == 3 ? "str_dlg_case_bldate" : "str_dlg_pop_brdate";
                         EXPECT_EQ(kvMessage::shown[0].text, kvDateRefusal(lang(label).c_str(), c.typed));
                       } else if (c.box) {
                         ASSERT_EQ(kvMessage::shown.size(), 1u);
                         EXPECT_EQ(str(kvMessage::shown[0].text), lang(c.box));
                       } else {
                         EXPECT_TRUE(kvMessage::shown.empty());
                       }
                       // A refused date would be refused again at the next Enter.
                       fields[3]->setText("2026-11-20");
                       fields[4]->setText("2026-01-01");
                     }
                     // Nothing left over for boxes that later tests show.
                     kvMessage::answers.clear();
                   }}});
  // Cancel stores nothing.
  EXPECT_EQ(db->cell("SELECT id FROM t_gnpopulations WHERE id='P7';"), "");
  EXPECT_EQ(db->cell("SELECT bleedDate FROM t_gncases WHERE id='K1';"), "2026-11-20");
  EXPECT_TRUE(told.empty());
}

// OK stores no date that is none: the dialog stays with what was typed. A
// date stored before that is none is left as it is.
TEST_F(CasePopEdit, OkStoresNoDateThatIsNone) {
  // Cleared first, so the two refusal boxes expected below are the only entries.
  kvMessage::shown.clear();
  const FXuint result =
      run("K1", "X",
          {{cDLGCasePopEdit::ID_APPLY,
            [&](cDLGCasePopEdit* d) {
              kvMessage::answers.assign({MBOX_CLICKED_OK});
              // Set without Enter, so only the OK check sees it.
              d->getBleedField()->setText("2025-02-31");
            }},
           {cDLGCasePopEdit::ID_APPLY,
            [&](cDLGCasePopEdit* d) {
              EXPECT_EQ(str(d->getBleedField()->getText()), "2025-02-31");
              // Corrected here, so at the next OK it is the birth date's refusal that stops the
              // dialog.
              d->getBleedField()->setText("2025-2-28");
              kvMessage::answers.assign({MBOX_CLICKED_OK});
              d->getBirthField()->setText("29.02.2023");
            }},
           {FXDialogBox::ID_CANCEL, [&](cDLGCasePopEdit* d) {
              EXPECT_EQ(str(d->getBirthField()->getText()), "29.02.2023");
              // Still open after two refused OKs.
              EXPECT_TRUE(d->shown());
            }}});
  EXPECT_EQ(result, 0u);
  ASSERT_EQ(kvMessage::shown.size(), 2u);
  EXPECT_EQ(kvMessage::shown[0].text, kvDateRefusal(lang("str_dlg_case_bldate").c_str(), "2025-02-31"));
  EXPECT_EQ(kvMessage::shown[1].text, kvDateRefusal(lang("str_dlg_pop_brdate").c_str(), "29.02.2023"));
  // Neither refused attempt wrote either row, and no hook ran.
  EXPECT_EQ(db->cell("SELECT bleedDate FROM t_gncases WHERE id='K1';"), "2026-11-20");
  EXPECT_EQ(db->cell("SELECT birthDate FROM t_gnpopulations WHERE id='P';"), "2026-01-01");
  EXPECT_TRUE(told.empty());

  // What an older program stored is kept; the rest of the case is stored.
  db->exec("UPDATE t_gncases SET bleedDate='1931-00-00' WHERE id='K1';"
           "UPDATE t_gnpopulations SET birthDate='2025-13-01' WHERE id='P';");
  kvMessage::shown.clear();
  EXPECT_EQ(run("K1", "X",
                {{cDLGCasePopEdit::ID_APPLY, [&](cDLGCasePopEdit* d) { d->getAgeField()->setText("4-0"); }}}),
            1u);
  EXPECT_TRUE(kvMessage::shown.empty());
  EXPECT_EQ(db->cell("SELECT bleedDate||'|'||age FROM t_gncases WHERE id='K1';"), "1931-00-00|4-0");
  EXPECT_EQ(db->cell("SELECT birthDate FROM t_gnpopulations WHERE id='P';"), "2025-13-01");
}

// Populations A, B and C join P and P1. With P1 typed into the field the choice offers exactly A,
// B and C in that order, so answer k picks the k-th of them.
TEST_F(CasePopEdit, PredecessorsAreChosenFromTheOtherPopulations) {
  for (const char* id : {"A", "B", "C"})
    cPopulationManager::addPopulation(id, "", "2026-01-01", "---", "---", "---", "---", "---", "", "", "", "");
  const FXSelector add = cDLGCasePopEdit::ID_ADDPRED;
  run("K1", "X",
      {{FXDialogBox::ID_CANCEL, [&](cDLGCasePopEdit* d) {
          // Renamed without Enter: neither the stored id nor the typed one is offered.
          d->getPopField()->setText("P1");
          for (int k = 0; k < 3; k++) {
            // The answer is the index chosen in the choice box.
            kvMessage::answers.assign({k});
            d->handle(d, FXSEL(SEL_COMMAND, add), nullptr);
            EXPECT_EQ(preds(d).back(), std::string(1, static_cast<char>('A' + k)));
            // Emptied each round, so the next added id is never a duplicate.
            d->getPredList()->clearItems();
          }
          // An index beyond the offered ones adds nothing.
          kvMessage::answers.assign({3});  // past the three offered
          d->handle(d, FXSEL(SEL_COMMAND, add), nullptr);
          EXPECT_TRUE(preds(d).empty());

          // A duplicate warns and asks again.
          kvMessage::answers.assign({0});
          d->handle(d, FXSEL(SEL_COMMAND, add), nullptr);
          kvMessage::shown.clear();
          // Three boxes in turn: the choice picks A again, the duplicate warning gets OK, and the
          // second choice picks C. The list then holds A and C.
          kvMessage::answers.assign({0, MBOX_CLICKED_OK, 2});
          d->handle(d, FXSEL(SEL_COMMAND, add), nullptr);
          EXPECT_EQ(preds(d), (std::vector<std::string>{"A", "C"}));
          ASSERT_EQ(kvMessage::shown.size(), 3u);
          EXPECT_EQ(kvMessage::shown[0].kind, kvMessage::CHOICE);
          EXPECT_EQ(str(kvMessage::shown[1].text), lang("str_dlg_pop_dupl"));
          EXPECT_EQ(kvMessage::shown[2].kind, kvMessage::CHOICE);

          // Remove takes the selected ids.
          d->getPredList()->selectItem(0);
          d->handle(d, FXSEL(SEL_COMMAND, cDLGCasePopEdit::ID_DELPRED), nullptr);
          EXPECT_EQ(preds(d), (std::vector<std::string>{"C"}));

          // Eleven ids: Add asks nothing.
          for (int i = 1; i < 11; i++) d->getPredList()->appendItem(FXStringFormat("Q%d", i));
          kvMessage::shown.clear();
          kvMessage::answers.assign({0});
          d->handle(d, FXSEL(SEL_COMMAND, add), nullptr);
          EXPECT_TRUE(kvMessage::shown.empty());
          EXPECT_EQ(preds(d).size(), 11u);
          // Leftover answers would be taken by the next box shown.
          kvMessage::answers.clear();
        }}});
}

// Two readings windows show K1, and the first also shows D, which shares population P. OK has to
// update every window and rename the population for D as well.
TEST_F(CasePopEdit, OkStoresBothRowsAndTellsEveryWindow) {
  cMDIReadings* first = openStored({{"X", "K1"}, {"X", "D"}});
  cMDIReadings* second = openStored({{"X", "K1"}});
  // Kept so the end can check that the edit did not change the first window's saved state.
  const bool firstSaved = first->isSaved();
  kvMessage::answers.clear();
  kvMessage::shown.clear();
  const FXuint result = run(
      "K1", "X",
      {// An existing population id typed without Enter is refused at OK.
       {cDLGCasePopEdit::ID_APPLY,
        [&](cDLGCasePopEdit* d) {
          kvMessage::answers.assign({MBOX_CLICKED_OK});
          // P1 is already a population; at OK this shows the duplicate box and puts P back.
          d->getPopField()->setText("P1");
        }},
       // So are ids that are nothing once trimmed: they go back, without a box.
       {cDLGCasePopEdit::ID_APPLY,
        [&](cDLGCasePopEdit* d) {
          EXPECT_EQ(str(d->getPopField()->getText()), "P");
          EXPECT_EQ(boxes(), (std::vector<std::string>{lang("str_dlg_pop_dupl")}));
          d->getCaseField()->setText("  ");
        }},
       {cDLGCasePopEdit::ID_APPLY,
        [&](cDLGCasePopEdit* d) {
          EXPECT_EQ(str(d->getCaseField()->getText()), "K1");
          d->getPopField()->setText(" ");
        }},
       {cDLGCasePopEdit::ID_APPLY,
        [&](cDLGCasePopEdit* d) {
          EXPECT_EQ(str(d->getPopField()->getText()), "P");
          // Refused OKs wrote nothing and called no hook.
          EXPECT_EQ(db->cell("SELECT COUNT(*) FROM t_gnpopulations WHERE id='P';"), "1");
          EXPECT_TRUE(told.empty());
          // Typed without Enter: checked and stored at OK.
          d->getCaseField()->setText("K5");
          d->getPopField()->setText("P9");
          // Stored as 3-2 once normalised (2*7+9 = 23), and the bleed date as 2026-12-04.
          d->getAgeField()->setText("2-9");
          d->getBleedField()->setText("2026-12-4");
          d->getVetList()->setCurrentItem(1);
          // Index 0 of the second breed list is "---", so breed2 is stored as "---".
          d->getBreedList(1)->setCurrentItem(0);
        }}});
  EXPECT_EQ(result, 1u);
  EXPECT_EQ(boxes(), (std::vector<std::string>{lang("str_dlg_pop_dupl")}));
  // D now points at P9 too, and K2, in P1, is untouched.
  EXPECT_EQ(db->rows("SELECT id||'|'||population_oid||'|'||age||'|'||bleedDate||'|'||veterinarian_oid FROM t_gncases "
                     "WHERE assay_oid='X' ORDER BY id;"),
            (std::vector<std::string>{"D|P9|3-2|2026-11-20|---", "K2|P1|3-2|2026-11-20|---",
                                      "K5|P9|3-2|2026-12-04|Dr A"}));
  EXPECT_EQ(db->cell("SELECT breed1||'|'||breed2||'|'||unit FROM t_gnpopulations WHERE id='P9';"), "Ross|---|U1");
  // P was renamed to P9: no row under P is left, while the unit U1 and breed1 Ross came along.
  EXPECT_EQ(db->cell("SELECT COUNT(*) FROM t_gnpopulations WHERE id='P';"), "0");
  EXPECT_EQ(told, (std::vector<std::string>{"refresh", "research"}));
  // Both windows took the same change.
  for (cMDIReadings* w : {first, second}) {
    const sReadingCase* k = caseNamed(w, "K5");
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(str(k->population), "P9");
    EXPECT_EQ(str(k->age), "3-2");
    EXPECT_EQ(str(k->bleedDate), "2026-12-04");
    EXPECT_EQ(str(k->veterinarian), "Dr A");
    EXPECT_EQ(str(k->breed2), "---");
    EXPECT_GE(rowOf(w, "K5"), 0);
    // The case appears under its new id only.
    EXPECT_EQ(caseNamed(w, "K1"), nullptr);
  }
  ASSERT_NE(caseNamed(first, "D"), nullptr);
  EXPECT_EQ(str(caseNamed(first, "D")->population), "P9");
  EXPECT_EQ(first->isSaved(), firstSaved);
}

// Two ways a write can fail; after each, the rows, the window and the hooks must be as before.
TEST_F(CasePopEdit, AFailedWriteLeavesNothingAndTellsNoWindow) {
  cMDIReadings* w = openStored({{"X", "K1"}});
  const auto storedRows = [this] {
    return db->rows("SELECT id||'|'||population_oid FROM t_gncases ORDER BY id, assay_oid;");
  };
  const std::vector<std::string> before = storedRows();
  const auto rename = [](cDLGCasePopEdit* d) {
    d->getCaseField()->setText("K5");
    d->getPopField()->setText("P9");
  };
  {
    // The case row cannot be written: the SQL box, answered No.
    db->exec("CREATE TRIGGER t_no BEFORE UPDATE OF id ON t_gncases BEGIN SELECT RAISE(ABORT, 'locked'); END;");
    kvMessage::answers.clear();
    kvMessage::shown.clear();
    bool stayed = false;
    const FXuint result = run("K1", "X",
                              {{cDLGCasePopEdit::ID_APPLY,
                                [&](cDLGCasePopEdit* d) {
                                  rename(d);
                                  kvMessage::answers.assign({MBOX_CLICKED_NO});
                                }},
                               {FXDialogBox::ID_CANCEL, [&](cDLGCasePopEdit* d) {
                                  stayed = d->shown() && str(d->getCaseField()->getText()) == "K5";
                                }}});
    EXPECT_EQ(result, 0u);
    EXPECT_TRUE(stayed);
    ASSERT_EQ(kvMessage::shown.size(), 1u);
    EXPECT_EQ(kvMessage::shown[0].kind, kvMessage::ERROR);
    db->exec("DROP TRIGGER t_no;");
  }
  {
    // A case stored twice under its key changes two rows: refused, no box.
    store("K1", "X", "P");
    kvMessage::answers.clear();
    kvMessage::shown.clear();
    bool stayed = false;
    run("K1", "X",
        {{cDLGCasePopEdit::ID_APPLY, rename},
         {FXDialogBox::ID_CANCEL, [&](cDLGCasePopEdit* d) { stayed = d->shown() != FALSE; }}});
    EXPECT_TRUE(stayed);
    EXPECT_TRUE(kvMessage::shown.empty());
    // Removes only the copy just added, the one with the highest rowid.
    db->exec("DELETE FROM t_gncases WHERE rowid=(SELECT MAX(rowid) FROM t_gncases WHERE id='K1' AND assay_oid='X');");
  }
  // Neither P9 nor K5 was written, and the window still shows K1 in P.
  EXPECT_EQ(storedRows(), before);
  EXPECT_EQ(db->cell("SELECT COUNT(*) FROM t_gnpopulations WHERE id='P';"), "1");
  EXPECT_EQ(db->cell("SELECT COUNT(*) FROM t_gnpopulations WHERE id='P9';"), "0");
  ASSERT_NE(caseNamed(w, "K1"), nullptr);
  EXPECT_EQ(str(caseNamed(w, "K1")->population), "P");
  EXPECT_TRUE(told.empty());
}

TEST_F(CasePopEdit, TheReadingsWindowsCaseEditCommand) {
  cMDIReadings* w = openStored({{"X", "D"}, {"X", "K1"}});
  // Without a selection.
  w->selectCase(-1, -1);
  kvMessage::answers.assign({MBOX_CLICKED_OK});
  kvMessage::shown.clear();
  w->handle(nullptr, FXSEL(SEL_COMMAND, cMDIReadings::ID_CASEEDIT), nullptr);
  EXPECT_EQ(boxes(), (std::vector<std::string>{lang("str_invalid_nocasesel")}));

  // Unsaved: No stops, Yes saves first.
  const int row = rowOf(w, "K1"), other = 1 - row;
  ASSERT_GE(row, 0);
  w->selectCase(row, -1);
  // Leaves the window unsaved, so the command first asks to save; No stops before the editor
  // opens.
  w->updateData();
  kvMessage::answers.assign({MBOX_CLICKED_NO});
  kvMessage::shown.clear();
  w->handle(nullptr, FXSEL(SEL_COMMAND, cMDIReadings::ID_CASEEDIT), nullptr);
  EXPECT_EQ(boxes(), (std::vector<std::string>{lang("str_rdgmdi_mustsave")}));
  EXPECT_FALSE(w->isSaved());

  kvAutoAnswer answer(oApplicationManager);
  // Runs in the editor opened by the command. Age "12" is stored as 1-5, since 12 = 1*7+5.
  answer.push(cDLGCasePopEdit::ID_APPLY, [](FXTopWindow* top) {
    cDLGCasePopEdit* d = dynamic_cast<cDLGCasePopEdit*>(top);
    d->getCaseField()->setText("K7");
    d->getPopField()->setText("P4");
    d->getAgeField()->setText("12");
  });
  // Yes saves the window first and then opens the editor.
  kvMessage::answers.assign({MBOX_CLICKED_YES});
  kvMessage::shown.clear();
  w->handle(nullptr, FXSEL(SEL_COMMAND, cMDIReadings::ID_CASEEDIT), nullptr);
  EXPECT_EQ(boxes(), (std::vector<std::string>{lang("str_rdgmdi_mustsave")}));
  EXPECT_TRUE(w->isSaved());
  ASSERT_EQ(answer.titles.size(), 1u);
  EXPECT_EQ(answer.titles[0], lang("str_dlg_casepop_title") + " K1 - X");
  // Both case lists take the new id and age. D's row also shows P4, because its population was
  // renamed along with K1's.
  for (cColorTable* list : {w->getCaseList1(), w->getCaseList2()}) {
    EXPECT_EQ(str(list->getItemText(row, 1)), "K7");
    EXPECT_EQ(str(list->getItemText(row, 3)), "P4");
    EXPECT_EQ(str(list->getItemText(row, 5)), "1-5");
    EXPECT_EQ(str(list->getItemText(other, 3)), "P4");  // D, of the same population
  }
  // The chart of the edited row takes the new case id.
  EXPECT_EQ(str(w->getCharts()[row].getTitle()), lang("str_rdgmdi_plate") + " 1 - K7 - X");
  EXPECT_EQ(w->getSelectedRow(), row);
  EXPECT_EQ(db->cell("SELECT population_oid||'|'||age FROM t_gncases WHERE id='K7';"), "P4|1-5");
  // Still saved, and saving again stores under the new id.
  EXPECT_TRUE(w->isSaved());
  w->updateData();
  EXPECT_TRUE(w->saveData());
  // The window now saves under K7, so the old K1 row does not come back.
  EXPECT_EQ(db->cell("SELECT COUNT(*) FROM t_gncases WHERE id='K1' AND assay_oid='X';"), "0");
}

// A stored case or population id wider than its field shows its start, as
// the lists and paper show it: the toolkit's field showed the text's end.
TEST_F(CasePopEdit, ALongStoredIdShowsItsStart) {
  // Both wider than the fields: shown from their start they look alike.
  const std::string ids[][2] = {{kvNumberedWords("Case", 20), kvNumberedWords("Flock", 20)},
                                {kvNumberedWords("Case", 80), kvNumberedWords("Flock", 80)}};
  // Pixels of the case field and the population field, one entry for each pair of ids.
  std::vector<std::vector<FXColor>> cases, populations;
  for (const auto& id : ids) {
    ASSERT_TRUE(cPopulationManager::addPopulation(id[1].c_str(), "", "2026-01-01", "Ross", "Cobb", "---", "---", "---",
                                                  "", "", "", ""));
    store(id[0], "X", id[1]);
    // Page 1 holds the population field; kvPump lets it paint before the capture.
    run(id[0], "X", {{FXDialogBox::ID_CANCEL, [&](cDLGCasePopEdit* d) {
                        cases.push_back(kvWindowPixels(d->getCaseField()));
                        d->getTabBook()->setCurrent(1, TRUE);
                        kvPump();
                        populations.push_back(kvWindowPixels(d->getPopField()));
                      }}});
  }
  ASSERT_EQ(cases.size(), 2u);
  EXPECT_FALSE(cases[0].empty());
  // Equal pixels for the 20- and 80-word ids mean both fields show the same start of their text.
  EXPECT_TRUE(cases[0] == cases[1]);
  EXPECT_FALSE(populations[0].empty());
  EXPECT_TRUE(populations[0] == populations[1]);
}

// Every stored text the editor gives a field shows its start when wider than
// the field: the ids, the reason and sample type, the places of the
// population, and a stored text put back by a check.
TEST_F(CasePopEdit, EveryStoredTextShowsItsStart) {
  // Sixty numbered words, wider than any of the fields.
  auto words = [](const char* word) { return FXString(kvNumberedWords(word, 60).c_str()); };
  const FXString id = words("Case"), pop = words("Flock");
  ASSERT_TRUE(cPopulationManager::addPopulation(pop, "", "2026-01-01", "Ross", "Cobb", "---", "---", "---",
                                                words("Unit"), words("Location"), words("Sublocation"), ""));
  store(id.text(), "X", pop.text());
  // Every case row gets the long reason and sample type.
  ASSERT_TRUE(db->exec("UPDATE t_gncases SET reason='" + std::string(words("Reason").text()) + "', spType='" +
                       std::string(words("Serum").text()) + "';"));
  const struct {
    const char* name;
    int page;
    std::function<FXTextField*(cDLGCasePopEdit*)> field;
  } fields[] = {
      {"case id", 0, [](cDLGCasePopEdit* d) { return d->getCaseField(); }},
      {"reason", 0, [](cDLGCasePopEdit* d) { return d->getReasonCombo()->getField(); }},
      {"sample type", 0, [](cDLGCasePopEdit* d) { return d->getSpTypeCombo()->getField(); }},
      {"population id", 1, [](cDLGCasePopEdit* d) { return d->getPopField(); }},
      {"unit", 1, [](cDLGCasePopEdit* d) { return d->getUnitField(); }},
      {"location", 1, [](cDLGCasePopEdit* d) { return d->getLocationField(); }},
      {"sublocation", 1, [](cDLGCasePopEdit* d) { return d->getSublocationField(); }},
  };
  // Each field is checked on its own page after painting, then both pages are captured.
  auto check = [&](cDLGCasePopEdit* d) {
    for (const auto& f : fields) {
      SCOPED_TRACE(f.name);
      d->getTabBook()->setCurrent(f.page, TRUE);
      kvPump();
      EXPECT_TRUE(kvShowsItsStart(f.field(d)));
    }
    EXPECT_TRUE(kvScreenGrab(d, "casepop-long-texts-population.png"));
    d->getTabBook()->setCurrent(0, TRUE);
    kvPump();
    EXPECT_TRUE(kvScreenGrab(d, "casepop-long-texts-case.png"));
  };
  // An emptied id goes back to the stored one when applied.
  run(id.text(), "X",
      {{cDLGCasePopEdit::ID_APPLY,
        [&](cDLGCasePopEdit* d) {
          check(d);
          // Emptied and then applied: the stored id is put back, and it too must show its start.
          d->getCaseField()->setText("");
        }},
       {FXDialogBox::ID_CANCEL, [&](cDLGCasePopEdit* d) {
          SCOPED_TRACE("put back");
          EXPECT_TRUE(kvShowsItsStart(d->getCaseField()));
        }}});
}

// The lists show the chosen owner, grower, veterinarian and breeds as they
// are named, "Smith & Sons" with its '&', as their drop-down lists do.
TEST_F(CasePopEdit, NamesWithAnAmpersandShowAsTheyAre) {
  ASSERT_TRUE(cOwnerManager::addOwner("Smith & Sons", "", "", "", "", "", "", "", "", ""));
  ASSERT_TRUE(cGrowerManager::addGrower("Farm & Co", "", "", "", "", "", "", "", "", ""));
  ASSERT_TRUE(cVeterinarianManager::addVeterinarian("Dr O'Brien && Partners", "", "", "", "", "", "", "", "", ""));
  ASSERT_TRUE(cBreedManager::addBreed("Ross & Cobb", "", ""));
  ASSERT_TRUE(cPopulationManager::addPopulation("PS", "", "2026-01-01", "Ross & Cobb", "Cobb", "Smith & Sons",
                                                "Farm & Co", "---", "", "", "", ""));
  store("KS", "X", "PS");
  db->exec("UPDATE t_gncases SET veterinarian_oid='Dr OBrien && Partners' WHERE id='KS';");
  // The text a list box shows of its chosen item.
  const auto shown = [](FXListBox* list) { return str(static_cast<FXLabel*>(list->getFirst())->getText()); };
  run("KS", "X",
      {{cDLGCasePopEdit::ID_UPDATE,
        [&](cDLGCasePopEdit* d) {
          const struct {
            FXListBox* list;
            const char* name;
          } lists[] = {{d->getOwnerList(), "Smith & Sons"},
                       {d->getGrowerList(), "Farm & Co"},
                       {d->getVetList(), "Dr OBrien && Partners"},
                       {d->getBreedList(0), "Ross & Cobb"}};
          for (const auto& l : lists) {
            EXPECT_EQ(listed(l.list), l.name);
            EXPECT_EQ(shown(l.list), l.name);
          }
          // Chosen anew in the drop-down list, as a click there does.
          FXListBox* breed = d->getBreedList(1);
          // The list box's second child is its menu button; the first child of that button's menu
          // is the drop-down list.
          FXList* dropDown = dynamic_cast<FXList*>(
              static_cast<FXMenuButton*>(breed->getFirst()->getNext())->getMenu()->getFirst());
          ASSERT_NE(dropDown, nullptr);
          const FXint ross = dropDown->findItem("Ross & Cobb");
          ASSERT_GE(ross, 0);
          dropDown->setCurrentItem(ross);
          // Sends the list's command to its target, as a click does.
          dropDown->getTarget()->handle(dropDown, FXSEL(SEL_COMMAND, dropDown->getSelector()), (void*)(FXival)ross);
          EXPECT_EQ(listed(breed), "Ross & Cobb");
          EXPECT_EQ(shown(breed), "Ross & Cobb");
          // Switched here so the next step captures the population page.
          d->getTabBook()->setCurrent(1, TRUE);
        }},
       {FXDialogBox::ID_CANCEL, [&](cDLGCasePopEdit* d) {
          // The predicate never holds, so this only waits out its limit so the page is painted.
          kvWaitFor([] { return false; }, 300);
          EXPECT_TRUE(kvScreenGrab(d, "casepop-population-ampersand.png"));
        }}});
  EXPECT_TRUE(kvMessage::shown.empty());
}

// Two spreadsheet cells pasted into a field came in with the TAB between
// them, which cut the case wherever rows and labels split at TABs: each field
// takes them as one line. Values an earlier version stored with a TAB (ids
// too) keep their bytes when OK changes nothing of them, and the owner kept
// is the one stored, not the one whose id has a blank there.
TEST_F(CasePopEdit, PastedTabsComeInAsBlanksAndStoredOnesStay) {
  // Two owners that differ only by TAB versus blank. The case must keep the TAB one that is
  // stored, even though the lists show it with a blank.
  for (const char* owner : {"Smith\tJones", "Smith Jones"})
    ASSERT_TRUE(cOwnerManager::addOwner(owner, "", "", "", "", "", "", "", "", ""));
  ASSERT_TRUE(cVeterinarianManager::addVeterinarian("Dr\tVet", "", "", "", "", "", "", "", "", ""));
  ASSERT_TRUE(cPopulationManager::addPopulation("P\tT", "", "2026-01-01", "Ross", "Cobb", "Smith\tJones", "---",
                                                "---", "Shed\t4", "L1", "S1", ""));
  store("K\t9", "X", "P\tT");
  ASSERT_TRUE(db->exec("UPDATE t_gncases SET veterinarian_oid='Dr'||char(9)||'Vet', "
                       "reason='Routine'||char(9)||'check' WHERE population_oid='P'||char(9)||'T';"));
  const auto rows = [this] {
    return std::vector<std::string>{
        db->cell("SELECT id||'|'||reason||'|'||veterinarian_oid||'|'||population_oid FROM t_gncases WHERE "
                 "population_oid LIKE 'P_T';"),
        db->cell("SELECT id||'|'||owner_oid||'|'||unit FROM t_gnpopulations WHERE id LIKE 'P_T';")};
  };
  const std::vector<std::string> stored = rows();
  // The stored bytes keep their TABs; the LIKE patterns match either character at the gap.
  ASSERT_EQ(stored, (std::vector<std::string>{"K\t9|Routine\tcheck|Dr\tVet|P\tT", "P\tT|Smith\tJones|Shed\t4"}));
  const auto shown = [](FXListBox* list) { return str(static_cast<FXLabel*>(list->getFirst())->getText()); };
  EXPECT_EQ(run("K\t9", "X",
                {{cDLGCasePopEdit::ID_APPLY,
                  [&](cDLGCasePopEdit* d) {
                    // Displayed with a blank in place of the TAB.
                    EXPECT_EQ(shown(d->getOwnerList()), "Smith Jones");
                    EXPECT_EQ(shown(d->getVetList()), "Dr Vet");
                  }}}),
            1u);
  // OK without changes writes back the very same bytes, TABs included, and the same owner.
  EXPECT_EQ(rows(), stored);

  // Copied in another program, pasted here with Ctrl-V.
  FXTextField* other = new FXTextField(win, 20);
  other->create();
  // Copies the text through the clipboard from `other` and pastes it into an emptied field.
  const auto paste = [other](FXTextField* into, const char* copied) {
    other->setText(copied);
    other->selectAll();
    kvCommand(other, FXTextField::ID_COPY_SEL);
    into->setText("");
    kvCommand(into, FXTextField::ID_PASTE_SEL);
  };
  EXPECT_EQ(run("K1", "X",
                {{cDLGCasePopEdit::ID_APPLY,
                  [&](cDLGCasePopEdit* d) {
                    // Each TAB, CR or LF inside the text becomes one blank, so "Serum\n\tpool"
                    // becomes "Serum  pool" with two blanks. A trailing line break leaves nothing
                    // at the end, so "K\t10\n" is stored as "K 10".
                    paste(d->getCaseField(), "K\t10\n");
                    paste(d->getPopField(), "Flock\tNorth\r\n");
                    paste(kvFindChild<FXTextField>(d->getReasonCombo()), "Routine\tcheck");
                    paste(kvFindChild<FXTextField>(d->getSpTypeCombo()), "Serum\n\tpool");
                  }}}),
            1u);
  delete other;
  EXPECT_EQ(db->cell("SELECT id||'|'||population_oid||'|'||reason||'|'||spType FROM t_gncases WHERE id LIKE 'K_10';"),
            "K 10|Flock North|Routine check|Serum  pool");
  // The population was renamed to the pasted id with its blank.
  EXPECT_EQ(db->cell("SELECT COUNT(*) FROM t_gnpopulations WHERE id='Flock North';"), "1");
}

TEST_F(CasePopEdit, ScreenshotsOfBothTabs) {
  // Each picture a timer round after the page is chosen, so it is painted.
  const auto wait = [](cDLGCasePopEdit*) { kvWaitFor([] { return false; }, 300); };
  // ID_UPDATE keeps the dialog open between the two captures, and the added P0 makes the
  // predecessor list non-empty in the picture.
  run("K1", "X",
      {{cDLGCasePopEdit::ID_UPDATE, [](cDLGCasePopEdit* d) { d->getPredList()->appendItem("P0"); }},
       {cDLGCasePopEdit::ID_UPDATE, [&](cDLGCasePopEdit* d) {
          wait(d);
          EXPECT_TRUE(kvScreenGrab(d, "casepop-case.png"));
          d->getTabBook()->setCurrent(1, TRUE);
        }},
       {FXDialogBox::ID_CANCEL, [&](cDLGCasePopEdit* d) {
          wait(d);
          EXPECT_TRUE(kvScreenGrab(d, "casepop-population.png"));
        }}});
  EXPECT_TRUE(kvMessage::shown.empty());
}

}  // namespace
