// The settings file of a lab with a large port map (20,000 lines, some
// 900 KB): 130 and 520 of the program's writes, one key changed each, while
// an editor holds the file open. What the writes leave held afterwards: memory
// (rss_growth_MB) and disk in files taken out of place (held_by_us_MB), the
// file the editor holds among them.
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core.h"
#include "kvSettings.h"
#include "kvTestFiles.h"
#include "kvTestProgram.h"

namespace {

// Bytes of removed files this process still holds open.
double heldDeletedBytes() {
  double bytes = 0;
  DIR* dir = opendir("/proc/self/fd");
  if (!dir) return 0;
  while (struct dirent* entry = readdir(dir)) {
    const std::string fd = std::string("/proc/self/fd/") + entry->d_name;
    char target[4096];
    const ssize_t n = readlink(fd.c_str(), target, sizeof target - 1);
    struct stat st;
    if (n > 0 && std::string(target, static_cast<size_t>(n)).find(" (deleted)") != std::string::npos &&
        stat(fd.c_str(), &st) == 0)
      bytes += static_cast<double>(st.st_size);
  }
  closedir(dir);
  return bytes;
}

void BM_SettingsWritesOnALargeFile(benchmark::State& state) {
  kvTestApp(false);
  kvFreshHome();
  std::string text = "[settings]\nwinMainW=700\n\n[serialports]\n";
  for (int i = 0; i < 10000; i++)
    text += "# adapter " + std::to_string(i) + " of the plate readers' room\nport" + std::to_string(i) +
            "=/dev/serial/by-id/usb-Lab_Adapter_" + std::to_string(i) + "\n";
  kvWriteFile(kvSettingsFile(), text);
  FXRegistry& reg = oApplicationManager->reg();
  reg.clear();
  reg.read();
  kvSettings::remember();
  const int editor = open(kvSettingsFile().c_str(), O_WRONLY);
  const long before = kvStatusKB("VmRSS");
  int written = 0;
  for (auto _ : state)
    for (int i = 0; i < state.range(0); i++) {
      reg.writeIntEntry("settings", "winMainW", 700 + ++written);
      if (!kvSettings::write()) state.SkipWithError("not written");
    }
  state.counters["rss_growth_MB"] = (kvStatusKB("VmRSS") - before) / 1024.0;
  state.counters["held_by_us_MB"] = heldDeletedBytes() / (1024.0 * 1024.0);
  if (editor >= 0) close(editor);
}

}  // namespace

BENCHMARK(BM_SettingsWritesOnALargeFile)->Unit(benchmark::kMillisecond)->Iterations(1)->Arg(130)->Arg(520);
