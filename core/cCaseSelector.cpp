/*
 * Builds SQL conditions over the stored cases from the case browser's quick and detailed searches,
 * and lists the cases that meet them. criteriaDefs gives each detailed criterion its title key,
 * column, table and comparison type; listCriteria turns it into the objects the browser fills with
 * values, and select turns those values into one parenthesised group per criterion, joined with
 * AND. Texts are folded on both sides and matched as contained text or as a range, numbers are
 * cast to integers for ranges, and dates are rewritten as stored, with bad ones refused by a box
 * before any query. The age criterion stays out of the SQL and is handed to
 * cCaseManager::listCases as a test on each case's age.
 */
#include "cCaseSelector.h"

#include <cstring>
#include <new>
#include <vector>

#include "cRecordFamily.h"
#include "kvCalendar.h"
#include "kvMessage.h"
#include "kvPlatform.h"
#include "kvSql.h"
#include "kvUnicode.h"

namespace {

// One row of the detailed search: keyFormat with n makes the title's text key, column names the
// stored column, table says whether it lies on the case or on its population, and type chooses how
// valueCondition compares it.
struct sCriterionDef {
  const char* keyFormat;
  int n;
  const char* column;
  int table;
  int type;
};

// The order here is the order of listCriteria's array. A title key is the format filled with n, so
// "str_csmdi_c%d" with 5 gives "str_csmdi_c5"; the "age" row is picked out by column name in
// detailedCondition and select and never reaches SQL.
const sCriterionDef criteriaDefs[] = {
    {"str_csmdi_c%d", 0, "id", sCriteriaObject::CASES, sCriteriaObject::TEXT},
    {"str_csmdi_c%d", 1, "population_oid", sCriteriaObject::CASES, sCriteriaObject::TEXT},
    {"str_csmdi_c%d", 2, "assay_oid", sCriteriaObject::CASES, sCriteriaObject::TEXT},
    {"str_csmdi_c%d", 3, "template_oid", sCriteriaObject::CASES, sCriteriaObject::TEXT},
    {"str_csmdi_c%d", 4, "age", sCriteriaObject::CASES, sCriteriaObject::TEXT},
    {"str_csmdi_c%d", 5, "bleedDate", sCriteriaObject::CASES, sCriteriaObject::DATE},
    {"str_csmdi_c%d", 6, "readingDate", sCriteriaObject::CASES, sCriteriaObject::DATE},
    {"str_csmdi_c%d", 7, "count", sCriteriaObject::CASES, sCriteriaObject::NUMBER},
    {"str_csmdi_c%d", 8, "replicates", sCriteriaObject::CASES, sCriteriaObject::NUMBER},
    {"str_csmdi_c%d", 9, "factor", sCriteriaObject::CASES, sCriteriaObject::NUMBER},
    {"str_csmdi_c%d", 10, "lot", sCriteriaObject::CASES, sCriteriaObject::TEXT},
    {"str_csmdi_c%d", 11, "expirationDate", sCriteriaObject::CASES, sCriteriaObject::TEXT},
    {"str_csmdi_c%d", 12, "veterinarian_oid", sCriteriaObject::CASES, sCriteriaObject::TEXT},
    {"str_csmdi_c%d", 13, "technician", sCriteriaObject::CASES, sCriteriaObject::TEXT},
    {"str_csmdi_c%d", 14, "reason", sCriteriaObject::CASES, sCriteriaObject::TEXT},
    {"str_csmdi_c%d", 15, "spType", sCriteriaObject::CASES, sCriteriaObject::TEXT},
    {"str_csmdi_c%d", 16, "comments", sCriteriaObject::CASES, sCriteriaObject::TEXT},
    {"str_csmdi_p%d", 0, "birthDate", sCriteriaObject::POPULATIONS, sCriteriaObject::DATE},
    {"str_csmdi_p%d", 1, "breed1", sCriteriaObject::POPULATIONS, sCriteriaObject::TEXT},
    {"str_csmdi_p%d", 2, "breed2", sCriteriaObject::POPULATIONS, sCriteriaObject::TEXT},
    {"str_csmdi_p%d", 3, "owner_oid", sCriteriaObject::POPULATIONS, sCriteriaObject::TEXT},
    {"str_csmdi_p%d", 4, "grower_oid", sCriteriaObject::POPULATIONS, sCriteriaObject::TEXT},
    {"str_csmdi_p%d", 5, "vaccine_oid", sCriteriaObject::POPULATIONS, sCriteriaObject::TEXT},
    {"str_csmdi_p%d", 6, "unit", sCriteriaObject::POPULATIONS, sCriteriaObject::TEXT},
    {"str_csmdi_p%d", 7, "location", sCriteriaObject::POPULATIONS, sCriteriaObject::TEXT},
    {"str_csmdi_p%d", 8, "sublocation", sCriteriaObject::POPULATIONS, sCriteriaObject::TEXT},
};
// Follows the table: 26 rows as it stands, 17 on cases and 9 on populations.
const int criteriaCount = sizeof(criteriaDefs) / sizeof(criteriaDefs[0]);

// A typed value as it meets a folded column, cleaned once folded: the text
// goes between quotes as it is.
FXString folded(const FXString& value) { return kvClean(kvFold(value)); }

// The column holds the value anywhere, the value's %, _ and \ as themselves.
FXString contains(const FXString& column, const FXString& value) {
  return column + " LIKE '%" + kvLikeText(value) + "%' ESCAPE '" + kvLikeEscape + "'";
}

// A date value as stored dates write it ("2025-3-9" is 2025-03-09); one
// that is no date stays as typed (the searches refuse it before).
FXString dateValue(const FXString& value) {
  const FXString v = kvClean(value);
  FXString date;
  // kvSearchDate fills date only when the cleaned text reads as a date.
  return kvSearchDate(v, date) ? date : v;
}

// The same as the end of a range, which takes in the whole of a month or a
// year typed alone ("2025-3" reaches past every day of March).
FXString dateUpTo(const FXString& value) {
  const FXString date = dateValue(value);
  // Lengths 4 and 7 are a year and a year-month as dateValue writes them; the appended "-99" parts
  // sort after any real day in the text comparison, so "2025" reaches "2025-99-99", past
  // "2025-12-31".
  return date.length() == 4 ? date + "-99-99" : date.length() == 7 ? date + "-99" : date;
}

// The condition of one quick search field pair; from and to are cleaned.
// Texts fold to compare in any case; dates are written as stored.
enum { AS_TEXT, AS_DATE };
FXString quickRange(const FXString& column, FXString from, FXString to, int kind) {
  // A lone to serves as both ends: from dateValue(to) up to dateUpTo(to), which is a whole month
  // when a year and month are typed.
  if (from.empty()) from = to;
  // Both fields empty: a null condition, which quickCondition leaves out.
  if (from.empty()) return FXString::null;
  const bool text = kind == AS_TEXT;
  const FXString c = text ? kvFolded(column) : column;
  const FXString f = text ? folded(from) : dateValue(from);
  // A lone from is matched anywhere in the column, not as a lower bound.
  if (to.empty()) return contains(c, f);
  const FXString t = text ? folded(to) : dateUpTo(to);
  return c + ">='" + f + "' AND " + c + "<='" + t + "'";
}

// A typed date that is none is refused with a box naming its field; true
// when it was.
bool refused(const FXString& field, const FXString& value) {
  const FXString v = kvClean(value);
  FXString date;
  if (v.empty() || kvSearchDate(v, date)) return false;
  kvMessage::warning(nullptr, MBOX_OK, cRecordFamily::text("str_warning"), kvDateRefusal(field, v, true));
  return true;
}

// The first date value of the criteria that is none, refused.
bool refusedDate(const std::vector<const sCriteriaObject*>& criteria) {
  for (const sCriteriaObject* c : criteria) {
    if (!c || c->type != sCriteriaObject::DATE) continue;
    // The from at j pairs with the to at j; the loop stops at the first refusal, so only one box
    // is shown.
    for (size_t j = 0; j < c->fromValues.size(); j++)
      if (refused(c->title, c->fromValues[j]) || (j < c->toValues.size() && refused(c->title, c->toValues[j])))
        return true;
  }
  return false;
}

// The value goes into SQL without quotes, so only what %d writes of the parsed integer reaches it.
FXString integerText(const FXString& value) { return FXString().format("%d", kvParseInt32(kvClean(value).text(), 10)); }

// The condition for value j of the criterion, chosen by type and by whether j is a range. Every
// result is parenthesised so that criterionGroup can join them with OR.
FXString valueCondition(const sCriteriaObject& c, size_t j) {
  const FXString& v = c.fromValues[j];
  if (c.type == sCriteriaObject::NUMBER) {
    // A single number is an equality against the folded text.
    if (!c.isRange(j)) return "(" + c.column + "='" + folded(v) + "')";
    // Stored as text: compared as text, 12 would sort before 5.
    const FXString n = "CAST(" + c.column + " AS INTEGER)";
    return "(" + n + ">=" + integerText(v) + " AND " + n + "<=" + integerText(c.toValues[j]) + ")";
  }
  if (c.type == sCriteriaObject::DATE) {
    // A single date is a contained match, so a typed year and month finds every day of that month.
    if (!c.isRange(j)) return "(" + contains(c.column, dateValue(v)) + ")";
    return "(" + c.column + ">='" + dateValue(v) + "' AND " + c.column + "<='" + dateUpTo(c.toValues[j]) + "')";
  }
  // Text criteria compare the folded column with folded values, as the quick search does.
  const FXString col = kvFolded(c.column);
  if (!c.isRange(j)) return "(" + contains(col, folded(v)) + ")";
  return "(" + col + ">='" + folded(v) + "' AND " + col + "<='" + folded(c.toValues[j]) + "')";
}

FXString criterionGroup(const sCriteriaObject& c) {
  FXString g;
  for (size_t j = 0; j < c.fromValues.size(); j++) {
    // The values of one criterion are alternatives: any one of them is enough.
    if (j) g += " OR ";
    g += valueCondition(c, j);
  }
  // Population columns are not on the case row, so the group becomes a subquery. Breed1 values A
  // and B select the cases whose folded population_oid equals the folded id of a population
  // meeting either.
  if (c.table == sCriteriaObject::POPULATIONS)
    g = kvFolded("population_oid") + " in (SELECT " + kvFolded("id") + " FROM t_gnpopulations WHERE " + g + ")";
  return g;
}

// Ages compare as numbers without their dashes: 5-3 is 53. Read in place:
// the filter runs over every case a search finds.
int ageNumber(const char* text) {
  // A null age reads as 0, which matches only a wanted age of 0.
  if (!text) return 0;
  const char* end = text + strlen(text);
  while (text < end && Ascii::isSpace(*text)) text++;
  while (end > text && Ascii::isSpace(end[-1])) end--;
  // Holds the kept characters; the check below leaves room for the terminator.
  char digits[64];
  size_t n = 0;
  for (const char* p = text; p < end; p++) {
    // Apostrophes and dashes are dropped: "5-3" becomes "53", read as 53.
    if (*p == '\'' || *p == '-') continue;
    // Once 63 characters are kept and another follows, the in-place copy stops, and the cleaned
    // text without dashes is parsed instead.
    if (n + 1 == sizeof(digits)) {  // longer than any age: the plain way
      FXString t = kvClean(FXString(text, static_cast<FXint>(end - text)));
      t.substitute("-", "", true);
      return kvParseInt32(t.text(), 10);
    }
    digits[n++] = *p;
  }
  digits[n] = '\0';
  return kvParseInt32(digits, 10);
}

// The ages a criterion asks for, read once for all the cases.
struct sAgeFilter {
  // Parallel by value index; to is 0 where range is false.
  std::vector<int> from, to;
  std::vector<bool> range;
  explicit sAgeFilter(const sCriteriaObject& age) {
    for (size_t j = 0; j < age.fromValues.size(); j++) {
      from.push_back(ageNumber(age.fromValues[j].text()));
      range.push_back(age.isRange(j));
      to.push_back(age.isRange(j) ? ageNumber(age.toValues[j].text()) : 0);
    }
  }
  bool matches(const char* caseAge) const {
    const int a = ageNumber(caseAge);
    for (size_t j = 0; j < from.size(); j++)
      if (range[j] ? (a >= from[j] && a <= to[j]) : a == from[j]) return true;
    return false;
  }
};

}  // namespace

int cCaseSelector::getCriteriaCount() { return criteriaCount; }

sCriteriaObject* cCaseSelector::listCriteria() {
  // With nothrow, a failed allocation gives null instead of throwing, and memoryError reports it.
  sCriteriaObject* list = new (std::nothrow) sCriteriaObject[criteriaCount];
  if (!list) {
    cRecordFamily::memoryError();
    return nullptr;
  }
  for (int i = 0; i < criteriaCount; i++) {
    const sCriterionDef& d = criteriaDefs[i];
    // The title is the localised text of the row's key.
    list[i].title = cRecordFamily::text(FXString().format(d.keyFormat, d.n).text());
    list[i].type = d.type;
    list[i].table = d.table;
    list[i].column = d.column;
  }
  return list;
}

FXString cCaseSelector::quickCondition(FXString caseFrom, FXString caseTo, FXString populationFrom,
                                       FXString populationTo, FXString dateFrom, FXString dateTo,
                                       const std::vector<FXString>& assays) {
  // The fourth part stays empty unless assays were chosen. The parts are joined in this order with
  // AND and empty ones are skipped, so nothing typed and no assay gives an empty condition.
  FXString parts[4] = {
      quickRange("id", kvClean(caseFrom), kvClean(caseTo), AS_TEXT),
      quickRange("population_oid", kvClean(populationFrom), kvClean(populationTo), AS_TEXT),
      quickRange("readingDate", kvClean(dateFrom), kvClean(dateTo), AS_DATE),
  };
  FXString chosen;
  for (const FXString& assay : assays)
    chosen += (chosen.empty() ? "(" : " OR ") + FXString("assay_oid=") + kvQuote(assay);
  if (!chosen.empty()) parts[3] = chosen + ")";
  FXString condition;
  for (const FXString& p : parts)
    if (!p.empty()) condition += (condition.empty() ? "" : " AND ") + p;
  return condition;
}

cCaseList cCaseSelector::makeQuickSelection(FXString caseFrom, FXString caseTo, FXString populationFrom,
                                            FXString populationTo, FXString dateFrom, FXString dateTo,
                                            const std::vector<FXString>& assays) {
  // Without an open database no query runs and the list is empty.
  if (!cRecordFamily::databaseOpen()) return cCaseList();
  const FXString dateField = cRecordFamily::text("str_csmdi_date");
  // Only the date pair can be refused; the other fields are matched as text whatever they hold.
  if (refused(dateField, dateFrom) || refused(dateField, dateTo)) return cCaseList();
  return cCaseManager::listCases(
      quickCondition(caseFrom, caseTo, populationFrom, populationTo, dateFrom, dateTo, assays));
}

cCaseList cCaseSelector::makeAllSelection() { return cCaseManager::listCases(FXString::null); }

FXString cCaseSelector::detailedCondition(const std::vector<const sCriteriaObject*>& criteria) {
  FXString condition;
  for (const sCriteriaObject* c : criteria) {
    // Null items, criteria without values and the age criterion add nothing. Each other criterion
    // adds a parenthesised group, and the groups are joined with AND.
    if (!c || !c->hasValues() || c->column == "age") continue;
    condition += (condition.empty() ? "(" : " AND (") + criterionGroup(*c) + ")";
  }
  return condition;
}

cCaseList cCaseSelector::select(const std::vector<const sCriteriaObject*>& criteria) {
  // A refused date ends the search before any query, its box already shown.
  if (!cRecordFamily::databaseOpen() || refusedDate(criteria)) return cCaseList();
  const sCriteriaObject* age = nullptr;
  // When several age criteria hold values, the last one is used.
  for (const sCriteriaObject* c : criteria)
    if (c && c->hasValues() && c->column == "age") age = c;
  if (!age) return cCaseManager::listCases(detailedCondition(criteria));
  // The age filter runs over the query's rows as they come, in their order.
  const sAgeFilter filter(*age);
  return cCaseManager::listCases(detailedCondition(criteria),
                                 [&filter](const char* caseAge) { return filter.matches(caseAge); });
}

cCaseList cCaseSelector::makeSelection(FXIconList* criteria) {
  std::vector<const sCriteriaObject*> given;
  // A null list gives no criteria, and select runs with an empty condition.
  for (FXint i = 0; criteria && i < criteria->getNumItems(); i++)
    given.push_back(static_cast<const sCriteriaObject*>(criteria->getItemData(i)));
  return select(given);
}
