#pragma once
// What a person would see wrong in a window, measured with each widget's own
// fonts: a table or list column narrower than its header text or than a value
// that fits the widest column the program makes; a row header narrower than its
// widest row text; an enabled check or radio drawn in the grey of a disabled one;
// a dialog narrower than its title or larger than a 1024 x 768 screen; a
// document window that would fit the document area reaching past it.
#include <fx.h>

#include <string>
#include <vector>

// One line per fault, naming the widget's class, the column or row and the text.
std::vector<std::string> kvLookFaults(FXWindow* root);
