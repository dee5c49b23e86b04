/*
 * Writes and reads the assays_defs text of a vaccination program and normalises the assay line and
 * typed age cells of its editor. compose writes every block at full size, 30 bleed cells and 30
 * schedule lines of 6 cells, so cells keep their places; parse cuts fields with kvTakeField until
 * the counted blocks or the text run out.
 */
#include "cVaccineDefs.h"

#include "cDefinitionTexts.h"
#include "cSpeciesManager.h"
#include "kvLiteral.h"
#include "kvPlatform.h"

FXString cVaccineDefs::cell(const FXString& text) { return kvBlankBreaks(text); }

FXString cVaccineDefs::compose(const std::vector<sVaccineBlock>& blocks) {
  // Two blocks start the text with "2\r".
  FXString text = FXString().format("%d", static_cast<int>(blocks.size())) + "\r";
  for (const sVaccineBlock& b : blocks) {
    text += cell(b.assay) + "\n";
    for (size_t r = 0; r < ROWS; r++) text += (r < b.bleeds.size() ? cell(b.bleeds[r]) : FXString()) + "\t";
    text += "\n";
    for (size_t r = 0; r < ROWS; r++) {
      for (size_t c = 0; c < COLUMNS; c++) {
        // Only schedule cells are trimmed; the assay id and bleeds keep their blanks.
        FXString v = r < b.schedule.size() && c < b.schedule[r].size() ? cell(b.schedule[r][c]) : FXString();
        text += v.trim() + "\t";
      }
      text += "\n";
    }
    text += "\r";
  }
  return text;
}

// Up to `most` fields, stopping where the remainder is empty.
static std::vector<FXString> fields(FXString rest, FXchar separator, size_t most) {
  std::vector<FXString> out;
  while (!rest.empty() && out.size() < most) out.push_back(kvTakeField(rest, separator));
  return out;
}

std::vector<sVaccineBlock> cVaccineDefs::parse(const FXString& text) {
  std::vector<sVaccineBlock> blocks;
  FXString rest = text;
  const int count = kvParseInt32(kvTakeField(rest, '\r'));
  for (int i = 0; i < count && !rest.empty(); i++) {
    sVaccineBlock b;
    b.assay = kvTakeField(rest, '\n');
    b.bleeds = fields(kvTakeField(rest, '\n'), '\t', ROWS);
    for (const FXString& line : fields(kvTakeField(rest, '\r'), '\n', ROWS)) b.schedule.push_back(fields(line, '\t', COLUMNS));
    blocks.push_back(b);
  }
  return blocks;
}

FXString cVaccineDefs::assayLine(const FXString& id, const FXString& title) { return kvOneLine(id + " - " + title); }

FXString cVaccineDefs::ageCell(const FXString& typed, int format, bool& refused) {
  refused = false;
  // Example: "12a" sets `refused` and gives "0-0"; "" gives "0-0" unrefused.
  if (typed.empty()) return "0-0";
  for (FXint i = 0; i < typed.length(); i++)
    if ((typed[i] < '0' || typed[i] > '9') && typed[i] != '-') {
      refused = true;
      return "0-0";
    }
  return cSpeciesManager::ageText(typed, format);
}
