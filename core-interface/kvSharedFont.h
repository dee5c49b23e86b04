#pragma once
// Fonts shared by the widgets that draw with them: one font object for each
// face, size and weight, made on first use and held by the widgets using it,
// released with the last of them. Making a font asks fontconfig to match it,
// which costs far more than drawing with it: a window of thousands of charts
// makes each of its fonts once.
#include <fx.h>

#include <memory>

// The font, created when the application is; a font made before that is
// created by its first user (create() is harmless on a created font).
std::shared_ptr<FXFont> kvSharedFont(FXApp* app, const FXString& face, FXuint points, FXuint weight);
