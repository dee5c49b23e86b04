/*
 * Loads the chosen (assay id, case id) pairs through cReadingLoader with the settings of one row
 * of a fixed table, picked by generator. It then walks the loaded readings to total their cases,
 * raise the summary flags the row asks for and run the row's titer check. kvLoadReportReadings
 * does all this without a window and returns only a message key. kvReportLoad reads the selection
 * first, runs that load under a wait box, then shows the refused cases and any message. Every
 * failing path goes through failed(), which empties the readings and zeroes both counts.
 */
#include "kvReportLoad.h"

#include <new>

#include "cDataLink.h"
#include "cLanguage.h"
#include "cReadingLoader.h"
#include "cReportWaitBox.h"
#include "cSortList.h"
#include "core.h"
#include "kvMessage.h"

const sLoaderRow& kvLoaderRow(int generator) {
  // Indexed by kvReportGenerator, so the order of the rows must match the enum. For example,
  // KV_GEN_TITER_BREAKDOWN (5) gets plate order, no flags, the titer-group check and no switches.
  static const sLoaderRow rows[KV_GEN_COUNT] = {
      {cReadingLoader::ORDER_PLATES,
       KV_FLAG_ANY_TITERS | KV_FLAG_ANY_CALCB | KV_FLAG_ANY_BINS | KV_FLAG_NO_TITER_GROUPS, KV_LOADCHECK_NONE, false},
      {cReadingLoader::ORDER_PLATES,
       KV_FLAG_ANY_TITERS | KV_FLAG_ANY_CALCB | KV_FLAG_ANY_BINS | KV_FLAG_TITERS_WITHOUT_GROUPS |
           KV_FLAG_NEITHER_TITERS_NOR_BINS,
       KV_LOADCHECK_NONE, true},
      {cReadingLoader::ORDER_ASSAY_PLATES,
       KV_FLAG_ANY_GROUPED_TITERS | KV_FLAG_ANY_CALCB | KV_FLAG_ANY_BINS | KV_FLAG_TITERS_WITHOUT_GROUPS_OR_BINS |
           KV_FLAG_NEITHER_TITERS_NOR_BINS,
       KV_LOADCHECK_NONE, true},
      {cReadingLoader::ORDER_PLATES, KV_FLAG_ANY_TITERS | KV_FLAG_ANY_CALCB, KV_LOADCHECK_NONE, true},
      {cReadingLoader::ORDER_PLATES, 0, KV_LOADCHECK_NONE, false},
      {cReadingLoader::ORDER_PLATES, 0, KV_LOADCHECK_TITER_GROUPS, false},
      {cReadingLoader::ORDER_PLATES, KV_FLAG_ANY_TITERS | KV_FLAG_ANY_CALCB, KV_LOADCHECK_NONE, true},
      {cReadingLoader::ORDER_PLATES, 0, KV_LOADCHECK_TITERS, false},
  };
  // A generator outside 0..KV_GEN_COUNT-1 falls back to the KV_GEN_TOTAL_COUNTS row: plate order,
  // no flags, no check, no switches.
  return rows[generator >= 0 && generator < KV_GEN_COUNT ? generator : KV_GEN_TOTAL_COUNTS];
}

bool kvHasTiterGroups(const sReading& reading) {
  // Any positive limit is enough; an empty list gives false.
  for (int limit : reading.titerLimits)
    if (limit > 0) return true;
  return false;
}

bool kvHasBins(const sReading& reading) {
  for (double limit : reading.bins)
    if (limit > 0.0) return true;
  return false;
}

// The flags of the generator's row from one reading; once set they stay set.
static void addFlags(unsigned flags, const sReading& r, sReportReadings& out) {
  // Both tests run for every reading, whatever flags the row asks for.
  const bool groups = kvHasTiterGroups(r), bins = kvHasBins(r);
  if (flags & KV_FLAG_ANY_TITERS && r.titer) out.anyTiters = true;
  // Both titer flags write anyTiters; the grouped form counts only titer readings that also have
  // groups.
  if (flags & KV_FLAG_ANY_GROUPED_TITERS && r.titer && groups) out.anyTiters = true;
  if (flags & KV_FLAG_ANY_CALCB && r.calcB) out.anyCalcB = true;
  if (flags & KV_FLAG_ANY_BINS && bins) out.anyBins = true;
  // Inverted sense: noTiterGroups starts true and is cleared by the first titer reading with
  // groups.
  if (flags & KV_FLAG_NO_TITER_GROUPS && r.titer && groups) out.noTiterGroups = false;
  if (flags & KV_FLAG_TITERS_WITHOUT_GROUPS && r.titer && !groups) out.titersWithoutGroups = true;
  if (flags & KV_FLAG_TITERS_WITHOUT_GROUPS_OR_BINS && r.titer && !groups && !bins)
    out.titersWithoutGroupsOrBins = true;
  if (flags & KV_FLAG_NEITHER_TITERS_NOR_BINS && !r.titer && !bins) out.neitherTitersNorBins = true;
}

// The readings are emptied as well as the counts. The returned FXString is the key itself, so
// failed(out, "") reports no message.
static FXString failed(sReportReadings& out, const char* key) {
  out.readings.clear();
  out.readingCount = 0;
  out.caseTotal = 0;
  return key;
}

FXString kvLoadReportReadings(cDataLink* link, const std::vector<std::pair<FXString, FXString>>& selection,
                              int generator, sReportReadings& out, std::vector<FXString>& refused) {
  const sLoaderRow& row = kvLoaderRow(generator);
  out = sReportReadings();
  refused.clear();
  // An empty selection returns with out already reset, so readingCount stays 0 and no message is
  // shown.
  if (selection.empty()) return FXString::null;
  int status;
  try {
    sLoadNotes notes;
    status = cReadingLoader::load(link, selection, out.readings, row.order, &notes);
    // refused is copied only when load returns normally.
    refused = notes.refused;
  } catch (const std::bad_alloc&) {
    out.readings.clear();
    return failed(out, "str_memalloc");
  }
  // Nothing loaded gives an empty key, so kvReportLoad shows no message but still returns false.
  if (status == KV_LOAD_NONE) return failed(out, "");

  out.readingCount = static_cast<int>(out.readings.size());
  bool titersPass = true;
  for (sReading& r : out.readings) {
    // Without calcB, the B limits are forced to "0" before any flag or check reads the reading.
    if (!r.calcB) r.cutoffB = r.suspectB = "0";
    out.caseTotal += r.caseCount();
    addFlags(row.flags, r, out);
    // One failing reading fails the whole run. The loop still finishes, but failed() then zeroes
    // its totals.
    if (row.check == KV_LOADCHECK_TITER_GROUPS && !(r.titer && kvHasTiterGroups(r))) titersPass = false;
    if (row.check == KV_LOADCHECK_TITERS && !r.titer) titersPass = false;
  }
  // The switches are set before the checks, and failed() does not reset them.
  if (row.switches) {
    out.showResultA = true;
    out.showResultB = false;
  }
  // The titer check is tested before the incompatibility status, so its message wins when both
  // hold.
  if (!titersPass)
    return failed(out, row.check == KV_LOADCHECK_TITER_GROUPS ? "str_report_notiterg" : "str_report_notiter");
  // With incompatible cases the readings are loaded and then discarded, leaving only the message.
  if (status == KV_LOAD_INCOMPATIBLE) return failed(out, "str_reading_incompatcse");
  return FXString::null;
}

std::vector<std::pair<FXString, FXString>> kvReportSelection(cSortList& list) {
  return cReadingLoader::selectedItems(list);
}

bool kvReportLoad(cSortList& list, int generator, sReportReadings& out) {
  // Read now: once events run, the list's window may be gone.
  const std::vector<std::pair<FXString, FXString>> selection = kvReportSelection(list);
  out = sReportReadings();
  if (selection.empty()) return false;
  std::vector<FXString> refused;
  FXString message;
  {
    // The box closes at the end of this scope, before either error box appears.
    cReportWaitBox wait("str_report_ltext");
    message = kvLoadReportReadings(oDataLink, selection, generator, out, refused);
  }
  // Refused cases are reported even when the load otherwise succeeded, and before any failure
  // message.
  if (!refused.empty()) kvMessage::error(nullptr, MBOX_OK, kvText("str_error"), cReadingLoader::refusedText(refused));
  if (!message.empty()) {
    kvMessage::error(nullptr, MBOX_OK, kvText("str_error"), kvText(message.text()));
    return false;
  }
  return out.readingCount > 0;
}
