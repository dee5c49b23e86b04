/*
 * Parameterized window tests of the four directory editors, for owners, growers, veterinarians and
 * breeds. Each Directory entry gives the table and its shown columns, the field and button
 * selectors, label and message keys, and sizes. It also gives the manager functions that open a
 * new or stored record, and the columns elsewhere that hold the record's id. DirectoryEditor opens
 * editors through those functions, and seeds and reads rows with SQL through db. It types into
 * fields with kvType, then checks the form, the stored rows and the message boxes.
 * SmallScreenDirectoryEditor reruns the fixture on a 1024 × 768 screen to check where editors are
 * placed.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "cBreedManager.h"
#include "cGrowerManager.h"
#include "cLanguage.h"
#include "cMDIBreed.h"
#include "cMDIContact.h"
#include "cOwnerManager.h"
#include "cVeterinarianManager.h"
#include "cWinMain.h"
#include "core.h"
#include "kvConnect.h"
#include "kvMessage.h"
#include "kvTestDatabase.h"
#include "kvTestSupport.h"
#include "kvTestTyping.h"
#include "recordsTestSupport.h"

namespace {

// One of the four directory tables with what its editor shows of it.
struct Directory {
  // Names the test instances and is what PrintTo shows.
  const char* name;
  const char* table;
  std::vector<const char*> columns;  // shown, in the order of the fields
  std::vector<FXSelector> ids;       // of the fields
  // Language keys of the field labels, in field order, compared with the FXLabel texts found in
  // the editor.
  std::vector<const char*> labels;
  // Language key of the save button's text, compared after its hot key mark is stripped.
  const char* saveKey;
  // Selectors of the save and close buttons, sent to the editor with kvCommand.
  FXSelector saveId, closeId;
  // The editor's minimum size; the height is also its exact height, while the width is only a
  // lower bound.
  FXint width, height;
  const char* titleKey;  // of new ids
  // Key of the warning shown when a stored id is not found.
  const char* openKey;
  // Key of the message shown when saving a built-in record, one stored with solid = 1.
  const char* solidKey;
  // Both open an editor and return the id that win->getWindow finds it by.
  FXString (*newRecord)(FXMDIClient*, FXPopup*);
  FXString (*editRecord)(FXMDIClient*, FXPopup*, const FXString&);
  std::vector<std::pair<const char*, const char*>> references;  // table, column
  // Class name the opened editor must report.
  const char* metaClass;
};

// The three contact tables share one layout except for the second column.
const std::vector<const char*> contactColumns(const char* second) {
  return {"id", second, "address", "city", "state", "zip", "phone", "fax", "email", "comments"};
}
// Selectors 55 to 64 of the contact fields; breeds use 55, 56 and 63, with save and close at 64
// and 66 instead of 65 and 67.
const std::vector<FXSelector> contactIds = {55, 56, 57, 58, 59, 60, 61, 62, 63, 64};

const std::vector<Directory> directories = {
    {"Owners", "t_owners", contactColumns("ctperson"), contactIds,
     {"str_ownmdi_id", "str_ownmdi_ctp", "str_ownmdi_add", "str_ownmdi_city", "str_ownmdi_state", "str_ownmdi_zip",
      "str_ownmdi_phone", "str_ownmdi_fax", "str_ownmdi_email", "str_ownmdi_comments"},
     "str_ownmdi_save", 65, 67, 300, 570, "str_ownmdi_owntitle", "str_openown", "str_eraseownsolid",
     cOwnerManager::newOwner, cOwnerManager::editOwner, {{"t_gnpopulations", "owner_oid"}}, "cMDIOwner"},
    {"Growers", "t_growers", contactColumns("ctperson"), contactIds,
     {"str_grwmdi_id", "str_grwmdi_ctp", "str_grwmdi_add", "str_grwmdi_city", "str_grwmdi_state", "str_grwmdi_zip",
      "str_grwmdi_phone", "str_grwmdi_fax", "str_grwmdi_email", "str_grwmdi_comments"},
     "str_grwmdi_save", 65, 67, 300, 570, "str_grwmdi_grwtitle", "str_opengrw", "str_erasegrwsolid",
     cGrowerManager::newGrower, cGrowerManager::editGrower, {{"t_gnpopulations", "grower_oid"}}, "cMDIGrower"},
    {"Veterinarians", "t_veterinarians", contactColumns("laboratory"), contactIds,
     {"str_vetmdi_id", "str_vetmdi_lab", "str_vetmdi_add", "str_vetmdi_city", "str_vetmdi_state", "str_vetmdi_zip",
      "str_vetmdi_phone", "str_vetmdi_fax", "str_vetmdi_email", "str_vetmdi_comments"},
     "str_vetmdi_save", 65, 67, 300, 570, "str_vetmdi_vettitle", "str_openvet", "str_erasevetsolid",
     cVeterinarianManager::newVeterinarian, cVeterinarianManager::editVeterinarian,
     {{"t_gncases", "veterinarian_oid"}}, "cMDIVeterinarian"},
    {"Breeds", "t_breeds", {"id", "title", "comments"}, {55, 56, 63},
     {"str_bremdi_id", "str_bremdi_title", "str_bremdi_comments"}, "str_bremdi_save", 64, 66, 300, 240,
     "str_bremdi_bretitle", "str_openbre", "str_erasebresolid", cBreedManager::newBreed, cBreedManager::editBreed,
     {{"t_gnpopulations", "breed1"}, {"t_gnpopulations", "breed2"}}, "cMDIBreed"},
};

// Lets gtest show a parameter by its name rather than its bytes.
void PrintTo(const Directory& d, std::ostream* os) { *os << d.name; }

// Comma-separated column names, e.g. "id,title,comments" for breeds.
std::string columnList(const Directory& d) {
  std::string list;
  for (const char* c : d.columns) list += (list.empty() ? "" : ",") + std::string(c);
  return list;
}

// The labels of a window, top to bottom (buttons are not labels here).
void collectLabels(FXWindow* root, std::vector<std::string>& out) {
  for (FXWindow* c = root->getFirst(); c; c = c->getNext()) {
    // The exact metaclass is compared, so subclasses of FXLabel such as buttons are skipped; the
    // recursion collects labels in child order, depth first.
    if (c->getMetaClass() == FXMETACLASS(FXLabel)) out.push_back(static_cast<FXLabel*>(c)->getText().text());
    collectLabels(c, out);
  }
}

}  // namespace

class DirectoryEditor : public RecordWindowTest, public ::testing::WithParamInterface<Directory> {
protected:
  const Directory& dir() { return GetParam(); }
  // Returns null when no window has that id, and checks the class only when one is found.
  cMDIRecordForm* editor(const FXString& id) {
    cMDIRecordForm* e = dynamic_cast<cMDIRecordForm*>(win->getWindow(id));
    if (e) {
      EXPECT_STREQ(e->getClassName(), dir().metaClass);
    }
    return e;
  }
  cMDIRecordForm* openNew() { return editor(dir().newRecord(win->getMdiClient(), win->getMdiMenu())); }
  cMDIRecordForm* openStored(const FXString& id) {
    return editor(dir().editRecord(win->getMdiClient(), win->getMdiMenu(), id));
  }
  // Stores a record whose fields are its id followed by "-" and the column.
  void store(const std::string& id, const char* solid = "0") {
    // The solid column is appended after the shown ones; e.g. store("Old") for breeds inserts
    // 'Old', 'Old-title', 'Old-comments', '0'.
    std::string sql = "INSERT INTO " + std::string(dir().table) + " (" + columnList(dir()) + ",solid) VALUES(";
    for (const char* c : dir().columns)
      sql += "'" + (std::string(c) == "id" ? id : id + "-" + c) + "',";
    sql += "'" + std::string(solid) + "');";
    ASSERT_TRUE(db->exec(sql));
  }
  std::vector<std::string> rows() {
    // One string per row in insertion order, the columns joined by "|" with solid last, as the
    // expectations build them.
    return db->rows("SELECT " + columnList(dir()) + ",solid FROM " + dir().table + " ORDER BY rowid;");
  }
  void type(cMDIRecordForm* e, size_t field, const std::string& text) {
    // A field is either a single-line text field or a text area; the form's read-back text must
    // equal what was typed.
    if (FXTextField* f = dynamic_cast<FXTextField*>(e->fieldControl(field)))
      kvType(f, text);
    else
      kvType(dynamic_cast<FXText*>(e->fieldControl(field)), text);
    EXPECT_EQ(std::string(e->fieldText(field).text()), text);
  }
};

TEST_P(DirectoryEditor, ShowsItsFieldsAndStoresAndReadsBackEachOfThem) {
  cMDIRecordForm* e = openNew();
  ASSERT_TRUE(e);
  kvPump();
  // As built, wider where the fields need it: each field shows whole.
  EXPECT_GE(e->getWidth(), dir().width);
  for (size_t i = 0; i < e->fieldCount(); i++) {
    FXWindow* field = e->fieldControl(i);
    EXPECT_LE(field->getX() + field->getWidth(), field->getParent()->getWidth()) << i;
  }
  EXPECT_EQ(e->getHeight(), dir().height);
  EXPECT_EQ(e->getMinWidth(), dir().width);
  EXPECT_EQ(e->getMinHeight(), dir().height);
  ASSERT_EQ(e->fieldCount(), dir().columns.size());
  // Field i carries the selector listed for column i.
  for (size_t i = 0; i < e->fieldCount(); i++) EXPECT_EQ(e->fieldControl(i)->getSelector(), dir().ids[i]) << i;
  std::vector<std::string> labels;
  collectLabels(e, labels);
  EXPECT_EQ(labels, texts(dir().labels));
  EXPECT_EQ(e->getSaveButton()->getText(), stripHotKey(kvText(dir().saveKey)));
  EXPECT_EQ(e->getSaveButton()->getSelector(), dir().saveId);
  EXPECT_TRUE(e->getSaveButton()->getButtonStyle() & BUTTON_DEFAULT);
  EXPECT_TRUE(e->getSaveButton()->isInitial());
  EXPECT_EQ(e->getCloseButton()->getText(), stripHotKey(kvText("str_but_close")));
  EXPECT_EQ(e->getCloseButton()->getSelector(), dir().closeId);
  EXPECT_GT(e->getCloseButton()->getX(), e->getSaveButton()->getX());
  EXPECT_EQ(e->getIdField()->getText(), e->getTitle());
  // Follows the focus chain down to the innermost focused widget, which must be the id field.
  FXWindow* focus = e;
  while (focus->getFocus()) focus = focus->getFocus();
  EXPECT_EQ(focus, e->getIdField());

  std::vector<std::string> typed;
  for (size_t i = 0; i < e->fieldCount(); i++) {
    std::string value = i == 0 ? "Rec 1" : std::string("value of ") + dir().columns[i];
    type(e, i, value);
    typed.push_back(value);
  }
  // Typed but not yet saved; saving closes the editor and stores the typed values in field order
  // with solid 0.
  EXPECT_FALSE(e->isSaved());
  kvCommand(e, dir().saveId);
  kvPump();
  EXPECT_TRUE(kvMessage::shown.empty());
  EXPECT_FALSE(isOpen(e));
  std::string row;
  for (const std::string& v : typed) row += v + "|";
  EXPECT_EQ(rows(), std::vector<std::string>{row + "0"});

  // Reopened by its id, the record is marked saved and every field reads back what was typed.
  cMDIRecordForm* again = openStored("Rec 1");
  ASSERT_TRUE(again);
  EXPECT_TRUE(again->isSaved());
  EXPECT_EQ(again->getStoredId(), "Rec 1");
  for (size_t i = 0; i < again->fieldCount(); i++) EXPECT_EQ(std::string(again->fieldText(i).text()), typed[i]);
}

// A stored text wider than its field shows its start when the record opens,
// as lists and paper show it: the toolkit's field showed the text's end.
TEST_P(DirectoryEditor, ALongStoredTextShowsItsStart) {
  // Both wider than the field: shown from their start they look alike.
  const std::string column = dir().columns[1];
  // Start gets 20 numbered words and Whole 80, both wider than the field: equal pixels show that
  // both display the same start.
  store("Start");
  store("Whole");
  ASSERT_TRUE(db->exec("UPDATE " + std::string(dir().table) + " SET " + column + "='" + kvNumberedWords("Street", 20) +
                       "' WHERE id='Start';"));
  ASSERT_TRUE(db->exec("UPDATE " + std::string(dir().table) + " SET " + column + "='" + kvNumberedWords("Street", 80) +
                       "' WHERE id='Whole';"));
  std::vector<std::vector<FXColor>> shown;
  for (const char* id : {"Start", "Whole"}) {
    cMDIRecordForm* e = openStored(id);
    ASSERT_TRUE(e);
    kvPump();
    FXTextField* field = dynamic_cast<FXTextField*>(e->fieldControl(1));
    ASSERT_TRUE(field);
    shown.push_back(kvWindowPixels(field));
    kvCommand(e, dir().closeId);
    kvPump();
  }
  EXPECT_FALSE(shown[0].empty());
  EXPECT_TRUE(shown[0] == shown[1]);
}

TEST_P(DirectoryEditor, NoneIdIsRefusedAtEnterAndAtSave) {
  store("R");
  cMDIRecordForm* e = openStored("R");
  ASSERT_TRUE(e);
  kvMessage::answers = {MBOX_CLICKED_OK};
  // "---" is refused on Enter, with the field going back to "R". On save it is refused again: the
  // editor stays open with a fresh "title #" id, the stored id is still R and the table is
  // unchanged.
  type(e, 0, "---");
  kvEnter(e->getIdField());
  EXPECT_EQ(boxes(), texts({"str_invalid_duplid"}));
  EXPECT_EQ(e->getIdField()->getText(), "R");

  kvMessage::shown.clear();
  kvMessage::answers = {MBOX_CLICKED_OK};
  type(e, 0, "---");
  kvCommand(e, dir().saveId);
  kvPump();
  EXPECT_EQ(boxes(), texts({"str_invalid_duplid"}));
  ASSERT_TRUE(isOpen(e));
  const FXString fresh = kvText(dir().titleKey) + " #";
  EXPECT_EQ(e->getTitle().left(fresh.length()), fresh);
  EXPECT_EQ(e->getIdField()->getText(), e->getTitle());
  EXPECT_EQ(e->getStoredId(), "R");
  EXPECT_EQ(rows().size(), 1u);
  EXPECT_EQ(rows()[0].substr(0, 2), "R|");
}

TEST_P(DirectoryEditor, BlankBeforeTheRecordsOwnIdIsADuplicate) {
  store("R");
  cMDIRecordForm* e = openStored("R");
  ASSERT_TRUE(e);
  kvMessage::answers = {MBOX_CLICKED_OK};
  // A leading blank makes " R" count as a duplicate of the record's own id; field and title go
  // back to "R".
  type(e, 0, " R");
  kvEnter(e->getIdField());
  EXPECT_EQ(boxes(), texts({"str_invalid_duplid"}));
  EXPECT_EQ(e->getIdField()->getText(), "R");
  EXPECT_EQ(e->getTitle(), "R");
}

TEST_P(DirectoryEditor, KeepsLineBreaksInsideAreasDropsBlanksAroundFieldsAndApostrophes) {
  cMDIRecordForm* e = openNew();
  ASSERT_TRUE(e);
  std::vector<std::string> expected;
  for (size_t i = 0; i < e->fieldCount(); i++) {
    const bool area = dynamic_cast<FXText*>(e->fieldControl(i)) != nullptr;
    if (i == 0) {
      // Single-line fields lose surrounding blanks and every apostrophe. Text areas also drop the
      // blank lines and blanks around their text but keep the line break inside it.
      type(e, i, " O'Hara Farm  ");
      expected.push_back("OHara Farm");
    } else if (area) {
      type(e, i, "  \n12 Main St\nSpring'field \n ");
      expected.push_back("12 Main St\nSpringfield");
    } else {
      type(e, i, std::string("  d'") + dir().columns[i] + "  ");
      expected.push_back(std::string("d") + dir().columns[i]);
    }
  }
  // saveData stores the record and renames the window to the cleaned id, so it is found under
  // "OHara Farm".
  EXPECT_TRUE(e->saveData());
  std::string row;
  for (const std::string& v : expected) row += v + "|";
  EXPECT_EQ(rows(), std::vector<std::string>{row + "0"});
  EXPECT_EQ(e->getTitle(), "OHara Farm");
  EXPECT_EQ(win->getWindow("OHara Farm"), e);
}

TEST_P(DirectoryEditor, RenamingRenamesEveryReference) {
  store("Old");
  store("Other");
  // Only the references of the directory under test are checked; the others only seed rows.
  ASSERT_TRUE(db->exec("INSERT INTO t_gnpopulations (id, breed1, breed2, owner_oid, grower_oid) "
                       "VALUES('P1','Old','Old','Old','Old'), ('P2','Other','Old','Other','Other');"
                       "INSERT INTO t_gncases (id, assay_oid, veterinarian_oid) "
                       "VALUES('C1','A','Old'), ('C2','A','Other'), ('C3','B','Old');"));
  cMDIRecordForm* e = openStored("Old");
  ASSERT_TRUE(e);
  type(e, 0, "New");
  kvCommand(e, dir().saveId);
  kvPump();
  EXPECT_TRUE(kvMessage::shown.empty());
  EXPECT_FALSE(isOpen(e));
  EXPECT_EQ(rows()[0].substr(0, 4), "New|");
  for (const auto& ref : dir().references) {
    SCOPED_TRACE(ref.second);
    const std::string sql = std::string("SELECT ") + ref.second + " FROM " + ref.first + " ORDER BY id;";
    // Rows come in id order: cases C1, C2, C3 give New, Other, New; breed2 holds Old in both
    // populations, so both become New; the rest give New, Other.
    const std::vector<std::string> expected =
        std::string(ref.first) == "t_gncases" ? std::vector<std::string>{"New", "Other", "New"}
        : std::string(ref.second) == "breed2" ? std::vector<std::string>{"New", "New"}
                                              : std::vector<std::string>{"New", "Other"};
    EXPECT_EQ(db->rows(sql), expected);
  }
}

TEST_P(DirectoryEditor, MissingIdLeavesAnEmptyEditorWhoseSaveInserts) {
  kvMessage::answers = {MBOX_CLICKED_OK};
  // The missing id opens an empty editor titled with that id after one warning, with no stored id,
  // so saving inserts a new row under "Nobody".
  cMDIRecordForm* e = openStored("Nobody");
  ASSERT_TRUE(e);
  EXPECT_EQ(boxes(), texts({dir().openKey}));
  EXPECT_EQ(kvMessage::shown[0].caption, kvText("str_warning"));
  EXPECT_EQ(e->getTitle(), "Nobody");
  EXPECT_TRUE(e->getStoredId().empty());
  for (size_t i = 1; i < e->fieldCount(); i++) EXPECT_TRUE(e->fieldText(i).empty());
  type(e, 1, "Someone");
  kvCommand(e, dir().saveId);
  kvPump();
  EXPECT_FALSE(isOpen(e));
  ASSERT_EQ(rows().size(), 1u);
  EXPECT_EQ(rows()[0].substr(0, 15), "Nobody|Someone|");
}

TEST_P(DirectoryEditor, BuiltInRecordIsNotChangedAndSaveClosesTheEditor) {
  // solid = 1 marks a built-in record: saving shows the solid message, closes the editor and
  // leaves every row as it was.
  store("Built", "1");
  const std::vector<std::string> before = rows();
  cMDIRecordForm* e = openStored("Built");
  ASSERT_TRUE(e);
  type(e, 1, "Changed");
  type(e, 0, "Renamed");
  kvMessage::answers = {MBOX_CLICKED_OK};
  kvCommand(e, dir().saveId);
  kvPump();
  EXPECT_EQ(boxes(), texts({dir().solidKey}));
  EXPECT_FALSE(isOpen(e));
  EXPECT_EQ(rows(), before);
}

INSTANTIATE_TEST_SUITE_P(Kinds, DirectoryEditor, ::testing::ValuesIn(directories),
                         [](const ::testing::TestParamInfo<Directory>& info) { return info.param.name; });

// In the main window of the smallest screen (1024 × 768), the tool panel
// beside the documents, each editor lies whole inside the document area, from
// every place of the cascade.
class SmallScreenDirectoryEditor : public DirectoryEditor {
protected:
  void SetUp() override {
    // Set before DirectoryEditor::SetUp runs, so that setup sees the small screen.
    screen = FXSize(1024, 768);
    DirectoryEditor::SetUp();
  }
};

TEST_P(SmallScreenDirectoryEditor, LiesWholeInTheDocumentArea) {
  ASSERT_LE(win->getWidth(), 1016);
  FXMDIClient* area = win->getMdiClient();
  for (int place = 0; place < 10; place++) {
    cMDIRecordForm* e = openNew();
    ASSERT_TRUE(e);
    kvPump();
    EXPECT_GE(e->getX(), 0);
    EXPECT_GE(e->getY(), 0);
    EXPECT_LE(e->getX() + e->getWidth(), area->getWidth()) << place;
    EXPECT_LE(e->getY() + e->getHeight(), area->getHeight()) << place;
    // Each editor is closed before the next opens, so every test takes the next place of the
    // cascade.
    e->close(false);
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, SmallScreenDirectoryEditor, ::testing::ValuesIn(directories),
                         [](const ::testing::TestParamInfo<Directory>& info) { return info.param.name; });

// Pictures of each editor, inside the main window's document area.
TEST_P(DirectoryEditor, Picture) {
  store("Hillside Farm");
  cMDIRecordForm* e = openStored("Hillside Farm");
  ASSERT_TRUE(e);
  // The last field, where it is a text area, gets two lines of text for the picture.
  if (FXText* area = dynamic_cast<FXText*>(e->fieldControl(e->fieldCount() - 1)))
    area->setText("Two barns north of the river.\nCall before noon.");
  // Drops the first four characters and lowers the first letter left, e.g. "cMDIOwner" gives
  // "owner-editor.png".
  std::string file = std::string(dir().metaClass).substr(4) + "-editor.png";
  file[0] = static_cast<char>(tolower(file[0]));
  picture(e, file);
}

// A record named with an '&' shows its name as it is in its fields, in the
// window's own title and in the main window's bar, where it lost the '&'
// and underlined the blank after it.
TEST_P(DirectoryEditor, NameWithAnAmpersandShowsAsItIs) {
  store("Smith & Sons");
  cMDIRecordForm* e = openStored("Smith & Sons");
  ASSERT_TRUE(e);
  // Made active so the main window's bar shows its title.
  win->getMdiClient()->setActiveChild(e, true);
  kvPump();
  EXPECT_STREQ(e->getTitle().text(), "Smith & Sons");
  EXPECT_STREQ(e->getIdField()->getText().text(), "Smith & Sons");
  EXPECT_EQ(std::string(e->fieldText(1).text()), "Smith & Sons-" + std::string(dir().columns[1]));
  EXPECT_STREQ(win->getWindowLabel()->getText().text(), ": Smith & Sons");
  if (std::string(dir().name) == "Owners") picture(e, "owner-editor-ampersand.png");
}
