#pragma once
// Text colours of option dialogs (report options, the baseline editor's case
// loading). A choice the user can make is drawn dark; only the toolkit's own
// etched grey marks a disabled one, so no enabled option may look grey.
#include <fx.h>

const FXColor kvSectionColor = FXRGB(0, 0, 200);  // headings and section checks
const FXColor kvChoiceColor = FXRGB(0, 0, 0);     // the choices under a heading
