#pragma once
// Texts for the toolkit's widgets that read '&' as the mark of a hot key
// (labels, buttons, menu entries, the text of a box): a name such as
// "Smith & Sons" or a folder "Vardok & Sons" must show as it is there, not
// lose its '&' and underline the next letter. Titles, list items and table
// cells take '&' as it is and get the text unchanged.
#include <fx.h>

// The text with every '&' doubled, which such a widget shows as one '&'.
FXString kvLiteral(const FXString& text);
