/*
 * Builds the three detail texts by filling fixed format strings with labels from kvText and with
 * fields of the case, the reading or a population row. The population text has two forms: one
 * takes a row the caller already holds, the other fetches the row through cPopulationManager and
 * passes it on, so both give the same wording.
 */
#include "kvReportDetails.h"

#include "cDataResult.h"
#include "cLanguage.h"
#include "cPopulationManager.h"
#include "kvSchema.h"

FXString kvCaseDetailText(const sReadingCase& c) {
  // With no comments the tail is empty; otherwise it starts on a new line, so the comments stand
  // apart from the fixed fields.
  const FXString comments = c.comments.empty()
                                ? FXString::null
                                : FXStringFormat("\n%s: %s", kvText("str_rdgmdi_comments").text(), c.comments.text());
  // The line break in the format puts the veterinarian, reading date and technician on a second
  // line; an empty field still prints its label.
  return FXStringFormat("%d %s (%d %s), %s %d, %s \"%s\", %s %s, %s: %s, %s: %s,\n%s \"%s\", %s %s, %s \"%s\"%s",
                        c.count, kvText("str_rdgmdi_samples").text(), c.replicates,
                        kvText("str_rdgmdi_replicates").text(), kvText("str_rdgmdi_factor").text(), c.factor,
                        kvText("str_rdgmdi_age").text(), c.age.text(), kvText("str_rdgmdi_bldate").text(),
                        c.bleedDate.text(), kvText("str_rdgmdi_reason").text(), c.reason.text(),
                        kvText("str_rdgmdi_sptype").text(), c.spType.text(), kvText("str_rdgmdi_vet").text(),
                        c.veterinarian.text(), kvText("str_rdgmdi_readingDate").text(), c.readingDate.text(),
                        kvText("str_rdgmdi_tech").text(), c.technician.text(), comments.text());
}

FXString kvPopulationDetailText(const FXString& populationId, const cDataResult* row, bool withBirthDate) {
  // A null row gives an empty cell for every column, so every label is still listed; cells are
  // read from row 0 of the result.
  auto cell = [row](int column) { return row ? row->getCellString(0, column) : FXString::null; };
  // Labels are lowered because they are read inside a sentence that follows the population id.
  auto label = [](const char* key) { return kvText(key).lower(); };
  const FXString rest = FXStringFormat(
      "%s \"%s\", %s \"%s\", %s \"%s\",\n%s \"%s\", %s \"%s\",%s \"%s\", %s \"%s\", %s \"%s\"",
      label("str_dlg_pop_breed1").text(), cell(KV_POP_BREED1).text(), label("str_dlg_pop_breed2").text(),
      cell(KV_POP_BREED2).text(), label("str_dlg_pop_vaccine").text(), cell(KV_POP_VACCINE).text(),
      label("str_dlg_pop_owner").text(), cell(KV_POP_OWNER).text(), label("str_dlg_pop_grower").text(),
      cell(KV_POP_GROWER).text(), label("str_dlg_pop_unit").text(), cell(KV_POP_UNIT).text(),
      label("str_dlg_pop_location").text(), cell(KV_POP_LOCATION).text(), label("str_dlg_pop_sublocation").text(),
      cell(KV_POP_SUBLOCATION).text());
  // The id and the optional birth date go ahead of the rest, which is formatted first.
  FXString text = FXStringFormat("%s %s, ", kvText("str_report_pop").text(), populationId.text());
  if (withBirthDate)
    text += FXStringFormat("%s %s, ", label("str_dlg_pop_brdate").text(), cell(KV_POP_BIRTHDATE).text());
  return text + rest;
}

FXString kvPopulationDetailText(const FXString& populationId, bool withBirthDate) {
  kvResult row = cPopulationManager::getPopulation(populationId);
  // The fetched row is passed to the overload above, which turns null into empty cells.
  return kvPopulationDetailText(populationId, row.get(), withBirthDate);
}

FXString kvKitDetailText(const sReading& reading, const sReadingCase& c) {
  // Without calculation B the not-applicable text stands in place of formulaB.
  const FXString formulaB = reading.calcB ? reading.formulaB : kvText("str_na");
  return FXStringFormat("%s - %s, %s: %s, %s: %s,\n%s, %s: \"%s\", %s: \"%s\"", reading.assayId.text(),
                        reading.assayTitle.text(), kvText("str_report_primary").text(), reading.formulaA.text(),
                        kvText("str_report_secondary").text(), formulaB.text(),
                        kvText(reading.titer ? "str_report_useTiters" : "str_report_noTiters").text(),
                        kvText("str_rdgmdi_assayLot").text(), c.lot.text(), kvText("str_rdgmdi_assayExp").text(),
                        c.expDate.text());
}
