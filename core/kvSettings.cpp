#include "kvSettings.h"

#include <map>
#include <string>

#include "core.h"

namespace {

using Entries = std::map<std::string, std::map<std::string, std::string>>;

// What the file held when we last read or wrote it.
Entries baseline;

// The entries of a settings store that belong in the user's file (the
// toolkit marks them; entries of system-wide files are not written).
Entries entriesOf(const FXSettings& settings) {
  Entries all;
  for (FXint s = settings.first(); s < settings.size(); s = settings.next(s)) {
    FXStringDict* section = settings.data(s);
    if (!section) continue;
    for (FXint e = section->first(); e < section->size(); e = section->next(e))
      if (section->mark(e)) all[settings.key(s)][section->key(e)] = section->data(e);
  }
  return all;
}

const std::string* find(const Entries& entries, const std::string& section, const std::string& key) {
  auto s = entries.find(section);
  if (s == entries.end()) return nullptr;
  auto k = s->second.find(key);
  return k == s->second.end() ? nullptr : &k->second;
}

bool same(const std::string* a, const std::string* b) { return a == b || (a && b && *a == *b); }

Entries onDisk() {
  FXSettings disk;
  if (FXStat::exists(kvSettings::file())) disk.parseFile(kvSettings::file(), true);
  return entriesOf(disk);
}

}  // namespace

FXString kvSettings::file() {
  FXRegistry& reg = oApplicationManager->reg();
  FXString path = FXSystem::getHomeDirectory() + PATHSEPSTRING ".foxrc" PATHSEPSTRING;
  if (!reg.getVendorKey().empty()) path += reg.getVendorKey() + PATHSEPSTRING;
  return path + reg.getAppKey();
}

void kvSettings::remember() { baseline = oApplicationManager ? onDisk() : Entries(); }

void kvSettings::refresh() {
  if (!oApplicationManager) return;
  FXRegistry& reg = oApplicationManager->reg();
  const Entries disk = onDisk();
  const Entries mine = entriesOf(reg);
  const bool modified = reg.isModified();
  // Every key that the file or we hold, or held before.
  Entries keys = disk;
  const Entries& held = baseline;
  for (const Entries* e : {&mine, &held})
    for (const auto& s : *e)
      for (const auto& k : s.second) keys[s.first][k.first];
  for (const auto& s : keys) {
    for (const auto& k : s.second) {
      const std::string* before = find(baseline, s.first, k.first);
      const std::string* now = find(disk, s.first, k.first);
      const std::string* ours = find(mine, s.first, k.first);
      // Changed here and not written yet: ours stays.
      if (!same(ours, before) || same(ours, now)) continue;
      if (now)
        reg.writeStringEntry(s.first.c_str(), k.first.c_str(), now->c_str());
      else
        reg.deleteEntry(s.first.c_str(), k.first.c_str());
    }
  }
  // What was taken from the file is no change of ours.
  reg.setModified(modified);
  baseline = disk;
}

bool kvSettings::write() {
  if (!oApplicationManager) return false;
  FXRegistry& reg = oApplicationManager->reg();
  refresh();
  // Nothing of ours differs from the file: nothing to write.
  if (entriesOf(reg) == baseline) {
    reg.setModified(false);
    return true;
  }
  reg.setModified(true);
  if (!reg.write()) return false;
  remember();
  return true;
}
