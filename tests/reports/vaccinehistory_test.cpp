#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cLanguage.h"
#include "cVaccineDefs.h"
#include "cVaccineHistoryReport.h"
#include "kvTest.h"
#include "sChartObject.h"

namespace {

using Texts = std::vector<std::string>;

// A block of a program as the editor writes it: id, bleed ages, schedule
// lines of (age, vaccine, manufacturer).
sVaccineBlock block(const char* assay, const std::vector<Texts>& lines) {
  sVaccineBlock b;
  b.assay = assay;
  b.bleeds = {"3-0"};
  for (const Texts& l : lines) {
    std::vector<FXString> cells;
    for (const std::string& c : l) cells.push_back(c.c_str());
    cells.resize(6, "x");
    b.schedule.push_back(cells);
  }
  return b;
}

// The program text as stored: trimmed, so the last block ends with its text.
FXString stored(const std::vector<sVaccineBlock>& blocks) { return cVaccineDefs::compose(blocks).trim(); }

Texts lines(const std::vector<sScheduledVaccination>& v) {
  Texts out;
  for (const sScheduledVaccination& x : v)
    out.push_back(std::string(x.age.text()) + "|" + x.vaccine.text() + "|" + x.manufacturer.text());
  return out;
}

class VaccinationSchedule : public kvTest {};

TEST_F(VaccinationSchedule, TheAssaysBlockGivesItsVaccinations) {
  const FXString two = stored({block("IBV", {{"1-0", "Other", "M"}}),
                               block("AEV.qmv", {{"0-1", "Marek", "Lab A"}, {"9-0", "", "nobody"}, {"2-0", "Gumboro", ""}})});
  const FXString withoutCount = two.right(two.length() - two.find('\r'));
  struct {
    const char* name;
    FXString text;
    const char* assay;
    Texts expected;
  } cases[] = {
      {"second block, an empty vaccine left out", two, "AEV.qmv", {"0-1|Marek|Lab A", "2-0|Gumboro|"}},
      {"first block", two, "IBV", {"1-0|Other|M"}},
      {"ids compare exactly", two, "aev.qmv", {}},
      {"an assay the program does not list", two, "NDV", {}},
      {"a count short of the blocks reads only the first", "1" + withoutCount, "AEV.qmv", {}},
      {"a count beyond the blocks reads those there are", "7" + withoutCount, "AEV.qmv", {"0-1|Marek|Lab A", "2-0|Gumboro|"}},
      {"no count", withoutCount, "IBV", {}},
      {"cells trimmed", "1\rX\n\t\n 5-0 \t  Newcastle \t Lab B \t", "X", {"5-0|Newcastle|Lab B"}},
      {"no text", "", "IBV", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(lines(cVaccineHistoryReport::vaccinations(c.text, c.assay)), c.expected);
  }
}

// A damaged count of two thousand million would spin over empty texts for
// minutes: the reading ends with the text.
TEST_F(VaccinationSchedule, ADamagedCountEndsWithTheText) {
  const FXString text = stored({block("A", {{"1-0", "First", ""}}), block("B", {{"2-0", "Second", ""}})});
  const FXString damaged = "2000000000" + text.right(text.length() - text.find('\r'));
  EXPECT_EQ(lines(cVaccineHistoryReport::vaccinations(damaged, "B")), (Texts{"2-0|Second|"}));
  EXPECT_TRUE(cVaccineHistoryReport::vaccinations(damaged, "C").empty());
}

class VaccinationList : public kvTest {};

TEST_F(VaccinationList, LinesInFixedColumns) {
  const std::string vaccin = kvText("str_report_vaccin").text();
  ASSERT_FALSE(vaccin.empty());
  auto pad = [](std::string s, size_t w) { return s.size() < w ? s + std::string(w - s.size(), ' ') : s; };
  struct {
    sScheduledVaccination v;
    std::string expected;
  } cases[] = {
      {{"0-1", "Marek", "Lab A"}, "0-1   " + pad(vaccin, 25) + "  " + pad("Marek", 25) + "  Lab A"},
      // A long name is cut at 25 in the list; a long age widens its line.
      {{"120-3", "A vaccine with a rather long name", "Lab"},
       "120-3  " + pad(vaccin, 25) + "  A vaccine with a rather l  Lab"},
  };
  for (const auto& c : cases) EXPECT_EQ(std::string(cVaccineHistoryReport::vaccinationLine(c.v).text()), c.expected);
  EXPECT_EQ(std::string(cVaccineHistoryReport::caseLine("3-0", "C1").text()), "3-0   C1");
  EXPECT_EQ(std::string(cVaccineHistoryReport::caseLine("100-2", "C2").text()), "100-2  C2");

  // The heading stands over the same columns, its age label cut to four.
  const std::string heading = cVaccineHistoryReport::listHeading().text();
  EXPECT_EQ(heading, pad(std::string(kvText("str_vacmdi_age").text()).substr(0, 4), 4) + "  " +
                         pad(kvText("str_report_vacevt").text(), 25) + "  " + pad(kvText("str_vacmdi_vaccine").text(), 25) +
                         "  " + kvText("str_vacmdi_manufacturer").text());
}

class VaccinationOrder : public kvTest {};

// Chart points and their entries in age order: a vaccination before a case
// of its age; two vaccinations of one age change places on every pass that
// compares them.
TEST_F(VaccinationOrder, PointsAndEntriesSortedTogether) {
  struct {
    const char* name;
    Texts points;  // label, "v" after it for a vaccination
    Texts expected;
  } cases[] = {
      {"vaccinations then cases", {"3-0", "5-2", "0-1v", "2-0v"}, {"0-1v#2", "2-0v#3", "3-0#0", "5-2#1"}},
      {"a vaccination before a case of its age", {"3-0", "3-0v"}, {"3-0v#1", "3-0#0"}},
      {"digits without the dash: 3-10 after 30-0", {"3-10", "30-0"}, {"30-0#1", "3-10#0"}},
      {"two cases of one age keep their order", {"4-0", "4-0", "1-0v"}, {"1-0v#2", "4-0#0", "4-0#1"}},
      // Pass 1 moves the case behind both, pass 2 exchanges the two again.
      {"two vaccinations of one age", {"2-0", "2-0v", "2-0v"}, {"2-0v#2", "2-0v#1", "2-0#0"}},
      {"a case with two vaccinations of its age", {"6-0", "6-0v", "1-0", "6-0v"},
       {"1-0#2", "6-0v#3", "6-0v#1", "6-0#0"}},
      {"nothing", {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<sChartObject> objects(c.points.size());
    std::vector<sHistoryEntry> entries(c.points.size());
    FXDict points;
    for (size_t i = 0; i < c.points.size(); i++) {
      const bool band = c.points[i].back() == 'v';
      objects[i].label = c.points[i].substr(0, c.points[i].size() - (band ? 1 : 0)).c_str();
      objects[i].value = band ? -1000 : 10;
      entries[i].tableIndex = band ? -1000 : static_cast<int>(i);
      entries[i].text = (c.points[i] + "#" + std::to_string(i)).c_str();
      points.insert(FXStringVal(static_cast<int>(i)).text(), &objects[i]);
    }
    cVaccineHistoryReport::sortAges(&points, entries);
    Texts got;
    for (size_t i = 0; i < entries.size(); i++) {
      const sChartObject* o = static_cast<const sChartObject*>(points.find(FXStringVal(static_cast<int>(i)).text()));
      got.push_back(entries[i].text.text());
      // The point under each key is its entry's.
      EXPECT_EQ(std::string(o->label.text()) + (o->value == -1000 ? "v" : ""), got.back().substr(0, got.back().find('#')));
      EXPECT_EQ(o->value == -1000, entries[i].vaccination());
    }
    EXPECT_EQ(got, c.expected);
  }
}

}  // namespace
