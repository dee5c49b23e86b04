/*
 * Builds the text that kit and template rows hold when stored, and plates of ODs, for the readings
 * tests. listText and trimmed shape tab-separated lists, and kitRow folds an sKit into one
 * 11-column row through makeRows. The four kit builders fill sKit with fixed values and the shared
 * limit and bin lists. sPlates keeps raw pointers into its plates, and text and lang turn an
 * FXString or a language key into a std::string.
 */
#pragma once
// Rows, kits and plates for the readings tests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cDataResult.h"
#include "cLanguage.h"
#include "core.h"
#include "kvTestRows.h"
#include "kvTestSupport.h"

// Stored values are trimmed, so the last separator is gone.
inline std::string trimmed(std::string s) {
  while (!s.empty() && (s.back() == '\t' || s.back() == '\n' || s.back() == ' ')) s.pop_back();
  // Every trailing tab, newline and space goes, so a string of separators alone comes back empty.
  return s;
}

// Pads with "0" up to total and drops entries past it: {"a","b"} with total 3 builds "a\tb\t0\t",
// trimmed to "a\tb\t0".
inline std::string listText(const std::vector<std::string>& entries, int total) {
  std::string s;
  for (int i = 0; i < total; i++) s += (i < static_cast<int>(entries.size()) ? entries[i] : "0") + "\t";
  return trimmed(s);
}

// A built-in kit as its row is stored: one calculation, ">=".
struct sKit {
  std::string id, title, filter, formula, cutoff, suspect;
  std::string titerFlag, slope, intercept, titerFormula;
  std::vector<std::string> limits;
  int limitCount;
  std::vector<std::string> bins;
  std::vector<std::vector<std::string>> rules;  // quantity, comparison, value
};

inline kvResult kitRow(const sKit& k) {
  // The calculation column: a count of 1 on its own line, then formula, cutoff, ">=" and suspect
  // tab-separated on the next.
  std::string calc = trimmed("1\n" + k.formula + "\t" + k.cutoff + "\t>=\t" + k.suspect + "\n");
  // Titer flag, slope, intercept and formula on one line, then the limits padded to limitCount.
  std::string titers = trimmed(k.titerFlag + "\t" + k.slope + "\t" + k.intercept + "\t" + k.titerFormula + "\n" +
                               listText(k.limits, k.limitCount));
  std::string rules;
  // Each rule must hold at least three strings; with no rules the column is empty after trimming.
  for (const auto& r : k.rules) rules += r[0] + "\t" + r[1] + "\t" + r[2] + "\n";
  // Eleven columns in this order; the bins are padded or cut to 30.
  return makeRows({{k.id, k.title, "1", k.filter, "0", trimmed("100\t200\t300\t400\t"), calc, titers,
                    listText(k.bins, 30), "", trimmed(rules)}},
                  11);
}

inline const std::vector<std::string> kT1 = {"399",   "799",   "1499",  "2999",  "4999",  "6999",
                                             "8999",  "10999", "12999", "14999", "16999", "18999",
                                             "20999", "22999", "24999", "26999"};
inline const std::vector<std::string> kT6 = {"233",   "395",   "799",   "1499",  "2999",  "4999",
                                             "6999",  "8999",  "10999", "12999", "14999", "16999",
                                             "18999", "20999", "22999", "24999"};
inline const std::vector<std::string> kB1 = {"0.15", "0.2", "0.3", "0.4", "0.5", "0.6", "0.7",
                                             "0.8",  "0.9", "1.0", "1.1", "1.2", "1.3", "1.4",
                                             "1.5",  "1.6", "1.7", "1.8", "1.9", "2.0"};
inline const std::vector<std::string> kB9 = {"0.2", "0.35", "0.6", "0.8", "1.0", "1.1", "1.3", "1.5",
                                             "1.7", "1.9",  "2.1", "2.3", "2.5", "2.7", "2.9", "3.1",
                                             "3.3", "3.5",  "3.7", "3.9", "4.1", "4.3", "4.5", "4.7",
                                             "4.9", "5.1",  "5.3", "5.5", "5.7", "5.9"};

// kT1 has 16 limits, so a limit count of 30 pads them with 14 zeros.
inline sKit kitAEV() {
  return {"AEV.qmv", "Avian Encephalomeyelitis Virus", "410", "Corrected S/P", "0.15", "0.15", "1", "1.544",
          "3.8738", "Corrected S/P", kT1, 30, kB1, {{"Na", "<", "0.4"}, {"Pa-Na", ">=", "0.7"}}};
}
inline sKit kitST() {
  return {"ST.tbr", "Salmonella Typhimurium", "410", "Corrected S/P", "0.35*(Pa-Na)+Na", "0.2*(Pa-Na)+Na", "1",
          "0.9284", "2.944", "Corrected S/P", kT6, 31, kB9, {{"Na", "<", "0.2"}, {"Pa", ">", "0.6"}}};
}
inline sKit kitAIVB() {
  return {"AIVB.tbr", "Avian Influenza Virus (Blocking LSI Kit)", "450", "Block Neg", "50", "40", "0", "0", "0",
          "Raw S/P", {}, 30, {"40", "50", "60", "70", "80", "90"}, {{"Na", ">", "0.5"}}};
}
inline sKit kitPTRMC() {
  return {"PTRMC.tbr", "Ruminant Paratuberculosis Confirmation (LSI Kit)", "450", "2xELISA S/P", "0.4", "0.4",
          "0", "0", "0", "Raw S/P", {}, 30, {"0.4", "2.0", "3.0", "4.0", "0.0"},
          {{"Na", "<", "0.25"}, {"Pa/Na", ">", "5"}}};
}

inline kvResult templateRow(const std::string& id, int orientation, int alelisa, const std::string& controls,
                            const std::string& cases) {
  // Six columns: id, a fixed date, orientation, alelisa, controls and cases.
  return makeRows({{id, "2026-01-01", std::to_string(orientation), std::to_string(alelisa), controls, cases}}, 6);
}

// Plates of 96 ODs, row by row, all 0 until set.
struct sPlates {
  explicit sPlates(int n) : ods(n, std::vector<double>(96, 0.0)) {
    // Each pointer addresses one plate's buffer, so it stays valid only while ods keeps that plate
    // unresized.
    for (auto& p : ods) ptrs.push_back(p.data());
  }
  // Well by name, e.g. set(0, "C1", 1.05).
  void set(int plate, const char* well, double od) { ods[plate][(well[0] - 'A') * 12 + std::atoi(well + 1) - 1] = od; }
  // Indexed row by row, as set computes it: "C1" is 2 * 12 + 1 - 1 = 24.
  std::vector<std::vector<double>> ods;
  std::vector<double*> ptrs;
};

// A null text gives an empty string.
inline std::string text(const FXString& s) { return s.text() ? std::string(s.text()) : std::string(); }
// Empty when no language is loaded.
inline std::string lang(const char* key) { return oLanguage ? text(oLanguage->getText(key)) : std::string(); }
