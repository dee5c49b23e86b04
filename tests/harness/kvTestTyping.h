#pragma once
// Typing into text controls the way the user does: the control focused (the
// one left gets its focus-out), the whole text selected, then one key press
// per character (a line break is the Return key), so that
// the control sends its own change messages.
#include <fx.h>

#include <string>

// Replaces the field's text; an empty text is a Backspace over the selection.
void kvType(FXTextField* field, const std::string& text);
void kvType(FXText* area, const std::string& text);
// Enter in a one-line field.
void kvEnter(FXTextField* field);
