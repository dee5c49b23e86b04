/*
 * Checks the one-paragraph texts a report prints for a case, a population and a kit: each result
 * is compared in full with a string assembled from the same language keys, so the expectations
 * follow whatever language kvText has loaded. The population and kit texts rest on data the test
 * does not create itself: population Flock1 with its breeds, vaccine and birth date, and the
 * assays CALB.usr and PLAIN.usr with their calculations, lot and expiry.
 */
#include <gtest/gtest.h>

#include <string>

#include "cLanguage.h"
#include "kvReportDetails.h"
#include "kvReportLoad.h"
#include "kvTest.h"
#include "reportFixture.h"

namespace {

class ReportDetails : public ReportDataTest {};

// Converts the key's text to std::string so expected texts can be built with + and compared
// against the FXString results through text().
std::string t(const char* key) { return kvText(key).text(); }
// Population labels appear lowercased in the middle of the sentence, so their expected form is the
// key's text lowered.
std::string low(const char* key) { return kvText(key).lower().text(); }

TEST_F(ReportDetails, CaseText) {
  sReadingCase c;
  c.count = 10;
  c.replicates = 1;
  c.factor = 2;
  c.age = "4-2";
  c.bleedDate = "2026-11-30";
  c.reason = "Routine";
  c.spType = "Serum";
  c.veterinarian = "Dr. %s";  // a stored text is no format
  c.readingDate = "2026-12-01";
  c.technician = "Ana";
  // Every stored value appears once in a fixed order, with age, veterinarian and technician
  // quoted; a line break follows the sample type. An empty comments field adds nothing to this
  // head.
  const std::string head = "10 " + t("str_rdgmdi_samples") + " (1 " + t("str_rdgmdi_replicates") + "), " +
                           t("str_rdgmdi_factor") + " 2, " + t("str_rdgmdi_age") + " \"4-2\", " +
                           t("str_rdgmdi_bldate") + " 2026-11-30, " + t("str_rdgmdi_reason") + ": Routine, " +
                           t("str_rdgmdi_sptype") + ": Serum,\n" + t("str_rdgmdi_vet") + " \"Dr. %s\", " +
                           t("str_rdgmdi_readingDate") + " 2026-12-01, " + t("str_rdgmdi_tech") + " \"Ana\"";
  EXPECT_EQ(kvCaseDetailText(c).text(), head);
  c.comments = "Two birds sick";
  // A comments field that is not empty goes on a line of its own after the head, under its own
  // label.
  EXPECT_EQ(kvCaseDetailText(c).text(), head + "\n" + t("str_rdgmdi_comments") + ": Two birds sick");
}

TEST_F(ReportDetails, PopulationTextWithAndWithoutBirthDate) {
  // The part after the name and the optional birth date, with the stored Flock1 values; the fields
  // without a stored value show as "---".
  const std::string tail = low("str_dlg_pop_breed1") + " \"Ross\", " + low("str_dlg_pop_breed2") + " \"Cobb\", " +
                           low("str_dlg_pop_vaccine") + " \"VP1\",\n" + low("str_dlg_pop_owner") + " \"---\", " +
                           low("str_dlg_pop_grower") + " \"---\"," + low("str_dlg_pop_unit") + " \"---\", " +
                           low("str_dlg_pop_location") + " \"---\", " + low("str_dlg_pop_sublocation") + " \"---\"";
  // The population label and its name open the text, whether or not the birth date follows.
  const std::string head = t("str_report_pop") + " Flock1, ";
  // With the flag false the birth date is left out; with it true the date stands between the name
  // and the breeds.
  EXPECT_EQ(kvPopulationDetailText("Flock1", false).text(), head + tail);
  EXPECT_EQ(kvPopulationDetailText("Flock1", true).text(),
            head + low("str_dlg_pop_brdate") + " 2026-10-01, " + tail);
  // A name with no stored population still yields the full sentence, with every quoted value
  // empty.
  const std::string empty = t("str_report_pop") + " Gone, " + low("str_dlg_pop_breed1") + " \"\", " +
                            low("str_dlg_pop_breed2") + " \"\", " + low("str_dlg_pop_vaccine") + " \"\",\n" +
                            low("str_dlg_pop_owner") + " \"\", " + low("str_dlg_pop_grower") + " \"\"," +
                            low("str_dlg_pop_unit") + " \"\", " + low("str_dlg_pop_location") + " \"\", " +
                            low("str_dlg_pop_sublocation") + " \"\"";
  EXPECT_EQ(kvPopulationDetailText("Gone", false).text(), empty) << "a missing population: empty cells";
  // The overload with a null second argument gives the same text as the two-argument call for a
  // missing population.
  EXPECT_EQ(kvPopulationDetailText("Gone", nullptr, false).text(), empty);
}

TEST_F(ReportDetails, KitTextOfReadingsWithAndWithoutCalculationB) {
  // Two cases on two readings and two assays: CALB.usr has two calculations and titers, while
  // PLAIN.usr has one calculation and none.
  sStoredCase one{"K1", "R1", "CALB.usr"}, two{"K2", "R2", "PLAIN.usr"};
  ASSERT_TRUE(fx->store(one) && fx->store(two));
  sReportReadings loaded;
  std::vector<FXString> refused;
  // An empty FXString returned by the loader means no error; the refused list is not checked.
  ASSERT_EQ(kvLoadReportReadings(fx->db->link(), {{"CALB.usr", "K1"}, {"PLAIN.usr", "K2"}}, KV_GEN_CASE_ANALYSIS,
                                 loaded, refused),
            FXString(""));
  ASSERT_EQ(loaded.readings.size(), 2u);
  // The loader's reading order is not assumed: the CALB.usr reading is picked by its assay id, and
  // the other one is found by comparing addresses.
  const sReading& calb = loaded.readings[0].assayId == "CALB.usr" ? loaded.readings[0] : loaded.readings[1];
  const sReading& plain = &calb == &loaded.readings[0] ? loaded.readings[1] : loaded.readings[0];
  EXPECT_EQ(kvKitDetailText(calb, calb.cases[0]).text(),
            "CALB.usr - Two calculations, " + t("str_report_primary") + ": Corrected S/P, " +
                t("str_report_secondary") + ": Raw OD,\n" + t("str_report_useTiters") + ", " +
                t("str_rdgmdi_assayLot") + ": \"L1\", " + t("str_rdgmdi_assayExp") + ": \"2027-06-01\"");
  // With no secondary calculation the text shows the "not available" key in its place and the
  // no-titers key instead of the titers one.
  EXPECT_EQ(kvKitDetailText(plain, plain.cases[0]).text(),
            "PLAIN.usr - Without titers, " + t("str_report_primary") + ": Raw OD, " + t("str_report_secondary") +
                ": " + t("str_na") + ",\n" + t("str_report_noTiters") + ", " + t("str_rdgmdi_assayLot") +
                ": \"L1\", " + t("str_rdgmdi_assayExp") + ": \"2027-06-01\"");
}

}  // namespace
