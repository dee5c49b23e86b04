#pragma once
// How a character a font lacks shows, on the screen and on paper by the same
// rule: what stands in for it in that font, or the box.
#include <fx.h>

#include <functional>
#include <string>

struct sStandIn {
  enum Kind {
    NOTHING,  // it shows nothing anywhere (a zero-width space, a direction mark)
    TEXT,     // `text`, which the font has, stands in for it
    BOX       // an empty box, as wide as a letter of Courier
  };
  Kind kind = BOX;
  std::string text;  // UTF-8
};

// The box's width in thousandths of the font's size: Courier's letter, so
// that aligned lists stay aligned.
const int kvBoxWidth = 600;

// What shows for character c, which a font lacks (`has` tells what the font
// has): nothing for a character that shows nothing; a blank for a space, TAB
// or line break; a hyphen for a dash (a non-breaking hyphen); a compatibility
// form's characters (a ligature's letters, a full-width letter) where the
// font has them all; else the box.
sStandIn kvStandIn(FXuint c, const std::function<bool(FXuint)>& has);
