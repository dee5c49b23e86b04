// The record editors opened on stored texts wider than their fields.
#include <algorithm>
#include <functional>
#include <string>

#include "cAssayManager.h"
#include "cBaselineManager.h"
#include "cColorTable.h"
#include "cMDIAssay.h"
#include "cMDITemplate.h"
#include "cMDIVaccine.h"
#include "cTemplateCases.h"
#include "cTemplateManager.h"
#include "cVaccineManager.h"
#include "editorTestSupport.h"

namespace {

// Stores an assay with the given id and title; every other argument is the same in each case that
// uses it.
bool addAssay(const FXString& id, const FXString& title) {
  return cAssayManager::addAssay(id, title, "405", "0", "", "1\nCorrected S/P\t0.5\t>=\t0", "", "", "", "");
}

// Takes the whole main window and test database from EditorTest and adds nothing.
class StoredTexts : public EditorTest {};

// A stored title or id wider than its field shows its start when its editor
// opens it, as the lists and paper show it: the toolkit's field showed the
// end. So does a case name of a template when its cell is edited.
TEST_F(StoredTexts, AStoredTextWiderThanItsFieldShowsItsStart) {
  // The same long id and title serve every case. Each record therefore sits under a different key
  // or a different manager, as with "IBV" and "ND" below, so no case finds a record stored by an
  // earlier one.
  const FXString id = kvNumberedWords("Id", 60).c_str(), title = kvNumberedWords("Title", 60).c_str();
  FXMDIClient* client = win->getMdiClient();
  FXPopup* menu = win->getMdiMenu();
  // store puts the record in the database, open returns the id that win->getWindow finds, and
  // field picks the text field whose view is checked.
  struct Case {
    const char* name;
    std::function<bool()> store;
    std::function<FXString()> open;  // the window's id
    std::function<FXTextField*(cMDIRecordEditor*)> field;
  } cases[] = {
      {"assay id", [&] { return addAssay(id, "Bronchitis"); },
       [&] { return cAssayManager::editAssay(client, menu, id); }, [](cMDIRecordEditor* e) { return e->getIdField(); }},
      {"assay title", [&] { return addAssay("IBV", title); },
       [&] { return cAssayManager::editAssay(client, menu, "IBV"); },
       [](cMDIRecordEditor* e) { return static_cast<cMDIAssay*>(e)->titleField; }},
      {"template name", [&] { return cTemplateManager::addTemplate(id, "2026-01-01", 1, 1, "1\n-1000\t-1\t2\t3", ""); },
       [&] { return cTemplateManager::editTemplate(client, menu, id); },
       [](cMDIRecordEditor* e) { return e->getIdField(); }},
      {"template case name being edited",
       [&] {
         // A case list of one row of seven tab-separated cells, with the long title as the case
         // name, so that its cell is wider than the column.
         return cTemplateManager::addTemplate("ND", "2026-01-01", 1, 1, "1\n-1000\t-1\t2\t3",
                                              "1\n" + title + "\t1\tP\t2026-01-01\t0-0\t0\t1");
       },
       [&] { return cTemplateManager::editTemplate(client, menu, "ND"); },
       [](cMDIRecordEditor* e) -> FXTextField* {
         // The name cell's text field only exists while it is being edited. Editing therefore
         // starts first, and the pump lets the field be laid out before it is searched for.
         cColorTable* cases = static_cast<cMDITemplate*>(e)->caseTable;
         cases->setCurrentItem(0, KV_CELL_NAME);
         cases->startInput(0, KV_CELL_NAME);
         kvPump();
         return kvFindChild<FXTextField>(cases);
       }},
      {"vaccination program id", [&] { return cVaccineManager::addVaccine(id, "Broilers", "", ""); },
       [&] { return cVaccineManager::editVaccine(client, menu, id); },
       [](cMDIRecordEditor* e) { return e->getIdField(); }},
      {"vaccination program title", [&] { return cVaccineManager::addVaccine("BROILERS", title, "", ""); },
       [&] { return cVaccineManager::editVaccine(client, menu, "BROILERS"); },
       [](cMDIRecordEditor* e) { return static_cast<cMDIVaccine*>(e)->titleField; }},
      {"baseline id", [&] { return cBaselineManager::addBaseline(id, "1-0\t2-0\t5", ""); },
       [&] { return cBaselineManager::editBaseline(client, menu, id); },
       [](cMDIRecordEditor* e) { return e->getIdField(); }},
  };
  // Each case stores its record, opens it, checks it, takes a picture and closes the editor before
  // the next one opens.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(c.store());
    // The cast gives null for a window that is not a record editor; the assertion below then stops
    // this case.
    cMDIRecordEditor* e = dynamic_cast<cMDIRecordEditor*>(win->getWindow(c.open()));
    ASSERT_NE(e, nullptr);
    kvPump();
    EXPECT_TRUE(kvShowsItsStart(c.field(e)));
    // Showing the start of the text must not count as an edit: a freshly opened record stays
    // saved.
    EXPECT_TRUE(e->isSaved());
    std::string picture = std::string("stored-text-") + c.name + ".png";
    std::replace(picture.begin(), picture.end(), ' ', '-');
    // Without a lower half, so each case gives a single picture.
    shot(e, picture, false);
    e->close(false);
    kvPump();
  }
}

}  // namespace
