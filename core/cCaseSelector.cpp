#include "cCaseSelector.h"

#include <new>
#include <vector>

#include "cRecordFamily.h"
#include "kvPlatform.h"
#include "kvSql.h"

namespace {

struct sCriterionDef {
  const char* keyFormat;
  int n;
  const char* column;
  int table;
  int type;
};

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
const int criteriaCount = sizeof(criteriaDefs) / sizeof(criteriaDefs[0]);

// A value as it meets a lower-cased column.
FXString lowered(const FXString& value) { return kvLowerAscii(kvClean(value)); }

// The condition of one quick search field pair; from and to are cleaned.
FXString quickRange(const FXString& column, FXString from, const FXString& to, bool fold) {
  if (from.empty()) from = to;
  if (from.empty()) return FXString::null;
  const FXString c = fold ? "lower(" + column + ")" : column;
  const FXString f = fold ? kvLowerAscii(from) : from;
  if (to.empty()) return c + " LIKE '%" + f + "%'";
  const FXString t = fold ? kvLowerAscii(to) : to;
  return c + ">='" + f + "' AND " + c + "<='" + t + "'";
}

FXString integerText(const FXString& value) { return FXString().format("%d", kvParseInt32(kvClean(value).text(), 10)); }

FXString valueCondition(const sCriteriaObject& c, size_t j) {
  const FXString& v = c.fromValues[j];
  if (c.type == sCriteriaObject::NUMBER) {
    if (!c.isRange(j)) return "(" + c.column + "='" + lowered(v) + "')";
    // Stored as text: compared as text, 12 would sort before 5.
    const FXString n = "CAST(" + c.column + " AS INTEGER)";
    return "(" + n + ">=" + integerText(v) + " AND " + n + "<=" + integerText(c.toValues[j]) + ")";
  }
  const FXString col = "lower(" + c.column + ")";
  if (!c.isRange(j)) return "(" + col + " LIKE '%" + lowered(v) + "%')";
  return "(" + col + ">='" + lowered(v) + "' AND " + col + "<='" + lowered(c.toValues[j]) + "')";
}

FXString criterionGroup(const sCriteriaObject& c) {
  FXString g;
  for (size_t j = 0; j < c.fromValues.size(); j++) {
    if (j) g += " OR ";
    g += valueCondition(c, j);
  }
  if (c.table == sCriteriaObject::POPULATIONS)
    g = "lower(population_oid) in (SELECT lower(id) FROM t_gnpopulations WHERE " + g + ")";
  return g;
}

// Ages compare as numbers without their dashes: 5-3 is 53.
int ageNumber(const FXString& text) {
  FXString t = kvClean(text);
  t.substitute("-", "", true);
  return kvParseInt32(t.text(), 10);
}

bool ageMatches(const sCriteriaObject& age, const FXString& caseAge) {
  const int a = ageNumber(caseAge);
  for (size_t j = 0; j < age.fromValues.size(); j++) {
    const int from = ageNumber(age.fromValues[j]);
    if (age.isRange(j) ? (a >= from && a <= ageNumber(age.toValues[j])) : a == from) return true;
  }
  return false;
}

sCaseObject* keepAges(sCaseObject* cases, int* count, const sCriteriaObject& age) {
  std::vector<int> kept;
  for (int i = 0; cases && i < *count; i++)
    if (ageMatches(age, cases[i].age)) kept.push_back(i);
  sCaseObject* out = nullptr;
  if (!kept.empty()) {
    out = new (std::nothrow) sCaseObject[kept.size()];
    if (!out) cRecordFamily::memoryError();
  }
  if (out)
    for (size_t k = 0; k < kept.size(); k++) out[k] = cases[kept[k]];
  *count = out ? static_cast<int>(kept.size()) : 0;
  delete[] cases;
  return out;
}

}  // namespace

int cCaseSelector::getCriteriaCount() { return criteriaCount; }

sCriteriaObject* cCaseSelector::listCriteria() {
  sCriteriaObject* list = new (std::nothrow) sCriteriaObject[criteriaCount];
  if (!list) {
    cRecordFamily::memoryError();
    return nullptr;
  }
  for (int i = 0; i < criteriaCount; i++) {
    const sCriterionDef& d = criteriaDefs[i];
    list[i].title = cRecordFamily::text(FXString().format(d.keyFormat, d.n).text());
    list[i].type = d.type;
    list[i].table = d.table;
    list[i].column = d.column;
  }
  return list;
}

sCaseObject* cCaseSelector::makeQuickSelection(FXString caseFrom, FXString caseTo, FXString populationFrom,
                                               FXString populationTo, FXString dateFrom, FXString dateTo,
                                               FXIconList* assays, int* count) {
  FXString parts[4] = {
      quickRange("id", kvClean(caseFrom), kvClean(caseTo), true),
      quickRange("population_oid", kvClean(populationFrom), kvClean(populationTo), true),
      quickRange("readingDate", kvClean(dateFrom), kvClean(dateTo), false),
  };
  FXString chosen;
  for (FXint i = 0; assays && i < assays->getNumItems(); i++) {
    if (!assays->isItemSelected(i)) continue;
    chosen += (chosen.empty() ? "(" : " OR ") + FXString("assay_oid=") + kvQuote(assays->getItemText(i).before('\t'));
  }
  if (!chosen.empty()) parts[3] = chosen + ")";
  FXString condition;
  for (const FXString& p : parts)
    if (!p.empty()) condition += (condition.empty() ? "" : " AND ") + p;
  return cCaseManager::listCases(condition, count);
}

sCaseObject* cCaseSelector::makeAllSelection(int* count) { return cCaseManager::listCases(FXString::null, count); }

sCaseObject* cCaseSelector::makeSelection(FXIconList* criteria, int* count) {
  FXString condition;
  const sCriteriaObject* age = nullptr;
  for (FXint i = 0; criteria && i < criteria->getNumItems(); i++) {
    const sCriteriaObject* c = static_cast<const sCriteriaObject*>(criteria->getItemData(i));
    if (!c || !c->hasValues()) continue;
    if (c->column == "age") {
      age = c;
      continue;
    }
    condition += (condition.empty() ? "(" : " AND (") + criterionGroup(*c) + ")";
  }
  int n = 0;
  sCaseObject* cases = cCaseManager::listCases(condition, &n);
  if (age && cases) cases = keepAges(cases, &n, *age);
  if (count) *count = n;
  return cases;
}
