/*
 * Keeps one FXFont for each application, face, size and weight in a table of weak pointers, so a
 * font lives only while some caller holds the shared_ptr it got. A miss, or an entry that has
 * expired, prunes every expired entry before a new font is made.
 */
#include "kvSharedFont.h"

#include <iterator>
#include <map>
#include <string>
#include <tuple>

namespace {

using tFontKey = std::tuple<FXApp*, std::string, FXuint, FXuint>;

std::map<tFontKey, std::weak_ptr<FXFont>>& sharedFonts() {
  static std::map<tFontKey, std::weak_ptr<FXFont>> held;
  return held;
}

}  // namespace

std::shared_ptr<FXFont> kvSharedFont(FXApp* app, const FXString& face, FXuint points, FXuint weight) {
  auto& held = sharedFonts();
  // The face is keyed by its text, so equal faces from different FXString objects find the same
  // font.
  const tFontKey key(app, face.text(), points, weight);
  auto at = held.find(key);
  if (at != held.end())
    if (std::shared_ptr<FXFont> font = at->second.lock()) return font;
  // Fonts no widget holds any longer leave the table.
  for (auto i = held.begin(); i != held.end();) i = i->second.expired() ? held.erase(i) : std::next(i);
  std::shared_ptr<FXFont> font(new FXFont(app, face, points, weight));
  if (app->isInitialized()) font->create();
  held[key] = font;
  return font;
}
