#include "cBaselineExchange.h"

#include <string>
#include <unordered_set>

#include "cBaselineRecord.h"
#include "cDataLink.h"
#include "cLanguage.h"
#include "cMDIDefinitionLists.h"
#include "cSpeciesManager.h"
#include "core.h"
#include "kvExchangeFile.h"
#include "kvMessage.h"
#include "kvSql.h"
#include "kvWrittenValues.h"

namespace {

const char* const kInsert = "INSERT INTO t_baselines VALUES(?,?,?,?);";

std::string clean(const FXString& id) {
  const FXString c = kvClean(id);
  return std::string(c.text(), static_cast<size_t>(c.length()));
}

std::vector<FXString> cleaned(const cDataResult& rows, int r) {
  std::vector<FXString> v;
  for (int c = 0; c < 4; c++) v.push_back(kvClean(rows.getCellString(r, c)));
  return v;
}

// Copies the stored rows of the ids; an id that no longer exists is skipped.
bool copyBaselines(const std::vector<FXString>& ids, cDataLink& out) {
  for (const FXString& id : ids) {
    kvResult row = oDataLink->queryBound("SELECT * FROM t_baselines WHERE id=?;", {kvClean(id)});
    if (!row) return false;
    if (row->getRowCount() > 0 && !out.queryBound(kInsert, cleaned(*row, 0))) return false;
  }
  return true;
}

// Every baseline of the file under its own id or the first free id + "_" + k;
// ids compared as the manager's exists test compares them.
bool addBaselines(const cDataResult& rows) {
  std::unordered_set<std::string> ids;
  if (!oDataLink->queryRows("SELECT id FROM t_baselines;", [&ids](int, const char* const* c, int) {
        if (c[0]) ids.insert(c[0]);
      }))
    return false;
  for (int r = 0; r < rows.getRowCount(); r++) {
    const FXString id = rows.getCellString(r, 0);
    FXString newId = id;
    for (int k = 1; ids.count(clean(newId)); k++) newId = id + FXString().format("_%d", k);
    std::vector<FXString> values = cleaned(rows, r);
    values[0] = kvClean(newId);
    if (!oDataLink->queryBound(kInsert, values)) return false;
    ids.insert(clean(newId));
  }
  return true;
}

// Every value the import stores as the export writes it (the stored row):
// ids without control characters, built-in or not, each baseline's age
// rows as its editor stores them in the file's age format. Comments are
// taken as they come.
bool wholeFile(const cDataResult& rows, int format) {
  for (int r = 0; r < rows.getRowCount(); r++) {
    const char* id = rows.getCell(r, 0);
    const char* solid = rows.getCell(r, 1);
    int builtIn = -1;
    if (!kvPlainText(id ? id : "") || !kvWholeNumber(solid ? solid : "", builtIn) || (builtIn != 0 && builtIn != 1) ||
        !cBaselineRecord::stored(rows.getCellString(r, 2), format))
      return false;
  }
  return true;
}

}  // namespace

FXString cBaselineExchange::getFileNameEx() { return kvExchangeFile::choose(KV_EXCHANGE_SAVE, "str_export_dlgtitle"); }

FXString cBaselineExchange::getFileNameIm() {
  return kvExchangeFile::choose(KV_EXCHANGE_OPEN, "str_import_dlgtitle", "str_import_bslconfirm");
}

void cBaselineExchange::onCmdExport(const std::vector<FXString>& ids) {
  if (ids.empty()) return;
  exportTo(ids, getFileNameEx());
}

void cBaselineExchange::onCmdImport() { importFrom(getFileNameIm()); }

void cBaselineExchange::exportTo(const std::vector<FXString>& ids, const FXString& name) {
  if (name.empty() || !oDataLink || !oDataLink->isOpened()) return;
  // By identity: another spelling of the open file would otherwise replace it
  // while it is open.
  if (oDataLink->holdsFile(name)) {
    kvMessage::warning(nullptr, MBOX_OK, kvText("str_warning"), kvText("str_expdupl"));
    return;
  }
  switch (kvExchangeFile::write(name, "str_export_bsldbname",
                                [&ids](cDataLink& out) { return copyBaselines(ids, out); })) {
    case kvExchangeFile::WRITTEN:
      kvMessage::information(nullptr, MBOX_OK, kvText("str_information"), kvText("str_success"));
      break;
    case kvExchangeFile::NOT_CREATED:
      kvMessage::warning(nullptr, MBOX_OK, kvText("str_warning"), kvText("str_opendberror"));
      break;
    case kvExchangeFile::NOT_WRITTEN:
      kvMessage::warning(nullptr, MBOX_OK, kvText("str_error"), kvText("str_exporterror"));
      break;
  }
}

void cBaselineExchange::importFrom(const FXString& name) {
  if (name.empty() || !oDataLink || !oDataLink->isOpened()) return;
  if (oDataLink->holdsFile(name)) {
    kvMessage::warning(nullptr, MBOX_OK, kvText("str_warning"), kvText("str_impdupl"));
    return;
  }
  // Read whole before anything is written: a broken file fails here.
  std::vector<kvResult> rows;
  const int format = cSpeciesManager::getAgeFormat(cDataLink::speciesOfFile(name));
  const kvExchangeFile::Read read =
      kvExchangeFile::read(name, {{"t_baselines", true}}, rows, {"t_properties"},
                           [format](const std::vector<kvResult>& file) { return wholeFile(*file[0], format); });
  // Every other refusal was told when the file was read, once.
  if (read == kvExchangeFile::MISSING || read == kvExchangeFile::BROKEN)
    kvMessage::warning(nullptr, MBOX_OK, kvText("str_warning"), kvText("str_opendberror"));
  if (read != kvExchangeFile::READ || !kvExchangeFile::speciesAccepted(name)) return;
  // One transaction: a statement given up or a full disk adds nothing.
  bool done = oDataLink->begin();
  done = done && addBaselines(*rows[0]) && oDataLink->commit();
  if (!done) {
    if (oDataLink->inTransaction()) oDataLink->rollback();
    kvMessage::warning(nullptr, MBOX_OK, kvText("str_error"), kvText("str_importerror"));
    return;
  }
  cMDIBaselineManager::cmdRefresh();
  kvMessage::information(nullptr, MBOX_OK, kvText("str_information"), kvText("str_success"));
}
