// Stored cases with damaged counts: each is refused with the loader's
// message, the rest loads (a short text with its missing values 0), and a
// load never asks for more memory than a small multiple of the file it reads
// and the values its cases plan.
#include <sys/stat.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "cDataLink.h"
#include "cReadingLoader.h"
#include "kvMessage.h"
#include "kvTest.h"
#include "readingsTestSupport.h"

// Every allocation of this test program is counted, so that a test can know
// the most memory that was held at once while it watched.
namespace {
std::atomic<long long> heldBytes{0}, peakBytes{0};
const size_t kHeader = alignof(std::max_align_t);

void* counted(size_t size) {
  char* block = static_cast<char*>(std::malloc(size + kHeader));
  if (!block) throw std::bad_alloc();
  *reinterpret_cast<size_t*>(block) = size;
  const long long now = heldBytes += static_cast<long long>(size);
  long long peak = peakBytes.load();
  while (now > peak && !peakBytes.compare_exchange_weak(peak, now)) {
  }
  return block + kHeader;
}

void uncounted(void* p) {
  if (!p) return;
  char* block = static_cast<char*>(p) - kHeader;
  heldBytes -= static_cast<long long>(*reinterpret_cast<size_t*>(block));
  std::free(block);
}
}  // namespace

void* operator new(size_t size) { return counted(size); }
void* operator new[](size_t size) { return counted(size); }
void operator delete(void* p) noexcept { uncounted(p); }
void operator delete[](void* p) noexcept { uncounted(p); }
void operator delete(void* p, size_t) noexcept { uncounted(p); }
void operator delete[](void* p, size_t) noexcept { uncounted(p); }

namespace {

const char* const kControls = "3\n-1000\t-1\t2\t3\t-100";

struct sDamage {
  const char* id;
  long long count, replicates, plateCount;
  std::string data;
  bool loads;
};

}  // namespace

class DamagedRows : public kvTest {};

TEST_F(DamagedRows, AreRefusedAndTheLoadStaysSmall) {
  kvTempDir dir;
  cDataLink link;
  ASSERT_TRUE(link.open(dir.file("Damaged.kvpoultry").c_str(), true, nullptr, true));
  {
    kvResult kit = kitRow(kitAEV());
    std::vector<FXString> cells;
    for (int c = 0; c < kit->getFieldCount(); c++) cells.push_back(kit->getCellString(0, c));
    ASSERT_TRUE(link.queryBound("INSERT INTO t_assays VALUES(?,?,?,?,?,?,?,?,?,?,?);", cells));
  }
  const std::string good = "0.1 0.1 1 1\n0.5 0.6";
  const std::string separators = "0.1" + std::string(20000, ' ') + "\n" + std::string(20000, '\t') + "0.5";
  const sDamage rows[] = {
      {"GOOD", 2, 0, 1, good, true},
      {"COUNT AT THE LIMIT", 2147483647, 0, 1, good, false},
      {"REPLICATES AT THE LIMIT", 2, 2147483647, 1, good, false},
      {"PLATES AT THE LIMIT", 2, 0, 2147483647, good, false},
      {"MORE SAMPLES THAN ITS PLATES HOLD", 999999, 0, 1, good, false},
      {"MORE PLATES THAN ANY RUN HAS", 2, 0, 1001, good, false},
      // Plans a run may have: the values the text lacks are 0.
      {"MORE SAMPLES THAN THE DATA HOLDS", 90000, 0, 1000, good, true},
      {"MORE PLATES THAN THE DATA HOLDS", 0, 0, 1000, good, true},
      {"A LONG RUN OF SEPARATORS", 40000, 0, 500, separators, true},
      {"GOOD TOO", 1, 1, 1, "0.2 0.2 1.2 1.2\n0.7 0.8", true},
  };
  std::vector<std::pair<FXString, FXString>> chosen;
  int cell = 4;  // one after the other on the plate, so that they load in this order
  for (const sDamage& d : rows) {
    ASSERT_TRUE(link.queryBound(
        "INSERT INTO t_gncases (id, reading_oid, assay_oid, count, replicates, startPlate, startCell, plateCount, "
        "orientation, alelisa, controls_defs, data_defs) VALUES (?,'R1','AEV.qmv',?,?,'0',?,?,'1','1',?,?);",
        {d.id, FXStringFormat("%lld", d.count), FXStringFormat("%lld", d.replicates), FXStringFormat("%d", cell++),
         FXStringFormat("%lld", d.plateCount), kControls, d.data.c_str()}));
    chosen.push_back({"AEV.qmv", d.id});
  }
  link.query("VACUUM;");
  struct stat file;
  ASSERT_EQ(stat(link.getFilename().text(), &file), 0);

  kvMessage::answers = {MBOX_CLICKED_OK};
  std::vector<sReading> readings;
  const long long before = heldBytes;
  peakBytes = before;
  ASSERT_EQ(cReadingLoader::load(&link, chosen, readings), KV_LOAD_OK);
  const long long peak = peakBytes - before;
  long long planned = 0;  // bytes of the values the loaded cases plan
  for (const sDamage& d : rows)
    if (d.loads) planned += (d.count * (d.replicates + 1) + d.plateCount * 4) * static_cast<long long>(sizeof(double));
  EXPECT_LT(peak, 2 * static_cast<long long>(file.st_size) + planned)
      << "file of " << file.st_size << " bytes, " << planned << " bytes of values planned";

  ASSERT_EQ(readings.size(), 1u);
  std::string named = lang("str_reading_damagedcse") + "\n";
  size_t loaded = 0;
  for (const sDamage& d : rows) {
    if (!d.loads) {
      named += std::string("\n") + d.id;
      continue;
    }
    ASSERT_LT(loaded, readings[0].cases.size());
    const sReadingCase& c = readings[0].cases[loaded++];
    EXPECT_EQ(text(c.id), d.id);
    EXPECT_EQ(static_cast<long long>(c.sampleValues.size()), d.count * (d.replicates + 1)) << d.id;
    EXPECT_EQ(static_cast<long long>(c.controlValues.size()), d.plateCount * 4) << d.id;
  }
  EXPECT_EQ(loaded, readings[0].cases.size());
  ASSERT_EQ(kvMessage::shown.size(), 1u);
  EXPECT_EQ(text(kvMessage::shown[0].text), named);
  link.close();
}
