/*
 * Builds, for each species, the list of built-in assay kits as sKitObject records whose text
 * fields are tab- and line-separated tables, and adds to the open database those missing from
 * t_assays. Each Kit row names a limits list and a bins list by key. kvKitList expands those keys
 * from LIMITS and BINS with listText, turns the titer and rule strings into rows with split and
 * ruleText, and fills fixed values for the remaining fields. ensureKitUpgrade walks that list in
 * order, looks each kit up by id and inserts the missing ones, asking the user at most once unless
 * `silent` is set.
 */
#include "kvKits.h"

#include "cDataLink.h"
#include "cLanguage.h"
#include "core.h"
#include "kvMessage.h"
#include "kvSql.h"

// The built-in assay kits: stored data that users and exchanged files
// already carry, so every text (titles included) stays exactly as it is.
namespace {

// Expands to the values followed by `zeros` zeros, each ending in a tab; T1's 16 values and 14
// zeros make 30 entries.
struct NumberList {
  const char* name;
  const char* values;  // separated by one blank
  int zeros;           // zeros that follow the values
};

// T0 has no values, so it expands to zeros only.
const NumberList LIMITS[] = {
    {"T0", "", 30},
    {"T1", "399 799 1499 2999 4999 6999 8999 10999 12999 14999 16999 18999 20999 22999 24999 26999", 14},
    {"T2", "789 1145 1568 2060 3247 4711 7428 9598 12032 14758 17769 22820 30558 39451 49502", 15},
    {"T3", "385 600 1000 1432 2887 4670 6000 7000 8000 9000 10000", 19},
    {"T4", "107 252 340 431 590 738 923 1100", 22},
    {"T5", "197 332 799 1499 2999 4999 6999 8999 10999 12999 14999 16999 18999 20999 22999 24999", 15},
    {"T6", "233 395 799 1499 2999 4999 6999 8999 10999 12999 14999 16999 18999 20999 22999 24999", 15},
};

const NumberList BINS[] = {
    {"B1", "0.15 0.2 0.3 0.4 0.5 0.6 0.7 0.8 0.9 1.0 1.1 1.2 1.3 1.4 1.5 1.6 1.7 1.8 1.9 2.0", 10},
    {"B2", "0.05 0.2 0.3 0.4 0.5 0.6 0.7 0.8 0.9 1.0 1.1 1.2 1.3 1.4 1.5 1.6 1.7 1.8 1.9 2.0", 10},
    {"B3", "0.1 0.2 0.3 0.4 0.5 0.6 0.7 0.8 0.9 1.0 1.1 1.2 1.3 1.4 1.5 1.6 1.7 1.8 1.9 2.0", 10},
    {"B4", "0.10 0.2 0.3 0.4 0.5 0.6 0.7 0.8 0.9 1.0 1.1 1.2 1.3 1.4 1.5 1.6 1.7 1.8 1.9 2.0", 10},
    {"B5",
     "0.25 0.3 0.5 0.7 0.9 1.1 1.3 1.5 1.7 1.9 2.1 2.3 2.5 2.7 2.9 3.1 3.3 3.5 3.7 3.9 4.1 4.3 4.5 4.7 4.9 5.1 5.3 "
     "5.5 5.7 5.9",
     0},
    {"B6", "0.15 0.2 0.35 0.75 1.0 1.1 1.2 1.3 1.4 1.5 1.6 1.7 1.8 1.9 2.0", 15},
    {"B7",
     "0.15 0.2 0.4 0.6 0.8 1.0 1.1 1.3 1.5 1.7 1.9 2.1 2.3 2.5 2.7 2.9 3.1 3.3 3.5 3.7 3.9 4.1 4.3 4.5 4.7 4.9 5.1 "
     "5.3 5.5 5.7",
     0},
    {"B8", "0.05 0.15 0.23 0.3 0.45 0.6 0.8 1.0", 22},
    {"B9",
     "0.2 0.35 0.6 0.8 1.0 1.1 1.3 1.5 1.7 1.9 2.1 2.3 2.5 2.7 2.9 3.1 3.3 3.5 3.7 3.9 4.1 4.3 4.5 4.7 4.9 5.1 5.3 "
     "5.5 5.7 5.9",
     0},
    {"B10", "40 50 60 70 80 90", 24},
    {"B11",
     "0.25 0.35 0.55 0.75 0.95 1.15 1.35 1.55 1.75 1.95 2.15 2.35 2.55 2.75 2.95 3.15 3.35 3.55 3.75 3.95 4.15 4.35 "
     "4.55 4.75 4.95 5.15 5.35 5.55 5.75 5.95",
     0},
    {"B12",
     "0.7 0.9 1.1 1.3 1.5 1.7 1.9 2.1 2.3 2.5 2.7 2.9 3.1 3.3 3.5 3.7 3.9 4.1 4.3 4.5 4.7 4.9 5.1 5.3 5.5 5.7 5.9 "
     "6.1 6.3 6.5",
     0},
    {"B13",
     "0.25 0.4 0.6 0.8 1.1 1.3 1.5 1.7 1.9 2.1 2.3 2.5 2.7 2.9 3.1 3.3 3.5 3.7 3.9 4.1 4.3 4.5 4.7 4.9 5.1 5.3 5.5 "
     "5.7 5.9 6.1",
     0},
    {"B14",
     "0.2 0.4 0.6 0.8 1.1 1.3 1.5 1.7 1.9 2.1 2.3 2.5 2.7 2.9 3.1 3.3 3.5 3.7 3.9 4.1 4.3 4.5 4.7 4.9 5.1 5.3 5.5 "
     "5.7 5.9 6.1",
     0},
    {"B15",
     "0.2 0.3 0.5 0.7 0.9 1.1 1.3 1.5 1.7 1.9 2.1 2.3 2.5 2.7 2.9 3.1 3.3 3.5 3.7 3.9 4.1 4.3 4.5 4.7 4.9 5.1 5.3 "
     "5.5 5.7 5.9",
     0},
    {"B16",
     "0.25 0.27 0.4 0.6 0.8 1.0 1.1 1.3 1.5 1.7 1.9 2.1 2.3 2.5 2.7 2.9 3.1 3.3 3.5 3.7 3.9 4.1 4.3 4.5 4.7 4.9 5.1 "
     "5.3 5.5 5.7",
     0},
    {"B17", "0.6 0.7 2.0 3.0 4.0", 25},
    {"B18", "0.4 2.0 3.0 4.0 0.0", 25},
    {"B19",
     "0.15 0.25 0.4 0.6 0.8 1.0 1.1 1.3 1.5 1.7 1.9 2.1 2.3 2.5 2.7 2.9 3.1 3.3 3.5 3.7 3.9 4.1 4.3 4.5 4.7 4.9 5.1 "
     "5.3 5.5 5.7",
     0},
};

// Each field except `limits`, `bins`, `titer` and `rules` goes into one column of the stored assay
// as written; `limits` and `bins` are keys into LIMITS and BINS.
struct Kit {
  const char* id;
  const char* title;
  const char* filterA;
  const char* formula;
  const char* cutoff;
  const char* suspect;
  const char* titer;  // flag, slope, intercept, formula; separated by ", "
  const char* limits;
  const char* bins;
  const char* rules;  // "quantity comparison value", separated by "; "
};

const Kit POULTRY[] = {
    {"AEV.qmv", "Avian Encephalomeyelitis Virus", "410", "Corrected S/P", "0.15", "0.15",
     "1, 1.544, 3.8738, Corrected S/P", "T1", "B1", "Na < 0.4; Pa-Na >= 0.7"},
    {"MGA.qmv", "Mycoplasma Gallisepticum", "410", "Corrected S/P", "0.05", "0.05", "1, 1.3644, 4.377, Corrected S/P",
     "T1", "B2", "Na < 0.4; Pa-Na >= 0.7"},
    {"MSA.qmv", "Mycoplasma Synoviae", "410", "Corrected S/P", "0.05", "0.05", "1, 1.3644, 4.377, Corrected S/P", "T1",
     "B2", "Na < 0.4; Pa-Na >= 0.7"},
    {"IBD.qmv", "Infectious Bursal Disease", "410", "Corrected S/P", "0.05", "0.05", "1, 1.3054, 4.3, Corrected S/P",
     "T1", "B2", "Na < 0.4; Pa-Na >= 0.7"},
    {"IBV.qmv", "Infectious Bronchitis Virus", "410", "Corrected S/P", "0.1", "0.1", "1, 1.598, 4.2, Corrected S/P",
     "T1", "B3", "Na < 0.4; Pa-Na >= 0.7"},
    {"REO.qmv", "Reovirus", "410", "Corrected S/P", "0.1", "0.1", "1, 1.7, 4.302, Corrected S/P", "T1", "B4",
     "Na < 0.4; Pa-Na >= 0.7"},
    {"MGA+MSA.qmv", "Mycoplasma Combination", "410", "Corrected S/P", "0.05", "0.05",
     "1, 1.3644, 4.377, Corrected S/P", "T1", "B3", "Na < 0.4; Pa-Na >= 0.7"},
    {"ALV.qmv", "Avian Leukosis Virus", "410", "Corrected S/P", "0.1", "0.1", "1, 1.398, 4, Corrected S/P", "T1", "B3",
     "Na < 0.4; Pa-Na >= 0.7"},
    {"AIV.qmv", "Avian Influenza Virus", "410", "Corrected S/P", "0.15", "0.15", "1, 2.122, 4.35, Corrected S/P", "T1",
     "B1", "Na < 0.4; Pa-Na >= 0.7"},
    {"EDS.tbr", "Egg Drop Sindrome", "410", "Corrected S/P", "0.3", "0.25", "1, 2.0406, 4.1258, Corrected S/P", "T2",
     "B5", "Na <= 0.3; Pa >= 0.8"},
    {"NDV.qmv", "Newcastle Disease Virus", "410", "Corrected S/P", "0.15", "0.15", "1, 1.5825, 3.9057, Corrected S/P",
     "T1", "B1", "Na < 0.4; Pa-Na >= 0.7"},
    {"NDV.tbr", "Newcastle Disease Virus", "410", "Raw S/P", "0.2", "0.15", "1, 1.5506, 3.863, Raw S/P", "T3", "B6",
     "Na < 0.2; Pa >= 0.7"},
    {"ILT.tbr", "Infectious Laringotracheitis Virus", "410", "Corrected S/P", "0.2", "0.15",
     "1, 1.9075, 4.1728, Corrected S/P", "T1", "B7", "Na <= 0.3; Pa >= 0.8"},
    {"IBV.tbr", "Infectious Bronchitis Virus", "410", "Corrected S/P", "0.15", "0.05",
     "1, 0.7759, 3.0406, Corrected S/P", "T4", "B8", "Na <= 0.2; Pa >= 0.6"},
    {"SE.tbr", "Salmonella Enteriditis", "410", "Corrected S/P", "0.35", "0.2", "1, 0.9397, 3.0244, Corrected S/P",
     "T5", "B9", "Na < 0.2; Pa > 0.6"},
    {"ST.tbr", "Salmonella Typhimurium", "410", "Corrected S/P", "0.35*(Pa-Na)+Na", "0.2*(Pa-Na)+Na",
     "1, 0.9284, 2.944, Corrected S/P", "T6", "B9", "Na < 0.2; Pa > 0.6"},
    {"AIVB.tbr", "Avian Influenza Virus (Blocking LSI Kit)", "450", "Block Neg", "50", "40", "0, 0, 0, Raw S/P", "T0",
     "B10", "Na > 0.5"},
};

const Kit SWINE[] = {
    {"CSF.tbr", "Classical Swine Fever", "410", "Raw S/P", "0.3", "0.25", "0, 0, 0, Raw S/P", "T0", "B5",
     "Na <= 0.15; Pa >= 0.7"},
    {"ECOLI-LT.tbr", "Eschrichia COLI (LT)", "410", "Raw S/P", "0.35", "0.25", "0, 0, 0, Raw S/P", "T0", "B11",
     "Na <= 0.2; Pa >= 0.7"},
    {"AD.tbr", "Aujeszky Disease", "410", "Raw S/P", "0.9", "0.7", "0, 0, 0, Raw S/P", "T0", "B12",
     "Pa >= 0.3; Pa/Na >= 3; Pa/Na <= 5"},
    {"SS.tbr", "Swine Salmonella", "410", "Corrected S/P", "0.25", "0.25", "0, 0, 0, Raw S/P", "T0", "B13",
     "Na <= 0.2; Pa >= 0.8"},
    {"TRICH.tbr", "Trichinella Spiralis", "410", "Raw OD", "2.1*Na", "2.1*Na", "0, 0, 0, Raw OD", "T0", "B14",
     "Na <= 0.1; Pa >= 1.0"},
};

// Shared by BOVINE and OVINE, so both species get the same rows under the same id.
const Kit PTRM = {"PTRM.tbr", "Ruminant Paratuberculosis (LSI Kit)", "450", "Raw S/P", "0.7", "0.6",
                  "0, 0, 0, Raw S/P", "T0", "B17", "Na < 0.25"};
const Kit PTRMC = {"PTRMC.tbr", "Ruminant Paratuberculosis Confirmation (LSI Kit)", "450", "2xELISA S/P", "0.4",
                   "0.4", "0, 0, 0, Raw S/P", "T0", "B18", "Na < 0.25; Pa/Na > 5"};

// The same kit is listed twice; it is added once.
const Kit BOVINE[] = {
    {"PARA-B.tbr", "Mycobacterium Paratuberculosis", "410", "Raw OD", "0.4+Na", "0.4+Na", "0, 0, 0, Raw OD", "T0",
     "B15", "Na <= 0.35; Pa >= 1.0"},
    {"IBR.tbr", "Infectious Bovine Rhinotracheitis", "410", "Raw S/P", "0.27", "0.25", "0, 0, 0, Raw S/P", "T0", "B16",
     "Na <= 0.25; Pa >= 0.7"},
    PTRM,
    PTRM,
    PTRMC,
};

const Kit OVINE[] = {
    {"TOX-O.tbr", "Toxoplasma Gondii", "410", "Corrected S/P", "0.25", "0.15", "0, 0, 0, Raw S/P", "T0", "B19",
     "Na <= 0.2; Pa >= 0.8"},
    PTRM,
    PTRMC,
};

// Pieces of a text between separators.
std::vector<FXString> split(const FXString& text, const FXString& separator) {
  // Text that is empty gives no pieces, so a list with no values adds nothing before its zeros.
  std::vector<FXString> parts;
  if (text.empty()) return parts;
  FXint from = 0;
  for (FXint at; (at = text.find(separator, from)) >= 0; from = at + separator.length())
    parts.push_back(text.mid(from, at - from));
  parts.push_back(text.mid(from, text.length() - from));
  return parts;
}

FXString listText(const NumberList* lists, size_t count, const char* name) {
  FXString text;
  for (size_t i = 0; i < count; i++) {
    // Names compare exactly; a key that matches no list gives an empty text.
    if (FXString(lists[i].name) != name) continue;
    for (const FXString& v : split(lists[i].values, " ")) text += v + "\t";
    for (int z = 0; z < lists[i].zeros; z++) text += "0\t";
  }
  return text;
}

// Each rule must have three blank-separated pieces. "Na < 0.4; Pa-Na >= 0.7" becomes
// "Na\t<\t0.4\nPa-Na\t>=\t0.7\n".
FXString ruleText(const FXString& rules) {
  FXString out;
  for (const FXString& rule : split(rules, "; ")) {
    std::vector<FXString> p = split(rule, " ");  // quantity, comparison, value
    out += p[0] + "\t" + p[1] + "\t" + p[2] + "\n";
  }
  return out;
}

}  // namespace

// The species is compared exactly against lower-case names; any other species gives an empty list.
std::vector<sKitObject> kvKitList(const FXString& species) {
  const Kit* kits = nullptr;
  size_t count = 0;
  if (species == "poultry") {
    kits = POULTRY;
    count = sizeof(POULTRY) / sizeof(Kit);
  } else if (species == "swine") {
    kits = SWINE;
    count = sizeof(SWINE) / sizeof(Kit);
  } else if (species == "bovine") {
    kits = BOVINE;
    count = sizeof(BOVINE) / sizeof(Kit);
  } else if (species == "ovine") {
    kits = OVINE;
    count = sizeof(OVINE) / sizeof(Kit);
  }
  std::vector<sKitObject> list;
  for (size_t i = 0; i < count; i++) {
    const Kit& k = kits[i];
    sKitObject o;
    o.id = k.id;
    o.title = k.title;
    // These fields take the same values for every built-in kit.
    o.solid = "1";
    o.filterA = k.filterA;
    o.filterB = "0";
    o.factors_defs = "100\t200\t300\t400\t";
    // For AEV.qmv this gives "1\nCorrected S/P\t0.15\t>=\t0.15\n".
    o.calculations_defs = FXString("1\n") + k.formula + "\t" + k.cutoff + "\t>=\t" + k.suspect + "\n";
    // Needs all four pieces; "1, 1.544, 3.8738, Corrected S/P" gives the row
    // "1\t1.544\t3.8738\tCorrected S/P\n", followed by the expanded limits.
    std::vector<FXString> titer = split(k.titer, ", ");  // flag, slope, intercept, formula
    o.titers_defs = titer[0] + "\t" + titer[1] + "\t" + titer[2] + "\t" + titer[3] + "\n" +
                    listText(LIMITS, sizeof(LIMITS) / sizeof(NumberList), k.limits);
    o.bins_defs = listText(BINS, sizeof(BINS) / sizeof(NumberList), k.bins);
    o.rules_defs = ruleText(k.rules);
    list.push_back(o);
  }
  return list;
}

void cDataLink::ensureKitUpgrade(bool silent) {
  // With no open database nothing is checked or asked.
  if (!opened) return;
  // Starting as already asked lets a silent upgrade insert without any question.
  bool asked = silent;
  for (const sKitObject& kit : kvKitList(species)) {
    kvResult found = query("SELECT id FROM t_assays WHERE id=" + kvQuote(kit.id) + ";");
    // A lookup that fails counts as a missing kit, so an insert is tried.
    const bool exists = found && found->getRowCount() > 0;
    // Inserts happen in list order, so a kit listed twice is found by the time its second entry is
    // checked.
    if (exists) continue;
    if (!asked) {
      asked = true;
      const FXString caption = kvText("str_question");
      const FXString text = kvText("str_upgdb");
      // The question comes just before the first missing kit. Answering no adds no kit at all;
      // answering yes adds it and every later missing kit without asking again.
      if (kvMessage::question(nullptr, MBOX_YES_NO, caption, text) != MBOX_CLICKED_YES) return;
    }
    // Stored trimmed like every assay: the last tab or line break goes.
    query("INSERT INTO t_assays VALUES(" + kvQuote(kit.id) + "," + kvQuote(kit.title) + "," + kvQuote(kit.solid) +
          "," + kvQuote(kit.filterA) + "," + kvQuote(kit.filterB) + "," + kvQuote(kit.factors_defs) + "," +
          kvQuote(kit.calculations_defs) + "," + kvQuote(kit.titers_defs) + "," + kvQuote(kit.bins_defs) + "," +
          kvQuote(kit.comments) + "," + kvQuote(kit.rules_defs) + ");");
  }
}
