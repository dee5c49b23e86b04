#include "kvReadingOrder.h"

#include <numeric>
#include <vector>

#include <fribidi.h>

#include "kvStandIn.h"
#include "kvUnicode.h"

namespace {

bool rightToLeft(FXuint c) { return FRIBIDI_IS_RTL(fribidi_get_bidi_type(static_cast<FriBidiChar>(c))); }

std::vector<FriBidiChar> characters(const char* text, size_t length) {
  const unsigned char* s = reinterpret_cast<const unsigned char*>(text);
  const FXuint n = static_cast<FXuint>(length);
  std::vector<FriBidiChar> out;
  out.reserve(length);
  for (FXuint i = 0; i < n;) out.push_back(kvNextChar(s, n, i));
  return out;
}

FriBidiParType direction(kvOrder order) {
  if (order == kvOrder::leftToRight) return FRIBIDI_PAR_LTR;
  if (order == kvOrder::rightToLeft) return FRIBIDI_PAR_RTL;
  return FRIBIDI_PAR_ON;
}

}  // namespace

bool kvReordered(const char* text, size_t length, kvOrder order) {
  // In a right-to-left paragraph a line of left-to-right letters moves its
  // end's punctuation to the left.
  return order == kvOrder::rightToLeft || (order != kvOrder::typed && kvHasRightToLeft(text, length));
}

bool kvHasRightToLeft(const char* text, size_t length) {
  const unsigned char* s = reinterpret_cast<const unsigned char*>(text);
  const FXuint n = static_cast<FXuint>(length);
  for (FXuint i = 0; i < n; i++) {
    // Every character before the Hebrew block starts with a byte below
    // 0xD6, and every byte after the first of a character is below it.
    if (s[i] < 0xD6) continue;
    FXuint next = i;
    if (rightToLeft(kvNextChar(s, n, next))) return true;
    i = next - 1;
  }
  return false;
}

kvOrder kvParagraphOrder(const char* paragraph, size_t length) {
  // Read only as far as its first letter outside an isolated run: mostly
  // the first character.
  const unsigned char* s = reinterpret_cast<const unsigned char*>(paragraph);
  const FXuint n = static_cast<FXuint>(length);
  int isolated = 0;
  for (FXuint i = 0; i < n;) {
    const FriBidiCharType type = fribidi_get_bidi_type(kvNextChar(s, n, i));
    // A paragraph ends at its line break: the next one's letters are its own.
    if (type == FRIBIDI_TYPE_BS) break;
    if (FRIBIDI_IS_ISOLATE(type) && type != FRIBIDI_TYPE_PDI) isolated++;
    else if (type == FRIBIDI_TYPE_PDI && isolated > 0) isolated--;
    else if (!isolated && FRIBIDI_IS_LETTER(type)) return FRIBIDI_IS_RTL(type) ? kvOrder::rightToLeft : kvOrder::leftToRight;
  }
  return kvOrder::reading;
}

std::string kvVisualLine(const char* text, size_t length, kvOrder order, const std::function<bool(FXuint)>& has) {
  if (!kvReordered(text, length, order)) return std::string(text, length);
  std::vector<FriBidiChar> logical;
  if (!has) {
    logical = characters(text, length);
  } else {
    // A stored form the font lacks shows as its letters, in their places
    // before the line is reordered (after, a ligature's two would read
    // backwards).
    for (const FriBidiChar c : characters(text, length)) {
      sStandIn standIn;
      if (rightToLeft(c) && !has(c)) standIn = kvStandIn(c, has);
      if (standIn.kind != sStandIn::TEXT) {
        logical.push_back(c);
        continue;
      }
      for (const FriBidiChar d : characters(standIn.text.data(), standIn.text.size())) logical.push_back(d);
    }
  }
  const FriBidiStrIndex n = static_cast<FriBidiStrIndex>(logical.size());
  std::vector<FriBidiCharType> types(n);
  std::vector<FriBidiBracketType> brackets(n);
  std::vector<FriBidiLevel> levels(n);
  fribidi_get_bidi_types(logical.data(), n, types.data());
  fribidi_get_bracket_types(logical.data(), n, types.data(), brackets.data());
  FriBidiParType base = direction(order);
  if (!fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), n, &base, levels.data()))
    return std::string(text, length);
  std::vector<FriBidiArabicProp> joining(n);
  fribidi_get_joining_types(logical.data(), n, joining.data());
  fribidi_join_arabic(types.data(), n, levels.data(), joining.data());
  const std::vector<FriBidiArabicProp> joined = joining;
  std::vector<FriBidiChar> shown = logical;
  fribidi_shape(FRIBIDI_FLAG_SHAPE_MIRRORING | FRIBIDI_FLAGS_ARABIC, levels.data(), n, joining.data(), shown.data());
  // A ligature takes the place of its two letters; the other place is filled.
  std::vector<bool> merged(n);
  for (FriBidiStrIndex i = 0; i < n; i++) merged[i] = shown[i] == FRIBIDI_CHAR_FILL && logical[i] != FRIBIDI_CHAR_FILL;
  if (has) {
    std::vector<FriBidiChar> apart;  // the forms without ligatures, made once needed
    for (FriBidiStrIndex i = 0; i < n; i++) {
      if (merged[i] || shown[i] == logical[i] || has(shown[i])) continue;
      if (apart.empty()) {
        apart = logical;
        std::vector<FriBidiArabicProp> props = joined;
        fribidi_shape(FRIBIDI_FLAG_SHAPE_MIRRORING | FRIBIDI_FLAG_SHAPE_ARAB_PRES, levels.data(), n, props.data(),
                      apart.data());
      }
      // A ligature the font lacks is its two letters again.
      FriBidiStrIndex from = i, to = i;
      if (i > 0 && merged[i - 1]) from = i - 1;
      if (i + 1 < n && merged[i + 1]) to = i + 1;
      for (FriBidiStrIndex k = from; k <= to; k++) {
        shown[k] = has(apart[k]) ? apart[k] : logical[k];
        merged[k] = false;
      }
    }
  }
  std::vector<FriBidiStrIndex> map(n);
  std::iota(map.begin(), map.end(), 0);
  if (!fribidi_reorder_line(FRIBIDI_FLAG_REORDER_NSM, types.data(), n, 0, base, levels.data(), shown.data(),
                            map.data()))
    return std::string(text, length);
  std::string out;
  out.reserve(length + 8);
  for (FriBidiStrIndex v = 0; v < n; v++)
    if (!merged[map[v]]) kvAppendChar(out, shown[v]);
  return out;
}
