/*
 * Decides what stands in for a character by its Unicode properties from utf8proc. Ignorable
 * characters give nothing, segment, paragraph and whitespace separators give a blank, and dash
 * punctuation gives a hyphen. Otherwise the character's compatibility form stands in when the font
 * has each of its characters; in every other case the result keeps its default, the box.
 */
#include "kvStandIn.h"

#include <cstdlib>

#include <utf8proc.h>

#include "kvUnicode.h"

sStandIn kvStandIn(FXuint c, const std::function<bool(FXuint)>& has) {
  sStandIn out;
  const utf8proc_property_t* property = utf8proc_get_property(static_cast<utf8proc_int32_t>(c));
  if (property->ignorable) {
    out.kind = sStandIn::NOTHING;
    return out;
  }
  const int bidi = property->bidi_class;
  if (bidi == UTF8PROC_BIDI_CLASS_S || bidi == UTF8PROC_BIDI_CLASS_B || bidi == UTF8PROC_BIDI_CLASS_WS) {
    out.kind = sStandIn::TEXT;
    out.text = " ";
    return out;
  }
  if (property->category == UTF8PROC_CATEGORY_PD) {
    out.kind = sStandIn::TEXT;
    out.text = "-";
    return out;
  }
  std::string one;
  kvAppendChar(one, c);
  utf8proc_uint8_t* mapped = nullptr;
  const utf8proc_ssize_t n =
      utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(one.data()), static_cast<utf8proc_ssize_t>(one.size()),
                   &mapped, utf8proc_option_t(UTF8PROC_COMPAT | UTF8PROC_COMPOSE | UTF8PROC_STABLE));
  std::string form;
  if (n > 0) form.assign(reinterpret_cast<const char*>(mapped), static_cast<size_t>(n));
  free(mapped);
  // A failed mapping, or a character that is its own compatibility form, keeps the box.
  if (form.empty() || form == one) return out;
  const unsigned char* s = reinterpret_cast<const unsigned char*>(form.data());
  for (FXuint i = 0; i < form.size();)
    if (!has(kvNextChar(s, static_cast<FXuint>(form.size()), i))) return out;
  out.kind = sStandIn::TEXT;
  out.text = form;
  return out;
}
