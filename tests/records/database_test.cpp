/*
 * Checks the rules of cMDIDatabaseManager that need no window. shownSpecies keeps a stored species
 * index inside the list, and rowAfterRemoval picks the row selected after a removal. rowCells
 * gives a database's list cells, and entryOf finds a listing entry by its path.
 */
#include <gtest/gtest.h>

#include "cDatabaseManager.h"
#include "cMDIDatabaseManager.h"
#include "kvTest.h"

namespace {

class DatabaseWindowRules : public kvTest {};

TEST_F(DatabaseWindowRules, SpeciesRowsAndSelectionWithoutAWindow) {
  const struct {
    FXint stored, shown;
  } species[] = {{0, 0}, {2, 2}, {5, 5}, {6, 0}, {9, 0}, {-1, 0}};
  for (const auto& s : species) EXPECT_EQ(cMDIDatabaseManager::shownSpecies(s.stored, 6), s.shown) << s.stored;

  const struct {
    FXint removed, rows, selected;
  } removals[] = {{0, 3, 0}, {2, 3, 2}, {3, 3, 2}, {1, 1, 0}, {0, 0, -1}};
  for (const auto& r : removals)
    EXPECT_EQ(cMDIDatabaseManager::rowAfterRemoval(r.removed, r.rows), r.selected) << r.removed << " of " << r.rows;

  sDatabaseObject entry;
  entry.name = "Lab North";
  entry.owner = "Dr. Vet";
  EXPECT_EQ(cMDIDatabaseManager::rowCells(entry), (std::vector<FXString>{"Lab North", "Dr. Vet"}));
}

TEST_F(DatabaseWindowRules, ARowFindsItsOwnFileOnly) {
  // Two unreadable files and two names differing only in case.
  std::vector<sDatabaseObject> listing(4);
  const char* files[] = {"/d/A.kvpoultry", "/d/B.kvpoultry", "/d/Lab.kvpoultry", "/d/lab_1.kvpoultry"};
  const char* names[] = {"(inaccessible database)", "(inaccessible database)", "Lab", "lab"};
  for (int i = 0; i < 4; i++) {
    listing[i].path = files[i];
    listing[i].name = names[i];
  }
  // The match is by exact path, so equal names and case-only differences never mix and an unlisted
  // path gives null.
  for (int i = 0; i < 4; i++) EXPECT_EQ(cMDIDatabaseManager::entryOf(listing, files[i]), &listing[i]);
  EXPECT_EQ(cMDIDatabaseManager::entryOf(listing, "/d/Gone.kvpoultry"), nullptr);
  EXPECT_EQ(cMDIDatabaseManager::entryOf(listing, "/d/lab.kvpoultry"), nullptr);
  EXPECT_EQ(cMDIDatabaseManager::entryOf({}, files[0]), nullptr);
}

}  // namespace
