// The program killed while it saves: a child process saves readings one after
// the other until it is killed, at moments spread over its saves.
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

#include "cDataLink.h"
#include "cReadingBuilder.h"
#include "cReadingIdMaker.h"
#include "cReadingSaver.h"
#include "kvMessage.h"
#include "kvTest.h"
#include "readingsTestSupport.h"

namespace {

const int kCases = 200;
const char* const kControls = "3\n-1000\t-1\t2\t3\t-100";

// A new reading of kCases cases of one sample; each reading brings new
// case and population ids, so every save adds cases and populations.
sReading newReading(cDataLink* link, int round) {
  std::string cases = std::to_string(kCases);
  for (int i = 0; i < kCases; i++)
    cases += "\nR" + std::to_string(round) + "C" + std::to_string(i) + "\t1\tR" + std::to_string(round) + "P" +
             std::to_string(i % 10) + "\t\t\t0\t1";
  const int plates = (kCases + 91) / 92;
  sPlates p(plates);
  for (int k = 0; k < plates; k++)
    for (int w = 0; w < 96; w++) p.ods[k][w] = 0.1 + (w % 7) / 8.0;
  std::vector<const double*> ptrs(p.ptrs.begin(), p.ptrs.end());
  sNewReadingInfo info;
  info.readingDate = "2026-12-14";
  info.readingId = cReadingIdMaker::make(link, time(nullptr));
  sReading r;
  cReadingBuilder::buildNew(r, kitRow(kitAEV()), templateRow("T1", 1, 1, kControls, cases), plates, ptrs.data(),
                            info);
  return r;
}

// The child: saves reading after reading into the file until it is killed,
// telling the parent as it starts and after every save.
[[noreturn]] void saveUntilKilled(const std::string& file, int writeEnd) {
  cDataLink link;
  if (!link.open(file.c_str(), false, nullptr, true)) _exit(2);
  oDataLink = &link;
  kvMessage::answers.assign(1000, MBOX_CLICKED_NO);  // no box may wait for a user
  const char tick = 1;
  if (write(writeEnd, &tick, 1) != 1) _exit(3);
  for (int round = 0;; round++) {
    std::vector<sReading> readings;
    readings.push_back(newReading(&link, round));
    bool saved = false, isNew = true;
    cReadingSaver::save(readings, saved, isNew, time(nullptr));
    if (write(writeEnd, &tick, 1) != 1) _exit(3);
  }
}

// Waits up to a minute for the child's next tick.
bool nextTick(int readEnd) {
  pollfd p{readEnd, POLLIN, 0};
  char tick = 0;
  return poll(&p, 1, 60000) == 1 && read(readEnd, &tick, 1) == 1;
}

std::vector<std::string> rowsOf(sqlite3* db, const char* sql) {
  std::vector<std::string> rows;
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
  while (st && sqlite3_step(st) == SQLITE_ROW) {
    std::string row;
    for (int c = 0; c < sqlite3_column_count(st); c++) {
      const unsigned char* t = sqlite3_column_text(st, c);
      row += (c ? "|" : "") + std::string(t ? reinterpret_cast<const char*>(t) : "NULL");
    }
    rows.push_back(row);
  }
  sqlite3_finalize(st);
  return rows;
}

}  // namespace

class KilledSave : public kvTest {};

TEST_F(KilledSave, FileHoldsWholeReadingsOnly) {
  kvTempDir dir;
  const std::string file = dir.file("Crash.kvpoultry");
  {
    cDataLink link;
    ASSERT_TRUE(link.open(file.c_str(), true, nullptr, true));
    ASSERT_TRUE(link.setProperty("database_species", "poultry"));
    link.close();
  }
  // Each child finishes one save, so that its length is known, and is killed
  // during the next one, each time at a later moment of it.
  const int kills = 8;
  for (int k = 0; k < kills; k++) {
    SCOPED_TRACE(k);
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      saveUntilKilled(file, fds[1]);
    }
    close(fds[1]);
    const bool started = nextTick(fds[0]);
    const auto begun = std::chrono::steady_clock::now();
    const bool saved = started && nextTick(fds[0]);
    const auto oneSave = std::chrono::steady_clock::now() - begun;
    if (saved) std::this_thread::sleep_for(oneSave * k / kills);
    kill(child, SIGKILL);
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(saved) << "the child did not save";
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself";

    // Opening the file rolls an unfinished save back.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    EXPECT_EQ(rowsOf(db, "PRAGMA integrity_check;"), std::vector<std::string>{"ok"});
    const std::vector<std::string> partial =
        rowsOf(db, "SELECT reading_oid, COUNT(*) FROM t_gncases GROUP BY reading_oid HAVING COUNT(*) <> 200;");
    EXPECT_TRUE(partial.empty()) << partial.front();
    EXPECT_EQ(rowsOf(db, "SELECT COUNT(*) FROM t_gncases WHERE population_oid NOT IN (SELECT id FROM "
                         "t_gnpopulations);"),
              std::vector<std::string>{"0"});
    EXPECT_EQ(rowsOf(db, "SELECT COUNT(*) FROM t_gnpopulations WHERE id NOT IN (SELECT population_oid FROM "
                         "t_gncases);"),
              std::vector<std::string>{"0"});
    EXPECT_GE(std::stoi(rowsOf(db, "SELECT COUNT(DISTINCT reading_oid) FROM t_gncases;").front()), k + 1);
    sqlite3_close(db);
  }
}
