/*
 * Drives a small breed editor built on cMDIRecordEditor through opening, Enter on the id field,
 * saving and closing against a test database, with message boxes answered from the
 * kvMessage::answers queue and recorded in kvMessage::shown. The table-driven cases check the
 * boxes shown, the window's title, id field, stored id and saved flag, its registry entry in the
 * main window, and the t_breeds rows afterwards. Further tests cover a rename followed by
 * reopening the old id, opening a missing record, and writes that a trigger refuses.
 */
#include <gtest/gtest.h>

#include <fxkeys.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "cBreedManager.h"
#include "cLanguage.h"
#include "cMDIRecordEditor.h"
#include "cWinMain.h"
#include "core.h"
#include "kvConnect.h"
#include "kvHooks.h"
#include "kvMessage.h"
#include "kvTest.h"
#include "kvTestDatabase.h"
#include "kvTestSupport.h"
#include "kvTestTyping.h"
#include "kvWiring.h"

namespace {

// This is a global shared by every test, so the fixture's SetUp sets it back to zero; the cases
// expect one rise for each write that succeeds.
int refreshes = 0;

// Ties the breed manager's functions and two message keys to the shared skeleton: the cases show
// str_openbre after opening an id that has no row, and str_erasebresolid after saving the solid
// row S.
const sRecordEditorKind breedKind = {
    KV_EDITOR_BREED,
    cBreedManager::breedExists,
    cBreedManager::breedSolid,
    cBreedManager::getNewID,
    cBreedManager::getBreed,
    "str_openbre",
    "str_erasebresolid",
    true,
    [] { refreshes++; },
};

}  // namespace

// The smallest editor on the shared skeleton: a breed's id and title.
class cTestBreedEditor : public cMDIRecordEditor {
  FXDECLARE(cTestBreedEditor)
protected:
  // FXIMPLEMENT creates objects through a default constructor, so one is kept here, out of public
  // reach.
  cTestBreedEditor() {}

public:
  // The values run from 55 to 59; the map's SEL_CHANGED range from ID_ID to ID_TITLE relies on the
  // two field ids being adjacent.
  enum { ID_ID = 55, ID_TITLE, ID_SAVE, ID_PRINT, ID_CLOSE };
  cTestBreedEditor(FXMDIClient* client, const FXString& title, FXIcon* icon, FXPopup* menu, FXuint options, FXint x,
                   FXint y, FXint w, FXint h)
      : cMDIRecordEditor(breedKind, client, title, icon, menu, options, x, y, w, h) {
    FXVerticalFrame* frame = new FXVerticalFrame(this, LAYOUT_FILL_X | LAYOUT_FILL_Y);
    FXTextField* id = new FXTextField(frame, 20, this, ID_ID);
    titleField = new FXTextField(frame, 20, this, ID_TITLE);
    new FXButton(frame, "Save", nullptr, this, ID_SAVE);
    new FXButton(frame, "Close", nullptr, this, ID_CLOSE);
    // The skeleton reads and writes the id through this field, and the tests reach it with
    // getIdField().
    setIdField(id);
  }
  // Public entry to the protected loadRecord, installed as the breed opener in the fixture's
  // SetUp.
  bool loadTestBreed(const FXString& id) { return loadRecord(id); }
  FXTextField* titleField = nullptr;

protected:
  // Only the title is decoded here, from column 1 of the first row.
  void decodeRow(const cDataResult& row) override { titleField->setText(row.getCellString(0, 1)); }
  // An empty old id means no row exists yet, so the record is added; otherwise the row under the
  // old id is written, which moves it to the new id when the two differ.
  bool storeRecord(const FXString& oldId, const FXString& newId) override {
    if (oldId.empty()) return cBreedManager::addBreed(newId, titleField->getText(), "");
    return cBreedManager::setBreed(oldId, newId, titleField->getText(), "");
  }
};

// Enter in the id field goes to onCmdTfId, an edit in either field goes to onCmdUpdateData, and
// the two buttons go to save and close.
FXDEFMAP(cTestBreedEditor) cTestBreedEditorMap[] = {
    FXMAPFUNC(SEL_COMMAND, cTestBreedEditor::ID_ID, cTestBreedEditor::onCmdTfId),
    FXMAPFUNCS(SEL_CHANGED, cTestBreedEditor::ID_ID, cTestBreedEditor::ID_TITLE, cTestBreedEditor::onCmdUpdateData),
    FXMAPFUNC(SEL_COMMAND, cTestBreedEditor::ID_SAVE, cTestBreedEditor::onCmdSave),
    FXMAPFUNC(SEL_COMMAND, cTestBreedEditor::ID_PRINT, cTestBreedEditor::onCmdPrint),
    FXMAPFUNC(SEL_COMMAND, cTestBreedEditor::ID_CLOSE, cTestBreedEditor::onCmdClose),
};
FXIMPLEMENT(cTestBreedEditor, cMDIRecordEditor, cTestBreedEditorMap, ARRAYNUMBER(cTestBreedEditorMap))

class RecordEditor : public kvWindowTest {
protected:
  void SetUp() override {
    kvWindowTest::SetUp();
    kvConnectWindows();
    // After this, the manager's breed editors are cTestBreedEditor objects, which editor() below
    // relies on when it casts.
    kvWiring.editors[KV_EDITOR_BREED] = kvRecordEditorOpener(&cTestBreedEditor::loadTestBreed);
    win = kvOpenMainWindow();
    db = new kvTestDatabase("poultry", "editors");
    ASSERT_TRUE(db->opened());
    refreshes = 0;
    // Without this, boxes recorded by an earlier test would show up in boxes().
    kvMessage::shown.clear();
  }
  void TearDown() override {
    kvWindowTest::TearDown();  // before the window goes, which could take an answer
    delete win;
    // Runs whatever the main window's deletion queued, so that the database is deleted last.
    kvPump();
    delete db;
  }
  // Looks the title up in the main window's registry; the result is null when nothing is
  // registered under it or the window is of another type.
  cTestBreedEditor* editor(const FXString& id) { return dynamic_cast<cTestBreedEditor*>(win->getWindow(id)); }
  // The manager's return value is used as the registry key, so a null here means the opened window
  // is not registered under it.
  cTestBreedEditor* openNew() { return editor(cBreedManager::newBreed(win->getMdiClient(), win->getMdiMenu())); }
  cTestBreedEditor* openStored(const FXString& id) {
    return editor(cBreedManager::editBreed(win->getMdiClient(), win->getMdiMenu(), id));
  }
  bool isOpen(FXWindow* window) {
    for (FXWindow* w = win->getMdiClient()->getFirst(); w; w = w->getNext())
      if (w == window) return true;
    return false;
  }
  // Returns rows as id|title|solid in insertion order, the form the cases use.
  std::vector<std::string> breeds() { return db->rows("SELECT id,title,solid FROM t_breeds ORDER BY rowid;"); }
  // Each recorded box becomes the last listed key its text contains, or ? when none matches, so
  // expectations compare keys rather than translated text.
  std::vector<std::string> boxes() {
    std::vector<std::string> keys;
    for (const auto& box : kvMessage::shown) {
      std::string key = "?";
      for (const char* k : {"str_qsave", "str_invalid_duplid", "str_erasebresolid", "str_openbre", "str_sqlerror"})
        if (box.text.find(kvText(k)) >= 0) key = k;
      keys.push_back(key);
    }
    return keys;
  }
  cWinMain* win = nullptr;
  kvTestDatabase* db = nullptr;
};

namespace {

// An id the editor drew from the manager's counter.
bool isFreshId(const FXString& id) { return id.left(7) == "Breed #"; }

// One scenario for FollowTheSkeleton: how the editor is opened, how the boxes are answered, the
// action taken, and the state it must leave. The title, field, storedId and saved fields are
// checked only while the window is still open.
struct EditorCase {
  const char* name;
  const char* open;  // a stored breed, or null for a new editor
  std::deque<FXint> answers;
  // Acts on the editor; leaves it as the window to check (null: closed).
  std::function<cTestBreedEditor*(cTestBreedEditor*)> act;
  std::vector<std::string> boxes;
  // The window afterwards, when still open ("*fresh*": an id of the counter).
  const char* title;
  const char* field;
  // The id whose row a save would change; the case that saves twice shows that stored id A stays
  // until the write lands.
  const char* storedId;
  bool saved;
  std::vector<std::string> rows;  // t_breeds afterwards, "*fresh*" as above
  int refreshes;
};

// A saved window closes once the command has returned.
cTestBreedEditor* save(cTestBreedEditor* e) {
  // Pumping lets the close that a successful save queues take place before the case goes on.
  kvCommand(e, cTestBreedEditor::ID_SAVE);
  kvPump();
  // The same pointer is returned either way; only the cases that expect a refused save use it as
  // the window to check.
  return e;
}

// Every case starts from rows A, B and S, of which S alone is solid.
const std::vector<EditorCase> cases = {
    {"NewEditorClosedAtOnceAsksAndNoWritesNothing", nullptr, {MBOX_CLICKED_NO},
     [](cTestBreedEditor* e) -> cTestBreedEditor* {
       // With no edits and No to the save question, the window goes and no row is written.
       kvCommand(e, cTestBreedEditor::ID_CLOSE);
       kvPump();
       return nullptr;
     },
     {"str_qsave"}, nullptr, nullptr, nullptr, false, {"A|Angus|0", "B|Brahman|0", "S|Silkie|1"}, 0},
    {"EnterOnTheUnchangedId", "A", {},
     [](cTestBreedEditor* e) {
       kvEnter(e->getIdField());
       return e;
     },
     {}, "A", "A", "A", false, {"A|Angus|0", "B|Brahman|0", "S|Silkie|1"}, 0},
    {"EnterOnAnEmptyFieldPutsTheTitleBack", "A", {},
     [](cTestBreedEditor* e) {
       // An emptied id field gets the window's title A back on Enter.
       kvType(e->getIdField(), "");
       kvEnter(e->getIdField());
       return e;
     },
     {}, "A", "A", "A", false, {"A|Angus|0", "B|Brahman|0", "S|Silkie|1"}, 0},
    {"EnterOnAnotherRecordsIdWarnsAndPutsTheTitleBack", "A", {MBOX_CLICKED_OK},
     [](cTestBreedEditor* e) {
       // B belongs to another row, so after the duplicate warning the field shows A again.
       kvType(e->getIdField(), "B");
       kvEnter(e->getIdField());
       return e;
     },
     {"str_invalid_duplid"}, "A", "A", "A", false, {"A|Angus|0", "B|Brahman|0", "S|Silkie|1"}, 0},
    {"EnterOnTheNoneIdWarns", "A", {MBOX_CLICKED_OK},
     [](cTestBreedEditor* e) {
       kvType(e->getIdField(), "---");
       kvEnter(e->getIdField());
       return e;
     },
     {"str_invalid_duplid"}, "A", "A", "A", false, {"A|Angus|0", "B|Brahman|0", "S|Silkie|1"}, 0},
    {"EnterOnAFreeIdKeepsItWithoutRetitling", "A", {},
     [](cTestBreedEditor* e) {
       // C is free, so the field keeps it, while the title and stored id stay A and nothing is
       // written.
       kvType(e->getIdField(), "C");
       kvEnter(e->getIdField());
       return e;
     },
     {}, "A", "C", "A", false, {"A|Angus|0", "B|Brahman|0", "S|Silkie|1"}, 0},
    {"StoredRecordSavedUnderAnotherRecordsIdGetsAFreshIdAndWritesNothing", "A", {MBOX_CLICKED_OK},
     [](cTestBreedEditor* e) {
       // Saving a stored row under B's id is refused: the window is retitled to a fresh id from
       // the manager's counter, the stored id stays A, and no row changes.
       kvType(e->titleField, "Aberdeen Angus");
       kvType(e->getIdField(), "B");
       return save(e);
     },
     {"str_invalid_duplid"}, "*fresh*", "*fresh*", "A", false, {"A|Angus|0", "B|Brahman|0", "S|Silkie|1"}, 0},
    {"AfterTheRefusalTheNextSaveUpdatesTheSameRowUnderTheFreshId", "A", {MBOX_CLICKED_OK},
     [](cTestBreedEditor* e) {
       kvType(e->titleField, "Aberdeen Angus");
       kvType(e->getIdField(), "B");
       // The first save is refused as above; the second writes the edit into row A, now under the
       // fresh id, and closes the window.
       save(e);
       save(e);
       return nullptr;
     },
     {"str_invalid_duplid"}, nullptr, nullptr, nullptr, false,
     {"*fresh*|Aberdeen Angus|0", "B|Brahman|0", "S|Silkie|1"}, 1},
    {"NewRecordUnderAnExistingIdIsRefusedAndTheNextSaveInserts", nullptr, {MBOX_CLICKED_OK},
     [](cTestBreedEditor* e) {
       kvType(e->titleField, "Cornish");
       kvType(e->getIdField(), "A");
       save(e);
       // A refused new record still has no stored id, so the next save inserts a row under the
       // fresh id.
       EXPECT_TRUE(e->getStoredId().empty());
       save(e);
       return nullptr;
     },
     {"str_invalid_duplid"}, nullptr, nullptr, nullptr, false,
     {"A|Angus|0", "B|Brahman|0", "S|Silkie|1", "*fresh*|Cornish|0"}, 1},
    {"BuiltInRecordIsNotWrittenAndSaveClosesTheWindow", "S", {MBOX_CLICKED_OK},
     [](cTestBreedEditor* e) {
       // Saving the solid row S writes nothing, yet the window still closes.
       kvType(e->titleField, "Changed");
       save(e);
       return nullptr;
     },
     {"str_erasebresolid"}, nullptr, nullptr, nullptr, false, {"A|Angus|0", "B|Brahman|0", "S|Silkie|1"}, 0},
    {"YesInTheCloseQuestionWithARefusedSaveKeepsTheWindow", "A", {MBOX_CLICKED_YES, MBOX_CLICKED_OK},
     [](cTestBreedEditor* e) {
       // Close asks whether to save, Yes tries the save, the duplicate B is refused, and the
       // window stays under a fresh id with nothing written.
       kvType(e->getIdField(), "B");
       kvCommand(e, cTestBreedEditor::ID_CLOSE);
       kvPump();
       return e;
     },
     {"str_qsave", "str_invalid_duplid"}, "*fresh*", "*fresh*", "A", false,
     {"A|Angus|0", "B|Brahman|0", "S|Silkie|1"}, 0},
    {"CancelInTheCloseQuestionKeepsTheWindow", "A", {MBOX_CLICKED_CANCEL},
     [](cTestBreedEditor* e) {
       kvType(e->titleField, "Aberdeen Angus");
       kvCommand(e, cTestBreedEditor::ID_CLOSE);
       kvPump();
       return e;
     },
     {"str_qsave"}, "A", "A", "A", false, {"A|Angus|0", "B|Brahman|0", "S|Silkie|1"}, 0},
    {"EmptyIdAtSaveStoresUnderTheWindowTitle", nullptr, {},
     [](cTestBreedEditor* e) {
       kvType(e->titleField, "Cornish");
       // An id of blanks alone counts as empty, so the row is inserted under the new window's
       // title, which is a fresh id.
       kvType(e->getIdField(), "  ");
       save(e);
       return nullptr;
     },
     {}, nullptr, nullptr, nullptr, false, {"A|Angus|0", "B|Brahman|0", "S|Silkie|1", "*fresh*|Cornish|0"}, 1},
    {"BlanksAroundASavedIdAreNotPartOfTheTitle", nullptr, {},
     [](cTestBreedEditor* e) {
       kvType(e->getIdField(), " C' ");
       // saveData is called directly, so the window stays open; the typed text ends as C in the
       // title, the field and the row, whose title column is empty.
       e->saveData();
       return e;
     },
     {}, "C", "C", "C", true, {"A|Angus|0", "B|Brahman|0", "S|Silkie|1", "C||0"}, 1},
};

// Lets gtest print a case by its name in failure messages.
void PrintTo(const EditorCase& c, std::ostream* os) { *os << c.name; }

class EditorStates : public RecordEditor, public ::testing::WithParamInterface<EditorCase> {};

// The want string may hold one *fresh* marker: got must start with the text before it and end with
// the text after it, and the middle must pass isFreshId. For example, *fresh*|Cornish|0 matches
// Breed #7|Cornish|0 because the middle is Breed #7.
bool matches(const std::string& want, const std::string& got) {
  const std::string fresh = "*fresh*";
  size_t at = want.find(fresh);
  if (at == std::string::npos) return want == got;
  std::string before = want.substr(0, at), after = want.substr(at + fresh.size());
  if (got.compare(0, before.size(), before) != 0) return false;
  // Keeps the prefix and suffix from overlapping, which would also make the suffix offset below
  // wrap around.
  if (got.size() < before.size() + after.size()) return false;
  if (got.compare(got.size() - after.size(), after.size(), after) != 0) return false;
  return isFreshId(got.substr(before.size(), got.size() - before.size() - after.size()).c_str());
}

}  // namespace

TEST_P(EditorStates, FollowTheSkeleton) {
  const EditorCase& c = GetParam();
  ASSERT_TRUE(db->exec("INSERT INTO t_breeds VALUES('A','Angus','0','');"
                       "INSERT INTO t_breeds VALUES('B','Brahman','0','');"
                       "INSERT INTO t_breeds VALUES('S','Silkie','1','');"));
  cTestBreedEditor* e = c.open ? openStored(c.open) : openNew();
  ASSERT_TRUE(e);
  // A stored breed opens saved, and a new editor opens unsaved.
  EXPECT_EQ(e->isSaved(), c.open != nullptr);
  EXPECT_TRUE(kvMessage::shown.empty());
  // Answers are queued only after opening, so no box shown during the open can take one.
  kvMessage::answers = c.answers;
  std::string title = e->getTitle().text();

  cTestBreedEditor* left = c.act(e);
  EXPECT_EQ(boxes(), c.boxes);
  EXPECT_TRUE(kvMessage::answers.empty()) << "a box that was expected did not show";
  EXPECT_EQ(refreshes, c.refreshes);
  if (left) {
    ASSERT_TRUE(isOpen(left));
    EXPECT_TRUE(matches(c.title, left->getTitle().text())) << left->getTitle().text();
    EXPECT_TRUE(matches(c.field, left->getIdField()->getText().text())) << left->getIdField()->getText().text();
    EXPECT_EQ(left->getStoredId(), c.storedId);
    EXPECT_EQ(left->isSaved(), c.saved);
    // The registry holds the window under its title, and only there.
    EXPECT_EQ(win->getWindow(left->getTitle()), left);
    // After a retitle, the old title must be gone from the registry.
    if (left->getTitle() != title.c_str()) {
      EXPECT_FALSE(win->isWindow(title.c_str()));
    }
  } else {
    EXPECT_FALSE(isOpen(e));
    EXPECT_FALSE(win->isWindow(title.c_str()));
  }
  std::vector<std::string> rows = breeds();
  ASSERT_EQ(rows.size(), c.rows.size()) << ::testing::PrintToString(rows);
  for (size_t i = 0; i < rows.size(); i++) EXPECT_TRUE(matches(c.rows[i], rows[i])) << rows[i];
}

INSTANTIATE_TEST_SUITE_P(Breeds, EditorStates, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<EditorCase>& info) { return info.param.name; });

// Renaming A to A2 moves the registry entry with it, closing the window removes the entry, and a
// new row A later opens in a new editor rather than the closed one.
TEST_F(RecordEditor, SavedUnderAnotherIdAndClosedLeavesNoEntryAndTheOldIdOpensANewEditor) {
  ASSERT_TRUE(db->exec("INSERT INTO t_breeds VALUES('A','Angus','0','');"));
  cTestBreedEditor* e = openStored("A");
  ASSERT_TRUE(e);
  kvType(e->getIdField(), "A2");
  EXPECT_TRUE(e->saveData());
  // While open, it stands under the id it shows.
  EXPECT_EQ(win->getWindow("A2"), e);
  EXPECT_FALSE(win->isWindow("A"));
  kvCommand(e, cTestBreedEditor::ID_CLOSE);
  kvPump();
  EXPECT_FALSE(isOpen(e));
  EXPECT_FALSE(win->isWindow("A"));
  EXPECT_FALSE(win->isWindow("A2"));

  // A new row under the old id; reopening A must load its title into a new editor.
  ASSERT_TRUE(db->exec("INSERT INTO t_breeds VALUES('A','Andalusian','0','');"));
  cTestBreedEditor* again = openStored("A");
  ASSERT_TRUE(again);
  EXPECT_TRUE(isOpen(again));
  EXPECT_EQ(again->titleField->getText(), "Andalusian");
  EXPECT_TRUE(again->isSaved());
}

// Opening an id with no row shows the str_openbre box, answered OK, and leaves an editor that
// saves like a new one, inserting under the title Gone.
TEST_F(RecordEditor, MissingRecordLeavesAnEmptyEditorTitledWithTheIdWhoseSaveInserts) {
  kvMessage::answers = {MBOX_CLICKED_OK};
  cTestBreedEditor* e = openStored("Gone");
  ASSERT_TRUE(e);
  EXPECT_EQ(boxes(), std::vector<std::string>{"str_openbre"});
  EXPECT_EQ(e->getTitle(), "Gone");
  EXPECT_EQ(e->getIdField()->getText(), "Gone");
  EXPECT_TRUE(e->getStoredId().empty());
  EXPECT_FALSE(e->isSaved());
  kvType(e->titleField, "Gascon");
  EXPECT_TRUE(e->saveData());
  EXPECT_EQ(breeds(), std::vector<std::string>{"Gone|Gascon|0"});
}

// A write the database refuses: the editor stays as it was, unsaved, and a
// later save once the write works stores the record, exactly once.
struct FailedWrite {
  const char* name;
  const char* open;     // stored breed, or null for a new one
  // Either UPDATE or INSERT; a trigger that aborts this statement is created before the editor
  // opens.
  const char* trigger;  // the statement the database refuses
  // Typed into the id field before the first save; the row written at the end carries this id.
  const char* typedId;
};

void PrintTo(const FailedWrite& c, std::ostream* os) { *os << c.name; }

class FailedWrites : public RecordEditor, public ::testing::WithParamInterface<FailedWrite> {};

TEST_P(FailedWrites, KeepTheEditorUnsavedAndALaterSaveStoresTheRecord) {
  const FailedWrite& c = GetParam();
  ASSERT_TRUE(db->exec("INSERT INTO t_breeds VALUES('A','Angus','0','');"));
  // The BEFORE trigger aborts every statement of this kind on t_breeds, so the editor's write
  // fails.
  ASSERT_TRUE(db->exec(std::string("CREATE TRIGGER refuse BEFORE ") + c.trigger +
                       " ON t_breeds BEGIN SELECT RAISE(ABORT,'refused'); END;"));
  cTestBreedEditor* e = c.open ? openStored(c.open) : openNew();
  ASSERT_TRUE(e);
  const FXString title = e->getTitle(), stored = e->getStoredId();
  kvType(e->titleField, "Dorking");
  kvType(e->getIdField(), c.typedId);

  // The database's error box, answered No.
  kvMessage::answers = {MBOX_CLICKED_NO};
  // The failed write shows str_sqlerror; after the No answer the window keeps its title, stored id
  // and edits.
  kvCommand(e, cTestBreedEditor::ID_SAVE);
  kvPump();
  EXPECT_EQ(boxes(), std::vector<std::string>{"str_sqlerror"});
  ASSERT_TRUE(isOpen(e));
  EXPECT_FALSE(e->isSaved());
  EXPECT_EQ(e->getStoredId(), stored);
  EXPECT_EQ(e->getTitle(), title);
  EXPECT_EQ(win->getWindow(title), e);
  EXPECT_EQ(e->titleField->getText(), "Dorking");
  EXPECT_EQ(refreshes, 0);
  EXPECT_EQ(breeds(), std::vector<std::string>{"A|Angus|0"});

  // Closing asks; Cancel keeps the edits.
  kvMessage::shown.clear();
  kvMessage::answers = {MBOX_CLICKED_CANCEL};
  // The edits are still unsaved, so closing asks first.
  kvCommand(e, cTestBreedEditor::ID_CLOSE);
  kvPump();
  EXPECT_EQ(boxes(), std::vector<std::string>{"str_qsave"});
  ASSERT_TRUE(isOpen(e));

  ASSERT_TRUE(db->exec("DROP TRIGGER refuse;"));
  kvMessage::shown.clear();
  kvCommand(e, cTestBreedEditor::ID_SAVE);
  kvPump();
  // A successful save shows no box at all, not even the close question.
  EXPECT_TRUE(kvMessage::shown.empty());
  EXPECT_FALSE(isOpen(e));
  EXPECT_EQ(refreshes, 1);
  const std::string written = std::string(c.typedId) + "|Dorking|0";
  // A stored A is changed or renamed in place, so it remains the only row; a new record comes
  // after A.
  const std::vector<std::string> expected =
      c.open ? std::vector<std::string>{written} : std::vector<std::string>{"A|Angus|0", written};
  EXPECT_EQ(breeds(), expected);
}

INSTANTIATE_TEST_SUITE_P(Breeds, FailedWrites,
                         ::testing::Values(FailedWrite{"ChangeOfAStoredRecord", "A", "UPDATE", "A"},
                                           FailedWrite{"RenameOfAStoredRecord", "A", "UPDATE", "D"},
                                           FailedWrite{"NewRecord", nullptr, "INSERT", "D"}),
                         [](const ::testing::TestParamInfo<FailedWrite>& info) { return info.param.name; });
