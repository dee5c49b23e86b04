#pragma once
// Column and header widths that let every header and value be read whole on
// screen. Every table and list of the program widens itself through these, so
// that a long formula name or a two-digit row number is never cut.
#include <fx.h>

// Widest a column is made to fit its texts; longer texts end in "...".
const FXint KV_FIT_CAP = 320;
// Room left between the text of one column and the next.
const FXint KV_FIT_GAP = 8;

// Width a table column needs for its header text and its widest cell text
// (cells spanning several columns aside), gap included, not capped.
FXint kvTableColumnNeed(const FXTable* table, FXint column);
// Width the row header of a table needs for its widest row text.
FXint kvRowHeaderNeed(const FXTable* table);
// Width a column of a detailed icon list needs for its header (with room for
// the sort arrow) and its widest text. Long lists measure only their longest
// texts, so filling a list of 100,000 cases stays fast.
FXint kvListColumnNeed(const FXIconList* list, FXint column);

// Whether an icon list shows its items in detail rows under a header (the
// toolkit's detail mode is no flag of its own: it is neither icon mode).
bool kvIsDetailedList(const FXIconList* list);

// The fitting functions need the widget created (its fonts measure the texts)
// and do nothing before.
// Widens every shown column (width above 0) to its need, up to the cap; a
// column is never narrowed, so widths the user or the layout gave stay.
void kvFitTableColumns(FXTable* table, FXint cap = KV_FIT_CAP);
// Widens every shown column to its header text alone, up to the cap: for a
// header that changed over cells fitted before.
void kvFitColumnHeaders(FXTable* table, FXint cap = KV_FIT_CAP);
// Widens a shown row header (width above 0) to its need.
void kvFitRowHeader(FXTable* table);
void kvFitListColumns(FXIconList* list, FXint cap = KV_FIT_CAP);

// Width a list box needs to show its longest item whole.
FXint kvListBoxNeed(const FXListBox* box);
// Widens a list box of fixed width to its need (never narrows it).
void kvFitListBox(FXListBox* box);

// Fits every table (columns and row header), every detailed list and every
// list box of fixed width inside `root`, e.g. a window once it is created or
// has loaded its record.
void kvFitWindow(FXWindow* root);
