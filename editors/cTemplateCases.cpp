/*
 * Checks and normalises one typed cell of the template's case rows, and builds, converts and
 * letters those rows. checkCell reads the typed text from the row, switches on the column and
 * writes back a default (a fresh id, the template date, a computed age), a normalised value, or,
 * on a failed check, an empty cell with the returned language key. A typed population or bleed
 * date also rewrites the age cell of that row. newRow, toDefs and fromDefs move rows to and from
 * sCaseDefs, leaving the location cell out.
 */
#include "cTemplateCases.h"

#include <algorithm>
#include <cctype>

#include "cTemplateRecord.h"
#include "kvCalendar.h"
#include "kvPlatform.h"

// Passes a text whose every byte is an ASCII digit, an ASCII letter when `letters` is set, or a
// byte of `allowed`; bytes of 128 and up pass only through `allowed`, and empty text passes.
static bool onlyChars(const FXString& t, const char* allowed, bool letters) {
  for (int i = 0; i < t.length(); i++) {
    const unsigned char c = static_cast<unsigned char>(t[i]);
    if (c < 128 && (std::isdigit(c) || (letters && std::isalpha(c)))) continue;
    // The zero test keeps strchr from matching the terminator of `allowed`, which would let a zero
    // byte through.
    if (c && strchr(allowed, c)) continue;
    return false;
  }
  return true;
}

// Names and population ids: ASCII letters, digits, blank, "#", "-", "/".
static bool isIdText(const FXString& t) { return onlyChars(t, " #-/", true); }
// Only digits: no sign, so a negative number fails here.
static bool isDigits(const FXString& t) { return onlyChars(t, "", false); }

// "0-0" when the context has no age function or it knows no age for this population and bleed
// date.
static FXString ageAt(const tCaseRow& r, const sCaseCellContext& c) {
  const FXString age = c.populationAge ? c.populationAge(r[KV_CELL_POPULATION], r[KV_CELL_BLEED]) : FXString();
  return age.empty() ? FXString("0-0") : age;
}

const char* cTemplateCases::checkCell(std::vector<tCaseRow>& rows, int row, int column,
                                      const sCaseCellContext& context) {
  // A row outside the vector is neither checked nor changed and counts as passing.
  if (row < 0 || row >= static_cast<int>(rows.size())) return nullptr;
  tCaseRow& r = rows[row];
  const FXString t = r[column];
  const char* key = nullptr;
  switch (column) {
    case KV_CELL_NAME:
      if (t.empty()) {
        r[column] = context.newCaseId();
        break;
      }
      // Every other row is compared; a name that is both duplicate and badly formed reports
      // str_invalid_numlet, as that check runs last.
      for (int i = 0; i < static_cast<int>(rows.size()); i++)
        if (i != row && rows[i][KV_CELL_NAME] == t) key = "str_invalid_duplid";
      if (!isIdText(t)) key = "str_invalid_numlet";
      break;
    case KV_CELL_COUNT:
    case KV_CELL_FACTOR:
    case KV_CELL_REPLICATES: {
      const int cap = column == KV_CELL_COUNT ? KV_MAX_CASE_COUNT
                      : column == KV_CELL_FACTOR ? KV_MAX_FACTOR
                                                 : KV_MAX_REPLICATES;
      if (t.empty()) {
        // Empty count and factor become 1, empty replicates 0.
        r[column] = column == KV_CELL_REPLICATES ? "0" : "1";
        break;
      }
      if (!isDigits(t)) {
        key = column == KV_CELL_REPLICATES ? "str_invalid_pnum04" : "str_invalid_pnum";
        break;
      }
      const int value = kvParseInt32(t);
      // Zero passes only for replicates.
      if (value == 0 && column != KV_CELL_REPLICATES) {
        key = "str_invalid_nzero";
        break;
      }
      // Values above the cap are cut, not refused: a count of 2500 is stored as 1000, a factor of
      // 9 as 4.
      r[column] = FXStringVal(std::min(value, cap));
      break;
    }
    case KV_CELL_POPULATION:
      if (t.empty()) {
        r[column] = context.newPopulationId();
        break;
      }
      // The age follows the population even when the entry is refused.
      r[KV_CELL_AGE] = ageAt(r, context);
      if (!isIdText(t)) key = "str_invalid_numlet";
      break;
    case KV_CELL_BLEED:
      if (t.empty()) {
        // Both branches go on to recompute the age from the new bleed date.
        r[column] = context.templateDate;
      } else {
        FXString date;
        if (!kvTypedDate(t, date)) {
          key = kvDateProblem(t);
          break;
        }
        r[column] = date;
      }
      r[KV_CELL_AGE] = ageAt(r, context);
      break;
    case KV_CELL_AGE:
      if (t.empty()) {
        r[column] = ageAt(r, context);
        break;
      }
      // Only digits and "-" pass; ageText then normalises the entry in the context's format.
      if (!onlyChars(t, "-", false)) {
        key = "str_invalid_age";
        break;
      }
      r[column] = cTemplateRecord::ageText(t, context.ageFormat);
      break;
    default:
      break;
  }
  // Every failing check ends here, so the rows hold an empty cell as well.
  if (key) r[column] = FXString();
  return key;
}

// Base 26 without a zero digit: subtracting 1 after each division makes "z" be followed by "aa".
// Example: 27 takes 'b' (27 % 26 = 1), i becomes 0 and takes 'a', giving "ab"; a negative i gives
// an empty key.
FXString cTemplateCases::sampleKey(int i) {
  FXString key;
  while (i >= 0) {
    key.prepend(static_cast<FXchar>('a' + i % 26));
    i = i / 26 - 1;
  }
  return key;
}

// The location cell stays empty.
tCaseRow cTemplateCases::newRow(const sCaseCellContext& context) {
  tCaseRow r;
  r[KV_CELL_NAME] = context.newCaseId();
  r[KV_CELL_COUNT] = "1";
  r[KV_CELL_POPULATION] = context.newPopulationId();
  r[KV_CELL_BLEED] = context.templateDate;
  r[KV_CELL_AGE] = "0-0";
  r[KV_CELL_REPLICATES] = "0";
  r[KV_CELL_FACTOR] = "1";
  return r;
}

// Numbers are parsed as they stand, with no clamping here.
sCaseDefs cTemplateCases::toDefs(const tCaseRow& r) {
  sCaseDefs d;
  d.id = r[KV_CELL_NAME];
  d.count = kvParseInt32(r[KV_CELL_COUNT]);
  d.population = r[KV_CELL_POPULATION];
  d.bleedDate = r[KV_CELL_BLEED];
  d.age = r[KV_CELL_AGE];
  d.replicates = kvParseInt32(r[KV_CELL_REPLICATES]);
  d.factor = kvParseInt32(r[KV_CELL_FACTOR]);
  return d;
}

tCaseRow cTemplateCases::fromDefs(const sCaseDefs& d) {
  tCaseRow r;
  r[KV_CELL_NAME] = d.id;
  r[KV_CELL_COUNT] = FXStringVal(d.count);
  r[KV_CELL_POPULATION] = d.population;
  r[KV_CELL_BLEED] = d.bleedDate;
  r[KV_CELL_AGE] = d.age;
  r[KV_CELL_REPLICATES] = FXStringVal(d.replicates);
  r[KV_CELL_FACTOR] = FXStringVal(d.factor);
  return r;
}
