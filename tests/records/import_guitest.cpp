#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "cCaseExport.h"
#include "cDataLink.h"
#include "cMDICaseManager.h"
#include "cMDIDefinitionLists.h"
#include "cMDIRecordLists.h"
#include "cSortList.h"
#include "kvTestLooks.h"
#include "kvTestSupport.h"
#include "kvXInput.h"
#include "kvXTypist.h"
#include "recordsTestSupport.h"

namespace {

std::vector<std::string> rowsOf(FXIconList* list) {
  std::vector<std::string> rows;
  for (FXint i = 0; i < list->getNumItems(); i++) rows.push_back(list->getItemText(i).text());
  return rows;
}

bool holds(const std::vector<std::string>& rows, const std::string& start) {
  for (const std::string& r : rows)
    if (r.rfind(start, 0) == 0) return true;
  return false;
}

// An exchange file of one owner, assay, population and case.
void writeShipped(const std::string& file) {
  cDataLink link;
  ASSERT_TRUE(link.open(file.c_str(), true, nullptr, true));
  ASSERT_TRUE(link.query(
      "INSERT INTO t_assays (id,title,solid) VALUES('Imported assay','From far','0');"
      "INSERT INTO t_owners (id,ctperson,solid) VALUES('Far Farm','Eve','0');"
      "INSERT INTO t_gnpopulations (id,owner_oid,vaccine_oid) VALUES('FP1','Far Farm','---');"
      "INSERT INTO t_gncases (id,reading_oid,assay_oid,population_oid,readingDate,count,alelisa,orientation,"
      "replicates,factor,startPlate,startCell,plateCount,data_defs) "
      "VALUES('Far case','R1','Imported assay','FP1','2026-01-02','3','1','1','0','1','0','0','1','0.1 0.2 0.3');",
      false));
  link.setProperty("database_species", "poultry");
  link.close();
}

class CaseImportWindow : public RecordWindowTest {
protected:
  // The open dialog, when it shows, is given the file and accepted.
  static void choose(kvAutoAnswer& answer, const std::string& file, const char* shot = nullptr) {
    answer.push(FXDialogBox::ID_ACCEPT, [file, shot](FXTopWindow* w) {
      FXFileDialog* d = dynamic_cast<FXFileDialog*>(w);
      ASSERT_NE(d, nullptr);
      d->setFilename(file.c_str());
      kvPump();
      if (shot) {
        EXPECT_TRUE(kvScreenshotTree(w, shot));
      }
    });
  }
  // The Database menu's import of `file`, its boxes shown for real: Yes to
  // its question, `reply` to the box of the file, which is looked at,
  // pictured as `shot` and then given `then`, OK to the last box. The texts
  // of the boxes, in order.
  std::vector<std::string> importedWithRealBoxes(const std::string& file, FXSelector reply, const char* shot,
                                                 const std::function<void()>& then = nullptr) {
    kvRealBoxes();
    kvAutoAnswer answer(oApplicationManager);
    choose(answer, file);
    answer.push(FXMessageBox::ID_CLICKED_YES);
    answer.push(reply, [&](FXTopWindow* box) {
      const std::vector<std::string> faults = kvLookFaults(box);
      EXPECT_TRUE(faults.empty()) << faults.front();
      kvScreenGrab(box, shot);
      if (then) then();
    });
    answer.push(FXMessageBox::ID_CLICKED_OK);
    kvCommand(win, cWinMain::ID_MDATABASE_IMPORT);
    // The dialog first.
    EXPECT_EQ(answer.texts.size(), 4u);
    return answer.texts.empty() ? answer.texts : std::vector<std::string>(answer.texts.begin() + 1, answer.texts.end());
  }
};

// The Database menu's import through the real open dialog: the list windows
// and the case browser that are open show what came in.
TEST_F(CaseImportWindow, TheDatabaseMenuImportsIntoTheOpenWindows) {
  kvTempDir dir;
  const std::string file = dir.file("Shipped.kvpoultry");
  writeShipped(file);
  ASSERT_TRUE(db->exec("INSERT INTO t_gncases (id,assay_oid,readingDate) VALUES('Home case','IBV','2026-01-01');"));
  kvCommand(win, 79);  // owners
  kvCommand(win, 83);  // assays
  cMDICaseManager::load(win->getMdiClient(), win->getMdiMenu());
  ASSERT_NE(oMDICaseManager, nullptr);
  kvCommand(oMDICaseManager, cMDICaseManager::ID_QSELECT);
  ASSERT_EQ(oMDICaseManager->getCaseList()->getNumItems(), 1);
  ASSERT_FALSE(holds(rowsOf(oMDIOwnerManager->getList()), "Far Farm\t"));

  kvAutoAnswer answer(oApplicationManager);
  choose(answer, file, "import-dialog.png");
  kvMessage::answers = {MBOX_CLICKED_YES, MBOX_CLICKED_OK};
  kvCommand(win, cWinMain::ID_MDATABASE_IMPORT);
  EXPECT_EQ(answer.titles, std::vector<std::string>{kvText("str_import_dlgtitle").text()});
  EXPECT_EQ(boxes(), texts({"str_import_confirm", "str_success"}));

  EXPECT_TRUE(holds(rowsOf(oMDIOwnerManager->getList()), "Far Farm\t"));
  EXPECT_TRUE(holds(rowsOf(oMDIAssayManager->getList()), "Imported assay\t"));
  EXPECT_EQ(oMDICaseManager->getCaseList()->getNumItems(), 2);
  EXPECT_EQ(db->cell("SELECT count(*) FROM t_gncases WHERE id='Far case' AND reading_oid='R1';"), "1");
}

// A user who types the path the moment the dialog shows and presses Enter:
// the export takes the name typed (its extension added), the import the file
// typed, though each dialog starts in another folder.
TEST_F(CaseImportWindow, APathTypedAtOnceIsTheFileExportedOrImported) {
  if (!kvXInputAvailable()) GTEST_SKIP() << "the display has no XTEST";
  kvTempDir start, dir;
  oApplicationManager->reg().writeStringEntry("settings", "exportdir", start.path().c_str());
  oApplicationManager->reg().writeStringEntry("settings", "importdir", start.path().c_str());
  {
    kvXTypist typist(dir.file("Typed export"), [](FXTopWindow* w) {
      EXPECT_TRUE(kvScreenshotTree(w, "screenshots/export-dialog-typed.png"));
    });
    EXPECT_EQ(std::string(cCaseExport::getFileName().text()), dir.file("Typed export.kvpoultry"));
    EXPECT_FALSE(typist.cancelled);
  }
  const std::string file = dir.file("Shipped.kvpoultry");
  writeShipped(file);
  kvMessage::answers = {MBOX_CLICKED_YES, MBOX_CLICKED_OK};
  {
    kvXTypist typist(file);
    kvCommand(win, cWinMain::ID_MDATABASE_IMPORT);
    EXPECT_FALSE(typist.cancelled);
  }
  EXPECT_EQ(boxes(), texts({"str_import_confirm", "str_success"}));
  EXPECT_EQ(db->cell("SELECT count(*) FROM t_gncases WHERE id='Far case' AND reading_oid='R1';"), "1");
}

// A file cut short on its way, chosen in the Database menu's import: the
// boxes show for real, and the one that refuses it names the file and says
// it is damaged, with no "Try again?" before it; nothing comes in.
TEST_F(CaseImportWindow, ADamagedFileIsToldAsSuch) {
  kvTempDir dir;
  const std::string file = dir.file("Shipped.kvpoultry");
  writeShipped(file);
  const std::string bytes = kvReadFile(file);
  kvWriteFile(file, bytes.substr(0, bytes.size() - 1));
  const std::string before = db->cell("SELECT count(*) FROM t_gncases;");
  EXPECT_EQ(importedWithRealBoxes(file, FXMessageBox::ID_CLICKED_OK, "screenshots/box-import-damaged.png"),
            (std::vector<std::string>{kvText("str_import_confirm").text(),
                                      file + "\n\n" + kvText("str_import_damaged").text(),
                                      kvText("str_importerror").text()}));
  EXPECT_EQ(db->cell("SELECT count(*) FROM t_gncases;"), before);
}

// A file another program is writing, chosen in the Database menu's import:
// the first box names it and says it is in use, asking whether to try
// again; Yes, once the other program is done, imports it.
TEST_F(CaseImportWindow, AFileInUseIsToldAsSuchAndTriedAgain) {
  kvTempDir dir;
  const std::string file = dir.file("Shipped.kvpoultry");
  writeShipped(file);
  kvOtherWriter writer(file);
  EXPECT_EQ(importedWithRealBoxes(file, FXMessageBox::ID_CLICKED_YES, "screenshots/box-import-in-use.png",
                                  [&writer] { writer.release(); }),
            (std::vector<std::string>{kvText("str_import_confirm").text(), file + "\n\n" + kvText("str_dbbusy").text(),
                                      kvText("str_success").text()}));
  EXPECT_EQ(db->cell("SELECT count(*) FROM t_gncases WHERE id='Far case';"), "1");
}

// Cancel in the dialog: nothing, no message.
TEST_F(CaseImportWindow, ACancelledDialogDoesNothing) {
  kvAutoAnswer answer(oApplicationManager);
  answer.push(FXDialogBox::ID_CANCEL);
  kvCommand(win, cWinMain::ID_MDATABASE_IMPORT);
  EXPECT_EQ(answer.titles.size(), 1u);
  EXPECT_TRUE(kvMessage::shown.empty());
}

}  // namespace
