// The vaccination program editor in the main window's document area, opened
// through the program manager, its boxes and the choice of an assay answered
// through the message queue.
#include <functional>
#include <string>
#include <vector>

#include "CaseChange.h"
#include "cAssayManager.h"
#include "cColorTable.h"
#include "cMDIAssay.h"
#include "cMDIDefinitionLists.h"
#include "cMDIVaccine.h"
#include "cSortList.h"
#include "cVaccineDefs.h"
#include "cVaccineManager.h"
#include "editorTestSupport.h"
#include "kvTestLooks.h"
#include "kvXInput.h"

namespace {

std::vector<std::string> keys() {
  return shownKeys({"str_qsave", "str_vacmdi_noasy", "str_vacmdi_noasy2", "str_vacmdi_asydupl", "str_vacmdi_chooseasy",
                    "str_eraseasy", "str_invalid_duplid", "str_erasevacsolid", "str_openvac"});
}

std::string repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; i++) out += s;
  return out;
}

// What a program with one untouched assay stores: the tail of white space gone.
std::string untouched(const std::string& id) {
  return "1\r" + id + "\n" + repeat("0-0\t", 30) + "\n" + repeat("0-0\t\t\t\t\t\t\n", 29) + "0-0";
}

class VaccineEditor : public EditorTest {
protected:
  void SetUp() override {
    EditorTest::SetUp();
    ASSERT_TRUE(addAssay("IBV", "Bronchitis"));
    ASSERT_TRUE(addAssay("NDV", "Newcastle"));
  }
  static bool addAssay(const char* id, const char* title) {
    return cAssayManager::addAssay(id, title, "405", "0", "", "1\nCorrected S/P\t0.5\t>=\t0", "", "", "", "");
  }
  cMDIVaccine* editor(const FXString& id) { return dynamic_cast<cMDIVaccine*>(win->getWindow(id)); }
  cMDIVaccine* openNew() { return editor(cVaccineManager::newVaccine(win->getMdiClient(), win->getMdiMenu())); }
  cMDIVaccine* openStored(const FXString& id) {
    return editor(cVaccineManager::editVaccine(win->getMdiClient(), win->getMdiMenu(), id));
  }
  // The line of an assay in the choice box (table order).
  static FXint at(const char* id) {
    const kvList<sAssayObject> list = cAssayManager::listAssays();
    for (size_t i = 0; list && i < list->size(); i++)
      if ((*list)[i].id == id) return static_cast<FXint>(i);
    return -1;
  }
  // Add, then the answers: the line of the choice box (-1: Cancel), and the
  // answers of the boxes that follow.
  void attach(cMDIVaccine* e, std::vector<FXint> answers) {
    kvMessage::answers.assign(answers.begin(), answers.end());
    kvCommand(e, cMDIVaccine::ID_ADD);
    kvPump(1);
  }
  std::vector<std::string> items(cMDIVaccine* e) {
    std::vector<std::string> out;
    for (int i = 0; i < e->assayList->getNumItems(); i++) out.push_back(S(e->assayList->getItemText(i)));
    return out;
  }
  std::string defs(const char* id) {
    return db->cell(std::string("SELECT assays_defs FROM t_vaccines WHERE id='") + id + "';");
  }
  void save(cMDIVaccine* e) {
    kvCommand(e, cMDIVaccine::ID_SAVE);
    kvPump();  // a saved window closes once the command has returned
  }
};

TEST_F(VaccineEditor, ANewProgramIsStoredAndListed) {
  cMDIVaccineManager::load(win->getMdiClient(), win->getMdiMenu());
  ASSERT_NE(oMDIVaccineManager, nullptr);
  EXPECT_EQ(oMDIVaccineManager->getList()->getNumItems(), 0);
  cMDIVaccine* e = openNew();
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->switcher->getCurrent(), 0);
  kvPump();
  EXPECT_FALSE(e->assayList->isEnabled());
  shot(e, "vaccine-editor-new.png", false);

  attach(e, {at("IBV")});
  EXPECT_EQ(kvMessage::shown.size(), 1u);
  EXPECT_EQ(kvMessage::shown[0].kind, kvMessage::CHOICE);
  EXPECT_EQ(S(kvMessage::shown[0].caption), S(kvText("str_question")));
  EXPECT_EQ(items(e), std::vector<std::string>{"IBV - Bronchitis"});
  EXPECT_EQ(e->switcher->getCurrent(), 1);
  kvPump();
  EXPECT_TRUE(e->assayList->isEnabled());
  EXPECT_EQ(S(e->detailsBox->getText()), S(kvText("str_vacmdi_details")) + " (IBV - Bronchitis)");
  for (int r : {0, 29}) {
    EXPECT_EQ(cell(e->currentPage()->schedule, r, 0), "0-0");
    EXPECT_EQ(cell(e->currentPage()->schedule, r, 1), "");
    EXPECT_EQ(cell(e->currentPage()->bleeds, r, 0), "0-0");
  }
  typeIn(e->getIdField(), "LAYERS");
  typeIn(e->titleField, "Layers 2026");
  save(e);
  EXPECT_TRUE(kvMessage::shown.size() == 1u);
  EXPECT_FALSE(isOpen(e));
  EXPECT_EQ(db->cell("SELECT title FROM t_vaccines WHERE id='LAYERS';"), "Layers 2026");
  EXPECT_EQ(defs("LAYERS"), untouched("IBV"));
  // The list window shows the program at once.
  ASSERT_EQ(oMDIVaccineManager->getList()->getNumItems(), 1);
  EXPECT_EQ(S(oMDIVaccineManager->getList()->getItemText(0)), "LAYERS\tLayers 2026");
}

// Two pages typed into, saved, opened again: every cell comes back where it
// was, free texts with a pasted TAB or line break in one piece.
TEST_F(VaccineEditor, PagesAreStoredAndLoadedBack) {
  cMDIVaccine* e = openNew();
  ASSERT_NE(e, nullptr);
  attach(e, {at("NDV")});
  attach(e, {at("IBV")});
  EXPECT_EQ(items(e), (std::vector<std::string>{"NDV - Newcastle", "IBV - Bronchitis"}));
  EXPECT_EQ(e->switcher->getCurrent(), 2);
  sAssayPage* ibv = e->currentPage();
  typeCell(ibv->bleeds, 0, 0, "21");
  typeCell(ibv->schedule, 0, 0, "1-0");
  typeCell(ibv->schedule, 0, 1, "IB\tMa5\n");
  typeCell(ibv->schedule, 0, 2, " Vetlab ");
  typeCell(ibv->schedule, 0, 5, "1 dose");
  typeCell(ibv->schedule, 1, 0, "3-0");
  typeIn(e->getIdField(), "BROILERS");
  typeIn(e->titleField, "Broilers, spring flocks");
  kvMessage::shown.clear();
  save(e);
  EXPECT_TRUE(kvMessage::shown.empty());
  ASSERT_FALSE(isOpen(e));

  cMDIVaccine* again = openStored("BROILERS");
  ASSERT_NE(again, nullptr);
  EXPECT_TRUE(again->isSaved());
  EXPECT_EQ(items(again), (std::vector<std::string>{"NDV - Newcastle", "IBV - Bronchitis"}));
  EXPECT_EQ(again->switcher->getCurrent(), 1);
  sAssayPage* back = again->page(1);
  EXPECT_EQ(S(back->assay), "IBV");
  EXPECT_EQ(cell(back->bleeds, 0, 0), "3-0");
  EXPECT_EQ(cell(back->bleeds, 1, 0), "0-0");
  const std::vector<std::string> line = {cell(back->schedule, 0, 0), cell(back->schedule, 0, 1),
                                         cell(back->schedule, 0, 2), cell(back->schedule, 0, 3),
                                         cell(back->schedule, 0, 5)};
  EXPECT_EQ(line, (std::vector<std::string>{"1-0", "IB Ma5", "Vetlab", "", "1 dose"}));
  EXPECT_EQ(cell(back->schedule, 1, 0), "3-0");
  EXPECT_EQ(cell(back->schedule, 29, 0), "0-0");
  EXPECT_EQ(cell(again->page(0)->schedule, 29, 0), "0-0");
  // The last block of the stored text lost its empty tail: those cells stay empty.
  EXPECT_EQ(cell(back->schedule, 29, 1), "");
  // The second page chosen in the list.
  again->assayList->setCurrentItem(1);
  kvCommand(again, cMDIVaccine::ID_LB_ASSAYS);
  EXPECT_EQ(again->switcher->getCurrent(), 2);
  shot(again, "vaccine-editor-two-assays.png", false);
  again->close(false);
}

TEST_F(VaccineEditor, AgeCellsTakeTheSpeciesFormat) {
  cMDIVaccine* e = openNew();
  ASSERT_NE(e, nullptr);
  attach(e, {at("IBV")});
  kvMessage::shown.clear();
  struct Case {
    const char* typed;
    const char* shown;
  } cases[] = {{"12", "1-5"}, {"3-10", "4-3"}, {"2000-0", "999-0"}, {"5-", "0-5"}, {"", "0-0"},
               {"99999999999-3", "999-3"}, {"306783378-1", "999-1"}};
  for (cColorTable* t : {e->currentPage()->bleeds, e->currentPage()->schedule})
    for (const Case& c : cases) {
      typeCell(t, 4, 0, c.typed);
      EXPECT_EQ(cell(t, 4, 0), c.shown) << c.typed;
    }
  EXPECT_TRUE(kvMessage::shown.empty());

  // A refused age: the warning, "0-0", and the cell is edited again.
  sAssayPage* p = e->currentPage();
  kvMessage::answers = {MBOX_CLICKED_OK};
  typeCell(p->bleeds, 6, 0, "1a");
  ASSERT_EQ(kvMessage::shown.size(), 1u);
  EXPECT_EQ(S(kvMessage::shown[0].caption), S(kvText("str_warning")));
  EXPECT_EQ(S(kvMessage::shown[0].text), S(kvText("str_invalid") + "\n" + kvText("str_invalid_age")));
  EXPECT_EQ(cell(p->bleeds, 6, 0), "0-0");
  FXTextField* editing = kvFindChild<FXTextField>(p->bleeds);
  ASSERT_NE(editing, nullptr);
  EXPECT_TRUE(editing->shown());
  EXPECT_EQ(p->bleeds->getCurrentRow(), 6);
  p->bleeds->cancelInput();
  // The other columns of the schedule are free text.
  typeCell(p->schedule, 6, 3, "live 1a");
  EXPECT_EQ(cell(p->schedule, 6, 3), "live 1a");
  e->close(false);
}

class BovineVaccineEditor : public VaccineEditor {
protected:
  void SetUp() override {
    start("bovine");
    ASSERT_TRUE(addAssay("BVD", "Diarrhoea"));
  }
};

TEST_F(BovineVaccineEditor, AgeCellsTakeTheSpeciesFormat) {
  cMDIVaccine* e = openNew();
  ASSERT_NE(e, nullptr);
  attach(e, {at("BVD")});
  typeCell(e->currentPage()->bleeds, 0, 0, "12");
  EXPECT_EQ(cell(e->currentPage()->bleeds, 0, 0), "2-2");
  e->close(false);
}

// In the main window of the smallest screen (1024 × 768) the editor grows to
// show every column of the schedule whole: for an assay attached, and for a
// stored program with long texts opened again.
class SmallScreenVaccineEditor : public VaccineEditor {
protected:
  void SetUp() override {
    start("poultry", FXSize(1024, 768));
    ASSERT_TRUE(addAssay("IBV", "Bronchitis"));
  }
  void expectWhole(cMDIVaccine* e) {
    kvPump();
    EXPECT_EQ(kvLookFaults(e), std::vector<std::string>());
    EXPECT_EQ(kvHiddenColumns(e), std::vector<std::string>());
    EXPECT_GE(e->getX(), 0);
    EXPECT_LE(e->getX() + e->getWidth(), win->getMdiClient()->getWidth());
  }
};

TEST_F(SmallScreenVaccineEditor, EveryScheduleColumnShowsWhole) {
  ASSERT_LE(win->getWidth(), 1016);
  cMDIVaccine* e = openNew();
  ASSERT_NE(e, nullptr);
  attach(e, {at("IBV")});
  expectWhole(e);
  sAssayPage* p = e->currentPage();
  typeCell(p->schedule, 0, 1, "Nobilis IB Ma5 + Clone 30");
  typeCell(p->schedule, 0, 2, "Intervet International");
  typeCell(p->schedule, 0, 4, "eye drop");
  typeCell(p->schedule, 0, 5, "1 dose per bird");
  typeIn(e->getIdField(), "LAYERS");
  save(e);
  ASSERT_FALSE(isOpen(e));

  cMDIVaccine* again = openStored("LAYERS");
  ASSERT_NE(again, nullptr);
  expectWhole(again);
  shot(again, "vaccine-editor-small-screen.png", false);
  again->close(false);
}

TEST_F(VaccineEditor, AttachingAskForAnAssayOnce) {
  cMDIVaccine* e = openNew();
  ASSERT_NE(e, nullptr);
  // Cancel: nothing changes.
  attach(e, {-1});
  EXPECT_EQ(e->getAssayCount(), 0);
  EXPECT_EQ(keys(), std::vector<std::string>{"str_vacmdi_chooseasy"});

  attach(e, {at("IBV")});
  kvMessage::shown.clear();
  // The same assay again: the warning, then the choice again.
  attach(e, {at("IBV"), MBOX_CLICKED_OK, at("NDV")});
  EXPECT_EQ(keys(), (std::vector<std::string>{"str_vacmdi_chooseasy", "str_vacmdi_asydupl", "str_vacmdi_chooseasy"}));
  EXPECT_EQ(items(e), (std::vector<std::string>{"IBV - Bronchitis", "NDV - Newcastle"}));
  EXPECT_EQ(e->assayList->getNumVisible(), 2);
  kvMessage::shown.clear();
  attach(e, {at("NDV"), MBOX_CLICKED_OK, -1});
  EXPECT_EQ(e->getAssayCount(), 2);
  EXPECT_EQ(keys(), (std::vector<std::string>{"str_vacmdi_chooseasy", "str_vacmdi_asydupl", "str_vacmdi_chooseasy"}));
  e->close(false);
}

TEST_F(VaccineEditor, WithoutAssaysThereIsNothingToAttach) {
  ASSERT_TRUE(db->exec("DELETE FROM t_assays;"));
  cMDIVaccine* e = openNew();
  ASSERT_NE(e, nullptr);
  attach(e, {MBOX_CLICKED_OK});
  EXPECT_EQ(keys(), std::vector<std::string>{"str_vacmdi_noasy"});
  EXPECT_EQ(e->getAssayCount(), 0);
  e->close(false);
}

// A title holding a line break is one line of the choice: the line chosen
// attaches its own assay.
TEST_F(VaccineEditor, ALineBreakInATitleKeepsTheChoicesInLine) {
  ASSERT_TRUE(db->exec("DELETE FROM t_assays;"));
  ASSERT_TRUE(db->exec("INSERT INTO t_assays (id, title, solid) VALUES ('AAA', 'first' || char(10) || 'line', '0');"));
  ASSERT_TRUE(addAssay("BBB", "second"));
  cMDIVaccine* e = openNew();
  ASSERT_NE(e, nullptr);
  attach(e, {at("BBB")});
  ASSERT_EQ(e->getAssayCount(), 1);
  EXPECT_EQ(S(e->page(0)->assay), "BBB");
  attach(e, {at("AAA")});
  EXPECT_EQ(items(e), (std::vector<std::string>{"BBB - second", "AAA - first line"}));
  e->close(false);
}

TEST_F(VaccineEditor, DetachingTheLastAssayLeavesNothingToSave) {
  cMDIVaccine* e = openNew();
  ASSERT_NE(e, nullptr);
  attach(e, {at("IBV")});
  attach(e, {at("NDV")});
  // No keeps the page.
  kvMessage::answers = {MBOX_CLICKED_NO};
  kvCommand(e, cMDIVaccine::ID_DEL);
  EXPECT_EQ(e->getAssayCount(), 2);
  kvMessage::answers = {MBOX_CLICKED_YES};
  kvCommand(e, cMDIVaccine::ID_DEL);
  EXPECT_EQ(items(e), std::vector<std::string>{"IBV - Bronchitis"});
  EXPECT_EQ(e->switcher->getCurrent(), 1);
  EXPECT_EQ(e->switcher->numChildren(), 2);
  kvMessage::answers = {MBOX_CLICKED_YES};
  kvCommand(e, cMDIVaccine::ID_DEL);
  EXPECT_EQ(e->getAssayCount(), 0);
  EXPECT_EQ(e->switcher->getCurrent(), 0);
  kvPump();
  EXPECT_FALSE(e->assayList->isEnabled());
  EXPECT_EQ(S(e->detailsBox->getText()), S(kvText("str_vacmdi_details")));
  // Del with nothing attached asks nothing.
  kvCommand(e, cMDIVaccine::ID_DEL);
  kvMessage::shown.clear();
  kvMessage::answers = {MBOX_CLICKED_OK};
  save(e);
  EXPECT_EQ(keys(), std::vector<std::string>{"str_vacmdi_noasy2"});
  EXPECT_TRUE(isOpen(e));
  EXPECT_EQ(db->cell("SELECT count(*) FROM t_vaccines;"), "0");
  e->close(false);
}

// An added page is an edit: closing asks; No drops it.
TEST_F(VaccineEditor, AnAddedPageMakesClosingAsk) {
  ASSERT_TRUE(cVaccineManager::addVaccine("P", "program", untouched("IBV").c_str(), ""));
  cMDIVaccine* e = openStored("P");
  ASSERT_NE(e, nullptr);
  EXPECT_TRUE(e->isSaved());
  attach(e, {at("NDV")});
  EXPECT_FALSE(e->isSaved());
  kvMessage::shown.clear();
  kvMessage::answers = {MBOX_CLICKED_NO};
  kvCommand(e, cMDIVaccine::ID_CLOSE);
  kvPump();
  EXPECT_EQ(keys(), std::vector<std::string>{"str_qsave"});
  EXPECT_FALSE(isOpen(e));
  EXPECT_EQ(defs("P"), untouched("IBV"));
}

// The tables below w.
int tablesIn(FXWindow* w) {
  int n = dynamic_cast<cColorTable*>(w) ? 1 : 0;
  for (FXWindow* c = w->getFirst(); c; c = c->getNext()) n += tablesIn(c);
  return n;
}

// A program of many assays: only the pages shown get tables (two for each
// assay made opening cost more than its assays); a page never shown keeps
// its cells through a save.
TEST_F(VaccineEditor, OnlyThePagesShownHaveTables) {
  std::vector<sVaccineBlock> blocks(12);
  for (int i = 0; i < 12; i++) {
    blocks[i].assay = FXStringFormat("A%02d", i);
    blocks[i].bleeds = {FXStringFormat("%d-0", i + 1)};
    blocks[i].schedule = {{FXStringFormat("%d-1", i), FXStringFormat("Vaccine %d", i)}};
  }
  ASSERT_TRUE(cVaccineManager::addVaccine("MANY", "Many", cVaccineDefs::compose(blocks), ""));
  cMDIVaccine* e = openStored("MANY");
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->getAssayCount(), 12);
  EXPECT_EQ(tablesIn(e), 2) << "the first page's schedule and bleeds";
  e->assayList->setCurrentItem(7);
  kvCommand(e, cMDIVaccine::ID_LB_ASSAYS);
  EXPECT_EQ(tablesIn(e), 4);
  EXPECT_EQ(cell(e->currentPage()->bleeds, 0, 0), "8-0");
  EXPECT_EQ(cell(e->currentPage()->schedule, 0, 1), "Vaccine 7");
  shot(e, "vaccine-editor-many-assays.png", false);
  typeIn(e->titleField, "Many, renamed");
  save(e);
  ASSERT_FALSE(isOpen(e));
  const std::vector<sVaccineBlock> saved = cVaccineDefs::parse(defs("MANY").c_str());
  ASSERT_EQ(saved.size(), blocks.size());
  for (size_t i = 0; i < blocks.size(); i++) {
    EXPECT_EQ(S(saved[i].assay), S(blocks[i].assay));
    ASSERT_FALSE(saved[i].bleeds.empty() || saved[i].schedule.empty() || saved[i].schedule[0].size() < 2) << i;
    EXPECT_EQ(S(saved[i].bleeds[0]), S(blocks[i].bleeds[0])) << i;
    EXPECT_EQ(S(saved[i].schedule[0][1]), S(blocks[i].schedule[0][1])) << i;
  }
}

// A program of six assays, each page's first bleed "i+1-0" and first vaccine
// "Vaccine i", stored under `id`.
std::vector<sVaccineBlock> sixAssays(const char* id) {
  std::vector<sVaccineBlock> blocks(6);
  for (int i = 0; i < 6; i++) {
    blocks[i].assay = FXStringFormat("A%02d", i);
    blocks[i].bleeds = {FXStringFormat("%d-0", i + 1), FXStringFormat("%d-2", i + 1)};
    blocks[i].schedule = {{FXStringFormat("%d-1", i), FXStringFormat("Vaccine %d", i), "Maker", "live", "eye", "1"},
                          {FXStringFormat("%d-3", i), FXStringFormat("Booster %d", i)}};
  }
  EXPECT_TRUE(cVaccineManager::addVaccine(id, "Six", cVaccineDefs::compose(blocks), ""));
  return blocks;
}

// What keeps editor e from showing the page of item i, stored as block `b`,
// with its tables, in words (empty: it shows it). The page record is read as
// it is: asking for the page would build it.
std::string pageFaults(cMDIVaccine* e, int i, int b) {
  std::string faults;
  auto fault = [&](bool is, const std::string& what) {
    if (is) faults += what + "; ";
  };
  // The window on the screen, then laid out and mapped as the choice left it.
  kvWaitShown(e->switcher);
  kvPump();
  const sAssayPage* p = static_cast<const sAssayPage*>(e->assayList->getItemData(i));
  fault(e->assayList->getCurrentItem() != i, "another item chosen");
  if (!p || !p->frame || !p->schedule || !p->bleeds) return faults + "no tables";
  fault(e->switcher->getCurrent() != e->switcher->indexOfChild(p->frame), "the switcher shows another page");
  for (int k = 0; k < e->getAssayCount(); k++) {
    const sAssayPage* other = static_cast<const sAssayPage*>(e->assayList->getItemData(k));
    fault(k != i && other->frame && other->frame->shown(), "page " + std::to_string(k) + " shows too");
  }
  fault(!p->frame->shown() || !p->frame->id(), "the page is not shown");
  fault(p->schedule->getHeight() <= 1 || p->bleeds->getHeight() <= 1 || !kvViewable(p->schedule) ||
            !kvViewable(p->bleeds),
        "a table is not on the screen");
  fault(S(p->bleeds->getItemText(0, 0)) != S(FXStringFormat("%d-0", b + 1)), "another page's bleeds");
  fault(S(p->schedule->getItemText(0, 1)) != S(FXStringFormat("Vaccine %d", b)), "another page's schedule");
  fault(S(e->detailsBox->getText()) != S(kvText("str_vacmdi_details")) + " (" + S(e->assayList->getItemText(i)) + ")",
        "the box names another assay");
  return faults;
}

// Choosing an assay in the list shows that assay's page with its tables: on
// opening, the first choice, a second, one shown before, after a save, after
// an assay's rename reached the window and after the page shown was taken
// off. A page built when first shown came up behind the one shown before.
TEST_F(VaccineEditor, ChoosingAnAssayShowsItsPage) {
  sixAssays("SIX");
  cMDIVaccine* e = openStored("SIX");
  ASSERT_NE(e, nullptr);
  auto choose = [&](int i) {
    e->assayList->setCurrentItem(i);
    kvCommand(e, cMDIVaccine::ID_LB_ASSAYS);
  };
  const struct {
    const char* name;
    std::function<void()> step;
    int shown, block;  // the item shown and its stored block
  } steps[] = {
      {"opened", [] {}, 0, 0},
      {"the first choice", [&] { choose(3); }, 3, 3},
      {"a second choice", [&] { choose(5); }, 5, 5},
      {"one shown before", [&] { choose(3); }, 3, 3},
      {"the one shown at opening", [&] { choose(0); }, 0, 0},
      {"after a save",
       [&] {
         typeIn(e->titleField, "Six, saved");
         ASSERT_TRUE(e->saveData());
         choose(4);
       },
       4, 4},
      {"after an assay's rename",
       [&] {
         CaseChange change;
         change.setText(0, "A01");
         change.setText(1, "B01");
         cMDIVaccine::refreshAll(change);
         choose(1);
       },
       1, 1},
      {"after the page shown was taken off",
       [&] {
         choose(2);
         kvMessage::answers = {MBOX_CLICKED_YES};
         kvCommand(e, cMDIVaccine::ID_DEL);
       },
       0, 0},
      {"a page built after one was taken off", [&] { choose(4); }, 4, 5},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.name);
    s.step();
    EXPECT_EQ(pageFaults(e, s.shown, s.block), "");
  }
  shot(e, "vaccine-editor-chosen-page.png", false);
  e->close(false);
}

// An assay chosen while the window is made, before it shows: the window
// comes up with that page and its tables.
TEST_F(VaccineEditor, AnAssayChosenBeforeTheWindowShowsComesUpWithIt) {
  sixAssays("EARLY");
  cMDIVaccine* e =
      new cMDIVaccine(win->getMdiClient(), "EARLY", nullptr, win->getMdiMenu(), MDI_TRACKING, 0, 0, 700, 500);
  ASSERT_TRUE(e->loadVaccine("EARLY"));
  e->assayList->setCurrentItem(2);
  kvCommand(e, cMDIVaccine::ID_LB_ASSAYS);
  e->create();
  e->setFocus();
  EXPECT_EQ(pageFaults(e, 2, 2), "");
  e->assayList->setCurrentItem(0);
  kvCommand(e, cMDIVaccine::ID_LB_ASSAYS);
  EXPECT_EQ(pageFaults(e, 0, 0), "");
  shot(e, "vaccine-editor-chosen-early.png", false);
  e->close(false);
}

// A save stores every page as it was loaded whether it was shown or not: the
// same program saved from a window that showed every page and from one that
// showed only the first is stored alike.
TEST_F(VaccineEditor, PagesNeverShownAreStoredAsShownOnes) {
  sixAssays("SHOWN");
  sixAssays("UNSHOWN");
  for (const char* id : {"SHOWN", "UNSHOWN"}) {
    SCOPED_TRACE(id);
    cMDIVaccine* e = openStored(id);
    ASSERT_NE(e, nullptr);
    if (std::string(id) == "SHOWN")
      for (int i = 0; i < e->getAssayCount(); i++) {
        e->assayList->setCurrentItem(i);
        kvCommand(e, cMDIVaccine::ID_LB_ASSAYS);
      }
    typeIn(e->titleField, "saved");
    save(e);
    ASSERT_FALSE(isOpen(e));
  }
  EXPECT_EQ(defs("UNSHOWN"), defs("SHOWN"));
  const std::vector<sVaccineBlock> saved = cVaccineDefs::parse(defs("UNSHOWN").c_str());
  ASSERT_EQ(saved.size(), 6u);
  EXPECT_EQ(S(saved[5].schedule[1][1]), "Booster 5");
  EXPECT_EQ(S(saved[5].bleeds[1]), "6-2");
}

// A program naming an assay that has no row keeps that block, under its id,
// through a load and a save.
TEST_F(VaccineEditor, AnAssayWithoutARowKeepsItsBlock) {
  const std::string stored = "2\rGONE\n3-0\t\nMa5\tx\t\t\t\t\t\n\rIBV\n1-0";
  ASSERT_TRUE(db->exec("INSERT INTO t_vaccines (id, title, solid, assays_defs, comments) VALUES ('OLD', 'old', '0', '" +
                       stored + "', '');"));
  cMDIVaccine* e = openStored("OLD");
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(items(e), (std::vector<std::string>{"GONE - ", "IBV - Bronchitis"}));
  EXPECT_EQ(S(e->page(0)->assay), "GONE");
  typeIn(e->titleField, "renamed");
  save(e);
  ASSERT_FALSE(isOpen(e));
  cMDIVaccine* again = openStored("OLD");
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(S(again->page(0)->assay), "GONE");
  EXPECT_EQ(cell(again->page(0)->bleeds, 0, 0), "3-0");
  EXPECT_EQ(cell(again->page(0)->schedule, 0, 0), "Ma5");
  EXPECT_EQ(cell(again->page(0)->schedule, 0, 1), "x");
  EXPECT_EQ(defs("OLD").substr(0, 8), "2\rGONE\n3");
  again->close(false);
}

// A count far beyond the blocks builds the pages there are.
TEST_F(VaccineEditor, AStoredCountBeyondTheTextBuildsThePagesThereAre) {
  const std::string stored = "1000000" + untouched("IBV").substr(1);
  ASSERT_TRUE(cVaccineManager::addVaccine("BIG", "big", stored.c_str(), ""));
  cMDIVaccine* e = openStored("BIG");
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(items(e), std::vector<std::string>{"IBV - Bronchitis"});
  e->close(false);
}

// A rename in the assay editor reaches every open program window; saving a
// program afterwards stores the new id.
TEST_F(VaccineEditor, ARenamedAssayReachesTheOpenPrograms) {
  ASSERT_TRUE(cVaccineManager::addVaccine("P1", "one", untouched("IBV").c_str(), ""));
  ASSERT_TRUE(cVaccineManager::addVaccine("P2", "two", untouched("IBV").c_str(), ""));
  ASSERT_TRUE(cVaccineManager::addVaccine("P3", "three", untouched("IBV").c_str(), ""));
  cMDIVaccine* first = openStored("P1");
  cMDIVaccine* second = openStored("P2");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  first->close(false);
  cMDIVaccine* third = openStored("P3");
  ASSERT_NE(third, nullptr);
  EXPECT_NE(second->getWindowNumber(), third->getWindowNumber());
  attach(third, {at("NDV")});  // unsaved, with NDV after IBV

  cMDIAssay* assay = dynamic_cast<cMDIAssay*>(win->getWindow(
      cAssayManager::editAssay(win->getMdiClient(), win->getMdiMenu(), "IBV")));
  ASSERT_NE(assay, nullptr);
  typeIn(assay->getIdField(), "IBV2");
  typeIn(assay->titleField, "Bronchitis 2");
  kvCommand(assay, cMDIAssay::ID_SAVE);
  kvPump();
  ASSERT_FALSE(isOpen(assay));
  for (cMDIVaccine* e : {second, third}) {
    EXPECT_EQ(items(e)[0], "IBV2 - Bronchitis 2");
    EXPECT_EQ(S(e->page(0)->assay), "IBV2");
  }
  EXPECT_TRUE(second->isSaved());
  EXPECT_FALSE(third->isSaved());
  EXPECT_EQ(S(second->getTitle()), "P2");
  EXPECT_EQ(defs("P2"), untouched("IBV2"));

  save(third);
  ASSERT_FALSE(isOpen(third));
  EXPECT_EQ(defs("P3").substr(0, 8), "2\rIBV2\n0");
  second->close(false);
}

// What is copied in an editor stays on the clipboard once the editor is
// closed: pasted into another editor, and read by another program. Typed
// through the X server, as a user types it.
TEST_F(VaccineEditor, CopiedTextOutlivesItsEditor) {
  if (!kvXInputAvailable()) GTEST_SKIP() << "the display has no XTEST extension";
  win->show();
  win->raise();
  win->setFocus();
  ASSERT_TRUE(kvWaitFor([&] { return win->hasFocus(); })) << "the main window has no keyboard focus";
  auto focus = [&](cMDIVaccine* e) {
    win->getMdiClient()->setActiveChild(e, false);
    e->titleField->setFocus();
    kvPump();
  };

  cMDIVaccine* first = openNew();
  ASSERT_NE(first, nullptr);
  focus(first);
  first->titleField->setText("Broilers, spring flocks");
  first->titleField->selectAll();
  kvXCtrlKey(KEY_c);
  FXString copied;
  ASSERT_TRUE(kvWaitFor(
      [&] { return win->getDNDData(FROM_CLIPBOARD, FXWindow::utf8Type, copied) && copied == "Broilers, spring flocks"; }))
      << "not copied";
  kvMessage::answers = {MBOX_CLICKED_NO};
  kvCommand(first, cMDIVaccine::ID_CLOSE);
  kvPump();
  ASSERT_FALSE(isOpen(first));
  kvMessage::answers.clear();
  EXPECT_EQ(kvXClipboardOfOthers(), "Broilers, spring flocks");

  cMDIVaccine* second = openNew();
  ASSERT_NE(second, nullptr);
  focus(second);
  second->titleField->setText("");
  kvXCtrlKey(KEY_v);
  // A mark after the paste: it comes whether or not the paste brought anything.
  kvXType("#");
  kvWaitFor([&] { return second->titleField->getText().right(1) == "#"; });
  EXPECT_EQ(second->titleField->getText(), "Broilers, spring flocks#");
}

}  // namespace
