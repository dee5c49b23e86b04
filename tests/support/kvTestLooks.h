#pragma once
// What a person would see wrong in a window, measured with each widget's own
// fonts: a table or list column narrower than its header text or than a value
// that fits the widest column the program makes; a row header narrower than its
// widest row text; a list box narrower than its longest item; an unfolded item
// of a tree that never scrolls sideways reaching past its edge; an enabled check
// or radio drawn in the grey of a disabled one; columns of a table or list that
// has no horizontal scroll bar kept beyond its right edge, where nobody can see
// them; a dialog narrower than its title as the window manager draws it (in
// its own font) or larger than a 1024 x 768 screen; a document window that
// would fit the document area reaching past it.
#include <fx.h>

#include <string>
#include <vector>

// One line per fault, naming the widget's class, the column or row and the text.
std::vector<std::string> kvLookFaults(FXWindow* root);

// Columns of every table and detailed list inside `root` kept beyond its right
// edge (scroll bar or not): one line per widget, naming the first column not
// shown whole and how many pixels are out of sight.
std::vector<std::string> kvHiddenColumns(FXWindow* root);
