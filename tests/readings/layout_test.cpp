/*
 * Checks how cReadingBuilder lays out a reading: buildNew walks a template's control codes and
 * case lines over plates of optical densities, and buildLoaded rebuilds cases from stored rows.
 * numbered() makes each OD encode its plate and row-major well, so an expected 1.048 means plate
 * 1, well 48 (E1). The tests cover vertical, paired and horizontal fill orders, which positions
 * the controls take, and how a case that runs past a plate gets a second control block. They also
 * cover which missing inputs or damaged counts make either builder return false.
 */
#include "cMDIReadings.h"
#include "cReadingBuilder.h"
#include "kvTest.h"
#include "readingsTestSupport.h"

namespace {

// Reading-wide fields that end up in every case; the breeds callback answers only for population
// P1, so any other population falls back to noBreed.
sNewReadingInfo info() {
  sNewReadingInfo i;
  i.lot = "L7";
  i.expDate = "2027-03-01";
  i.technician = "Ana";
  i.readingDate = "2026-12-14";
  i.readingId = "17660000001234";
  i.noBreed = "N/A";
  i.breeds = [](const FXString& pop, FXString& b1, FXString& b2) {
    if (pop != "P1") return false;
    b1 = "Ross";
    b2 = "Cobb";
    return true;
  };
  return i;
}

// Each well's OD tells its plate and well: plate + well / 1000.
sPlates numbered(int n) {
  sPlates p(n);
  for (int k = 0; k < n; k++)
    for (int w = 0; w < 96; w++) p.ods[k][w] = k + w / 1000.0;
  return p;
}

}  // namespace

class NewReadingLayout : public kvTest {};

TEST_F(NewReadingLayout, VerticalCasesSkipControlsAndKeepOneBlockPerPlate) {
  sPlates plates = numbered(1);
  sReading r;
  // Only the four codes before -100 become control values, filling positions 0 to 3. Case fields
  // are id, sample count, population, bleed date, age, a positions-per-sample field (0 gives 1, 2
  // gives 3) and a factor.
  ASSERT_TRUE(cReadingBuilder::buildNew(
      r, kitRow(kitAEV()),
      templateRow("T1", 1, 1, "3\n-1000\t-1\t2\t3\t-100", "2\nC1\t40\tP1\t2026-01-05\t5-2\t0\t1\nC2\t40\tP9\t\t3-0\t0\t2"),
      1, plates.ptrs.data(), info()));
  ASSERT_EQ(r.caseCount(), 2);
  const sReadingCase& a = r.cases[0];
  const sReadingCase& b = r.cases[1];
  EXPECT_EQ(a.startPlate, 0);
  // Vertical fill goes down each column: position p is row p % 8, column p / 8, so position 4 is
  // E1, well 48.
  EXPECT_EQ(a.startCell, 4);
  EXPECT_EQ(text(cMDIReadings::displayPosition(a.startCell, false, 1, false)), "E1");
  // C1's 40 positions run from 4 to 43, so C2 starts at 44: row 4, column 5, E6.
  EXPECT_EQ(b.startCell, 44);
  EXPECT_EQ(text(cMDIReadings::displayPosition(b.startCell, false, 1, false)), "E6");
  ASSERT_EQ(a.sampleValues.size(), 40u);
  EXPECT_DOUBLE_EQ(a.sampleValues[0], 0.048);   // E1
  // Index 4 is position 8, the top of the second column.
  EXPECT_DOUBLE_EQ(a.sampleValues[4], 0.001);   // A2
  EXPECT_DOUBLE_EQ(a.sampleValues[39], 0.041);  // D6
  EXPECT_DOUBLE_EQ(b.sampleValues[0], 0.053);   // E6
  EXPECT_DOUBLE_EQ(b.sampleValues[39], 0.046);  // D11
  // Each case carries its own copy of its plate's control values, in code order.
  for (const sReadingCase* c : {&a, &b}) {
    EXPECT_EQ(c->plateCount, 1);
    ASSERT_EQ(c->controlValues.size(), 4u);
    double expect[] = {0.0, 0.012, 0.024, 0.036};  // A1, B1, C1, D1
    for (int i = 0; i < 4; i++) EXPECT_DOUBLE_EQ(c->controlValues[i], expect[i]);
  }
  // Case data from the template line and the reading.
  EXPECT_EQ(text(a.id), "C1");
  EXPECT_EQ(text(a.population), "P1");
  EXPECT_EQ(text(a.bleedDate), "2026-01-05");
  EXPECT_EQ(text(a.age), "5-2");
  // C2's factor comes from the last field of its template line.
  EXPECT_EQ(b.factor, 2);
  EXPECT_EQ(text(a.readingId), "17660000001234");
  EXPECT_EQ(text(b.readingId), "17660000001234");
  EXPECT_EQ(text(a.templateId), "T1");
  EXPECT_EQ(text(a.controlText), "3\n-1000\t-1\t2\t3\t-100");
  // Fields the template line does not supply come out as ---, and comments come out empty.
  EXPECT_EQ(text(a.veterinarian), "---");
  EXPECT_EQ(text(a.reason), "---");
  EXPECT_EQ(text(a.spType), "---");
  EXPECT_EQ(text(a.comments), "");
  EXPECT_EQ(text(a.lot), "L7");
  EXPECT_EQ(text(a.expDate), "2027-03-01");
  EXPECT_EQ(text(a.technician), "Ana");
  EXPECT_EQ(text(a.readingDate), "2026-12-14");
  EXPECT_EQ(text(a.breed1), "Ross");
  // The callback refuses P9, so both of C2's breeds take noBreed.
  EXPECT_EQ(text(b.breed1), "N/A");
  EXPECT_EQ(text(b.breed2), "N/A");
  EXPECT_EQ(text(r.assayId), "AEV.qmv");
  EXPECT_EQ(r.plateCount, 1);
  EXPECT_TRUE(r.assayRow && r.templateRow);
}

TEST_F(NewReadingLayout, CaseRunningOntoTheNextPlateGetsASecondBlock) {
  sPlates plates = numbered(2);
  plates.ods[1][12] = -0.3;  // B1 of plate 2 read below zero
  sReading r;
  ASSERT_TRUE(cReadingBuilder::buildNew(
      r, kitRow(kitAEV()),
      templateRow("T1", 1, 1, "3\n-1000\t-1\t2\t3\t-100", "2\nC1\t30\tP1\t\t\t2\t1\nC2\t5\tP1\t\t\t0\t1"), 2,
      plates.ptrs.data(), info()));
  const sReadingCase& a = r.cases[0];
  const sReadingCase& b = r.cases[1];
  // 30 samples of 3 positions: 90 of the 92 free positions.
  EXPECT_EQ(a.plateCount, 1);
  ASSERT_EQ(a.sampleValues.size(), 90u);
  // C2 starts on the last two positions of plate 0 (94 = G12, 95 = H12) and continues on plate 1
  // after its controls. It therefore spans two plates and gets two control blocks.
  EXPECT_EQ(b.startPlate, 0);
  EXPECT_EQ(b.startCell, 94);
  EXPECT_EQ(b.plateCount, 2);
  ASSERT_EQ(b.controlValues.size(), 8u);
  // The second block is plate 1's A1..D1; its B1 read -0.3 and is stored as 0.
  double expect[] = {0.0, 0.012, 0.024, 0.036, 1.0, 0.0, 1.024, 1.036};
  for (int i = 0; i < 8; i++) EXPECT_DOUBLE_EQ(b.controlValues[i], expect[i]) << i;
  double samples[] = {0.083, 0.095, 1.048, 1.060, 1.072};  // G12, H12, then E1, F1, G1 of plate 2
  for (int i = 0; i < 5; i++) EXPECT_DOUBLE_EQ(b.sampleValues[i], samples[i]) << i;
}

TEST_F(NewReadingLayout, PairedWellsTakeTwoWellsPerSample) {
  sPlates plates = numbered(1);
  sReading r;
  ASSERT_TRUE(cReadingBuilder::buildNew(r, kitRow(kitPTRMC()),
                                        templateRow("TP", 1, 2, "3\n-1000\t-1\t2\t3\t-100", "1\nK1\t45\tP1\t\t\t0\t1"),
                                        1, plates.ptrs.data(), info()));
  // With kitPTRMC and this vertical template, each position covers two neighbouring wells of a
  // row, halving the plate to 48 positions.
  EXPECT_TRUE(r.pairMode());
  EXPECT_EQ(r.positionsPerPlate(), 48);
  const sReadingCase& k = r.cases[0];
  EXPECT_EQ(k.pairs, 1);
  // Pair position p is row p % 8 with wells in columns 2*(p/8) and 2*(p/8)+1, so position 4 is
  // E1/E2 and position 8 is A3/A4.
  EXPECT_EQ(k.startCell, 4);
  ASSERT_EQ(k.sampleValues.size(), 90u);  // 44 positions left: the last sample finds none
  EXPECT_DOUBLE_EQ(k.sampleValues[0], 0.048);  // E1
  EXPECT_DOUBLE_EQ(k.sampleValues[1], 0.049);  // E2
  EXPECT_DOUBLE_EQ(k.sampleValues[8], 0.002);  // A3
  EXPECT_DOUBLE_EQ(k.sampleValues[9], 0.003);  // A4
  EXPECT_DOUBLE_EQ(k.sampleValues[86], 0.094);  // H11 and H12, the 44th sample
  EXPECT_DOUBLE_EQ(k.sampleValues[87], 0.095);
  EXPECT_DOUBLE_EQ(k.sampleValues[88], 0.0);
  EXPECT_DOUBLE_EQ(k.sampleValues[89], 0.0);
  // Each control code gives both wells of its pair, first then second.
  double controls[] = {0.0, 0.001, 0.012, 0.013, 0.024, 0.025, 0.036, 0.037};
  ASSERT_EQ(k.controlValues.size(), 8u);
  for (int i = 0; i < 8; i++) EXPECT_DOUBLE_EQ(k.controlValues[i], controls[i]) << i;
}

TEST_F(NewReadingLayout, HorizontalTemplateFillsAlongTheRows) {
  sPlates plates = numbered(1);
  sReading r;
  ASSERT_TRUE(cReadingBuilder::buildNew(r, kitRow(kitAIVB()),
                                        templateRow("TH", 2, 2, "3\n-1000\t-1\t2\t3\t-100", "1\nH1\t10\t---\t\t\t0\t1"),
                                        1, plates.ptrs.data(), info()));
  EXPECT_FALSE(r.pairMode());  // paired wells only down the columns
  const sReadingCase& h = r.cases[0];
  // Horizontal fill takes wells in row-major order, so a position is its well number: 4 is A5, 12
  // is B1.
  EXPECT_EQ(h.startCell, 4);
  ASSERT_EQ(h.sampleValues.size(), 10u);
  EXPECT_DOUBLE_EQ(h.sampleValues[0], 0.004);  // A5
  EXPECT_DOUBLE_EQ(h.sampleValues[8], 0.012);  // B1
  // Codes -1000, -1, 2, 3 name wells 0 to 3 here, A1 to A4.
  double controls[] = {0.0, 0.001, 0.002, 0.003};
  for (int i = 0; i < 4; i++) EXPECT_DOUBLE_EQ(h.controlValues[i], controls[i]);
}

TEST_F(NewReadingLayout, CodeNamingNoWellKeepsItsSlotInTheBlock) {
  // 1001 sorts among the real codes (well 1) but names no well: its slot
  // stays in every block (read as 0), so stored blocks keep their stride.
  sPlates plates = numbered(1);
  sReading r;
  ASSERT_TRUE(cReadingBuilder::buildNew(
      r, kitRow(kitAEV()), templateRow("T1", 1, 1, "3\n-1000\t-1\t1001\t2\t3\t-100", "1\nC1\t2\tP1\t\t\t0\t1"), 1,
      plates.ptrs.data(), info()));
  // controlCount counts the positions taken (4); storedCodeCount counts the slots in each stored
  // block (5).
  EXPECT_EQ(r.controlCount, 4);
  EXPECT_EQ(r.storedCodeCount, 5);
  EXPECT_EQ(r.blockStride(), 5);
  const sReadingCase& c = r.cases[0];
  EXPECT_EQ(c.startCell, 4);  // position 1 (B1) is a control, 1001 is not a position
  // The slot of 1001 reads 0 and sits between B1 and C1, in code order.
  double controls[] = {0.0, 0.012, 0.0, 0.024, 0.036};
  ASSERT_EQ(c.controlValues.size(), 5u);
  for (int i = 0; i < 5; i++) EXPECT_DOUBLE_EQ(c.controlValues[i], controls[i]) << i;
}

TEST_F(NewReadingLayout, RefusesMissingInputs) {
  sPlates plates = numbered(1);
  sReading r;
  // A null kit, a null template, zero plates and a null plate array each make buildNew refuse.
  EXPECT_FALSE(cReadingBuilder::buildNew(r, nullptr, templateRow("T", 1, 1, "3", "0"), 1, plates.ptrs.data(), info()));
  EXPECT_FALSE(cReadingBuilder::buildNew(r, kitRow(kitAEV()), nullptr, 1, plates.ptrs.data(), info()));
  EXPECT_FALSE(cReadingBuilder::buildNew(r, kitRow(kitAEV()), templateRow("T", 1, 1, "3", "0"), 0,
                                         plates.ptrs.data(), info()));
  EXPECT_FALSE(cReadingBuilder::buildNew(r, kitRow(kitAEV()), templateRow("T", 1, 1, "3", "0"), 1, nullptr, info()));
  // A damaged count that no plate could hold.
  EXPECT_FALSE(cReadingBuilder::buildNew(r, kitRow(kitAEV()),
                                         templateRow("T", 1, 1, "3\n-1\t-100", "1\nC\t2000000000\tP\t\t\t9\t1"), 1,
                                         plates.ptrs.data(), info()));
  // A positions field of INT_MAX means two samples of INT_MAX + 1 positions each, which no int can
  // count.
  EXPECT_FALSE(cReadingBuilder::buildNew(r, kitRow(kitAEV()),
                                         templateRow("T", 1, 1, "3\n-1\t-100", "1\nC\t2\tP\t\t\t2147483647\t1"), 1,
                                         plates.ptrs.data(), info()));
}

namespace {

// A stored case row in column order.
std::vector<std::string> caseRow(const std::string& id, const std::string& reading, int startPlate, int startCell,
                                 int plateCount, int count, int replicates, const std::string& controls,
                                 const std::string& data, int alelisa = 1) {
  // Column 11 is replicates, 15 count, 19 to 21 start plate, start cell and plate count, 22 the
  // control codes and 23 the data. The data holds control values on its first line and sample
  // values on its second.
  return {id,      reading, "2026-12-01", "Ana", "---",  "V1", "AEV.qmv", "L7", "2027-01-01", "---", "2026-11-30",
          std::to_string(replicates), "1", "P1", "5-0", std::to_string(count), "T1", "1", std::to_string(alelisa),
          std::to_string(startPlate), std::to_string(startCell), std::to_string(plateCount), controls, data, ""};
}

}  // namespace

class StoredReading : public kvTest {};

TEST_F(StoredReading, ValuesBlocksAndPlates) {
  const std::string controls = "3\n-1000\t-1\t1001\t2\t3\t-100";
  // Case 1 on plate 0, case 2 on plates 1 and 2, case 4 on plate 4 (case 3 not loaded).
  kvResult rows = makeRows(
      {caseRow("C1", "R1", 0, 4, 1, 2, 0, controls, "0.1 0.2 9 1.1 1.2\n0.5 0.6"),
       caseRow("C2", "R1", 1, 50, 2, 3, 0, controls, "0.1 0.2 9 1.1 1.2 0.3 0.4 9 1.3 1.4\n0.7 x 0.9"),
       caseRow("C4", "R1", 4, 4, 1, 2, 1, controls, "0.1 0.2 9\n1 2 3 4 5 6")},
      25);
  sReading r;
  // buildLoaded gets the kit row, no template row and 3 as the reading index; the callback sets
  // only breed1.
  ASSERT_TRUE(cReadingBuilder::buildLoaded(r, rows.get(), kitRow(kitAEV()), nullptr, 3,
                                           [](const FXString&, FXString& b1, FXString&) {
                                             b1 = "Ross";
                                             return true;
                                           }));
  // Plates 0, 1, 2 and 4 are used, so plateCount is 4 rather than the span of 5.
  EXPECT_EQ(r.plateCount, 4);
  // Five stored codes give a block stride of 5, though only four are control positions.
  EXPECT_EQ(r.blockStride(), 5);
  EXPECT_EQ(r.controlCount, 4);
  EXPECT_EQ(text(r.assayId), "AEV.qmv");
  EXPECT_EQ(text(r.formulaA), "Corrected S/P");
  ASSERT_EQ(r.caseCount(), 3);
  const sReadingCase& c2 = r.cases[1];
  EXPECT_EQ(c2.startPlate, 1);
  EXPECT_EQ(c2.startCell, 50);
  EXPECT_EQ(c2.readingIndex, 3);
  EXPECT_EQ(text(c2.readingId), "R1");
  EXPECT_EQ(text(c2.breed1), "Ross");
  // Two plates of five-slot blocks give 10 values; index 7 is the third slot of the second plate's
  // block.
  ASSERT_EQ(c2.controlValues.size(), 10u);
  EXPECT_DOUBLE_EQ(c2.controlValues[7], 9.0);
  EXPECT_DOUBLE_EQ(c2.controlValues[8], static_cast<double>(1.3f));  // read with single precision
  ASSERT_EQ(c2.sampleValues.size(), 3u);
  EXPECT_DOUBLE_EQ(c2.sampleValues[1], 0.0);  // not a number reads 0
  // Case 4: short control line, missing values are 0; extra sample values ignored.
  const sReadingCase& c4 = r.cases[2];
  ASSERT_EQ(c4.controlValues.size(), 5u);
  EXPECT_DOUBLE_EQ(c4.controlValues[3], 0.0);
  // 2 samples with replicates 1 give 4 values; the stored 5 and 6 are dropped.
  ASSERT_EQ(c4.sampleValues.size(), 4u);
  EXPECT_DOUBLE_EQ(c4.sampleValues[3], 4.0);
  EXPECT_EQ(text(c4.lot), "L7");
  EXPECT_EQ(text(c4.templateId), "T1");
}

TEST_F(StoredReading, RefusesNothingToLoadAndDamagedSizes) {
  sReading r;
  kvResult none = makeRows({}, 25);
  EXPECT_FALSE(cReadingBuilder::buildLoaded(r, none.get(), nullptr, nullptr, 0, nullptr));
  // A count of 2000000000 with replicates 3 needs four positions per sample, beyond the int range.
  kvResult huge = makeRows({caseRow("C", "R", 0, 4, 1, 2000000000, 3, "3\n-1\t-100", "")}, 25);
  EXPECT_FALSE(cReadingBuilder::buildLoaded(r, huge.get(), nullptr, nullptr, 0, nullptr));
  // A replicates cell beyond the int range.
  std::vector<std::vector<std::string>> row = {caseRow("C", "R", 0, 4, 1, 2, 0, "3\n-1\t-100", "")};
  // Column 11 is the replicates cell.
  row[0][11] = "99999999999";
  kvResult manyReps = makeRows(row, 25);
  EXPECT_FALSE(cReadingBuilder::buildLoaded(r, manyReps.get(), nullptr, nullptr, 0, nullptr));
  // A plate count no run of plates has, on a template without controls.
  kvResult manyPlates = makeRows({caseRow("C", "R", 0, 4, 2000000000, 2, 0, "3", "")}, 25);
  EXPECT_FALSE(cReadingBuilder::buildLoaded(r, manyPlates.get(), nullptr, nullptr, 0, nullptr));
}
