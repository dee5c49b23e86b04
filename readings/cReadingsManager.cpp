/*
 * Opens readings windows. makeReading reads fresh plates, from the reader or as zeroed manual
 * plates, and hands them to a new window. remakeReading reads plates again for its caller.
 * openReading loads stored cases into a new window. sPlates owns the plates while they are read
 * and frees them on every early return, and release passes them on. A window that ends up with no
 * reading is deleted.
 */
#include "cReadingsManager.h"

#include <cstdlib>

#include "cAssayManager.h"
#include "cDataLink.h"
#include "cFormulaRatio.h"
#include "cLanguage.h"
#include "cMDIReadings.h"
#include "cReadersManager.h"
#include "cTemplateManager.h"
#include "kvMessage.h"
#include "kvResources.h"
#include "kvSchema.h"

namespace {


// Plates obtained so far, freed unless handed on.
struct sPlates {
  double** plates = nullptr;
  int count = 0;
  ~sPlates() {
    for (int i = 0; i < count; i++) std::free(plates[i]);
    std::free(plates);
  }
  // Hands the array and its plates to the caller and empties the holder, so the destructor then
  // frees nothing.
  double** release() {
    double** out = plates;
    plates = nullptr;
    count = 0;
    return out;
  }
};

// Reads plates first ... first + n - 1 of total into `out`; false (after the
// warning) when one could not be had.
bool acquirePlates(sPlates& out, int n, bool manual, const FXString& filterA, const FXString& filterB, int first,
                   int total) {
  // Acquisition lets events run: a database opened meanwhile would receive this reading.
  cDataLink::ReadingHold hold;
  // At least one slot is allocated, so a plate count of zero still gets a non-null array and is
  // not taken for an allocation failure.
  out.plates = static_cast<double**>(std::calloc(n > 0 ? n : 1, sizeof(double*)));
  if (!out.plates) {
    kvMessage::error(nullptr, MBOX_OK, kvText("str_error"), kvText("str_memalloc"));
    return false;
  }
  for (int i = 0; i < n; i++) {
    // Manual plates are 96 zeroed ODs. Reader plates are numbered first + i out of total, e.g.
    // plate 2 of 4 when first is 1 and i is 1.
    double* plate = manual ? static_cast<double*>(std::calloc(96, sizeof(double)))
                           : cReadersManager::acquire(filterA, filterB, first + i, total);
    if (!plate) {
      if (manual)
        kvMessage::error(nullptr, MBOX_OK, kvText("str_error"), kvText("str_memalloc"));
      else
        kvMessage::warning(nullptr, MBOX_OK, kvText("str_warning"), kvText("str_serialerr_rsessabort"));
      return false;
    }
    // The plate is counted as soon as it is held, so a failure on a later plate still frees the
    // ones read before it.
    out.plates[out.count++] = plate;
  }
  return true;
}

// The icon of every readings window, made once.
FXIcon* readingsIcon(FXApp* app) {
  static FXIcon* icon = nullptr;
  // The icon is made once per process. create() runs on any call made after the application is
  // initialized while the icon still has no id, so a call made before start-up leaves creation to
  // a later call.
  if (!icon) icon = new FXGIFIcon(app, data_browse_readings);
  if (app->isInitialized() && !icon->id()) icon->create();
  return icon;
}

cMDIReadings* newWindow(FXMDIClient* client, FXPopup* windowMenu) {
  cMDIReadings* w = new cMDIReadings(client, kvText("str_reading"), readingsIcon(client->getApp()), windowMenu, 0, 0, 0,
                                     657, 560);
  w->create();
  return w;
}

}  // namespace

bool cReadingsManager::makeReading(FXMDIClient* client, FXPopup* windowMenu, FXString assayId, FXString templateId,
                                   unsigned char manual, FXString lot, FXString expDate) {
  if (assayId.empty() || templateId.empty()) return false;
  const int plateCount = cTemplateManager::getPlateCount(templateId);
  kvResult assay = cAssayManager::getAssay(assayId);
  kvResult templ = cTemplateManager::getTemplate(templateId);
  // Plates are only read when both ids are given and the assay and template pass the compatibility
  // test.
  if (!cFormulaRatio::testCompatible(assay.get(), templ.get())) return false;
  const FXString filterA = assay ? assay->getCellString(0, KV_ASSAY_FILTERA) : FXString::null;
  const FXString filterB = assay ? assay->getCellString(0, KV_ASSAY_FILTERB) : FXString::null;
  sPlates plates;
  if (!acquirePlates(plates, plateCount, manual != 0, filterA, filterB, 0, plateCount)) return false;
  // No sample position: nothing to lay out, and no window for it.
  if (plateCount <= 0) return false;
  cMDIReadings* w = newWindow(client, windowMenu);
  // The count is taken before release(), which resets it to zero.
  const int count = plates.count;
  if (!w->newReading(std::move(assay), std::move(templ), count, plates.release(), lot, expDate)) {
    // An empty window would linger hidden in the document area.
    delete w;
    return false;
  }
  w->setFocus();
  return true;
}

double** cReadingsManager::remakeReading(const FXString& filterA, const FXString& filterB, int count, int firstPlate,
                                         int totalPlates) {
  sPlates plates;
  // Returns null after the message acquirePlates has shown. Otherwise the caller owns the plates.
  if (!acquirePlates(plates, count, false, filterA, filterB, firstPlate, totalPlates)) return nullptr;
  return plates.release();
}

void cReadingsManager::openReading(FXMDIClient* client, FXPopup* windowMenu, cSortList& cases) {
  cMDIReadings* w = newWindow(client, windowMenu);
  // A window that loaded no readings is deleted rather than left empty.
  if (!w->loadReadings(cases)) {
    delete w;
    return;
  }
  w->setFocus();
}
