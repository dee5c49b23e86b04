// Any text in the settings file is taken: the toolkit's own read at start-up,
// ours, the program's use of the entries and its writes neither crash nor
// hang, and a write keeps every entry the file can hold.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core.h"
#include "kvSettings.h"
#include "kvSettingsText.h"

namespace {

std::string settingsPath;

void writeFile(const std::string& path, const std::string& text) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (fd < 0 || write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) std::abort();
  close(fd);
}

std::string readFile(const std::string& path) {
  std::string text;
  const int fd = open(path.c_str(), O_RDONLY);
  char buffer[4096];
  for (ssize_t n; fd >= 0 && (n = read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
  if (fd >= 0) close(fd);
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char home[] = "/tmp/kavrel-fuzz-XXXXXX";
  if (!mkdtemp(home)) std::abort();
  setenv("HOME", home, 1);
  oApplicationManager = new FXApp(APP_NAME, VENDOR_NAME);
  static int argc = 1;
  static char name[] = "fuzz";
  static char* argv[] = {name, nullptr};
  oApplicationManager->init(argc, argv, false);
  settingsPath = kvSettings::file().text();
  kvSettings::write();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using kvSettingsText::Entries;
  const std::string text(reinterpret_cast<const char*>(data), size);

  // The text alone: read, changed, written and read back.
  Entries wanted = kvSettingsText::parse(text);
  for (const auto& s : wanted)
    for (const auto& k : s.second)
      if (!kvSettingsText::writable(s.first, k.first)) std::abort();
  if (!wanted.empty()) wanted.erase(wanted.begin());
  // Any value the program may hold: a C string.
  std::string value = text.substr(0, 8);
  value.erase(std::remove(value.begin(), value.end(), '\0'), value.end());
  wanted["settings"]["winMainW"] = value;
  const std::string out = kvSettingsText::rewrite(text, wanted);
  if (kvSettingsText::parse(out) != wanted) std::abort();

  // The program on that file: started on it, reading it again as a port is
  // looked up, writing a change.
  // (Ended by a line end: a last line cut short is looked at until it holds
  // still, as an editor's save under way.)
  FXRegistry& reg = oApplicationManager->reg();
  const bool ended = !text.empty() && (text.back() == '\n' || text.back() == '\r');
  const std::string saved = ended ? text : text + "\n";
  writeFile(settingsPath, saved);
  reg.clear();
  reg.read();
  kvSettings::remember();
  kvSettings::refresh();
  reg.readStringEntry("serialports", "COM1", "");
  reg.writeStringEntry("readercomm", "port", "COM2");
  std::string decoded;
  kvSettingsText::Encoding encoding;
  // Bytes that are no text the program can write back as they were are
  // left as they are.
  if (!kvSettingsText::decode(saved, decoded, encoding)) {
    if (kvSettings::write() || readFile(settingsPath) != saved) std::abort();
    return 0;
  }
  if (!kvSettings::write()) std::abort();
  const Entries before = kvSettingsText::parse(decoded);
  std::string writtenText;
  if (!kvSettingsText::decode(readFile(settingsPath), writtenText, encoding)) std::abort();
  Entries after = kvSettingsText::parse(writtenText);
  if (after["readercomm"]["port"] != "COM2") std::abort();
  after["readercomm"].erase("port");
  for (const auto& s : before)
    for (const auto& k : s.second)
      // The port, and the mark each write leaves, are the program's.
      if (!(s.first == "readercomm" && k.first == "port") && !(s.first == "written" && k.first == "mark") &&
          after[s.first][k.first] != k.second)
        std::abort();
  return 0;
}
