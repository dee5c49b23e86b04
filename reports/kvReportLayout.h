#pragma once
// The arithmetic of report pages, apart from any window: how a table is cut
// into blocks, and which pages a print job prints in which order.
#include <fx.h>

#include <utility>
#include <vector>

// One band of table blocks: rows per block (the repeated title row counted)
// and blocks side by side.
struct sTableCut {
  int rows;
  int across;
};

// The band that starts with `room` pixels left on the page: as many rows as
// fit below the cursor, as many blocks as fit across `available` pixels, 4
// apart.
// A long remainder that would leave the band's last blocks short is spread
// evenly (at least 13 rows a block), but never beyond the rows that fit.
sTableCut kvTableCut(int room, int rowHeight, int available, int tableWidth, int rowsLeft);

// One part of a table as it stands across the page: the columns it shows
// (the table's indexes, in order) and their widths.
struct sTablePart {
  std::vector<int> columns;
  std::vector<int> widths;
  bool operator==(const sTablePart& o) const { return columns == o.columns && widths == o.widths; }
};

// The parts a table stands in across `room` pixels, each column at most
// `widths` wide and never narrower than `least`: for a number or a date its
// width, so that it is never cut; for a free text (an id, a name) the width
// that shows its first characters. One part, as given, when the table fits;
// else one part where the columns fit at their least: the texts narrowed,
// the widest to one width, the room the others leave. Else the table goes
// on below in as few further parts as hold its columns at their least, each
// led by the first `keys` columns (a row's ids, as wide in every part) and
// holding the next of the others in order, shared out evenly. A column too
// wide for a part of its own is narrowed to the room, as are keys wider
// than it: every column stays on the page.
std::vector<sTablePart> kvFitColumns(const std::vector<int>& widths, const std::vector<int>& least, int keys, int room);

// What stands on a page, for printing it: an item's height on paper, and
// of a text that may be cut between its rows (a comments box), the rows and
// the height it has besides them; the room the line that heads a further
// sheet beginning with it takes there (0: none heads it).
struct sPaperItem {
  int height = 0;
  int rows = 0;
  int rowHeight = 0;
  int frame = 0;
  int heading = 0;
};
// An item on a printed sheet: whole (count 0), or rows [first, first + count)
// of a text cut.
struct sPaperPiece {
  int item = 0;
  int first = 0;
  int count = 0;
  bool operator==(const sPaperPiece& o) const { return item == o.item && first == o.first && count == o.count; }
};
// The sheets a page prints on: its items one under the other, `spacing`
// apart, as the layout counts them, the first sheet holding `room` pixels,
// each further one `continuedRoom` less the heading of the item it begins
// with (whole or a piece of it). An item that does not fit goes on to the
// next sheet; a text that does not fit fills the room left with its rows and
// goes on there. One sheet when everything fits.
std::vector<std::vector<sPaperPiece>> kvPaperSheets(const std::vector<sPaperItem>& items, int room,
                                                    int continuedRoom, int spacing = 4);

// A band of table blocks cut between its rows on paper: the piece of rows
// [first, first + count) of its height, each block a title row over at most
// `count` data rows, holds the band's data rows in their reading order (down
// a block, then the next one), `across` blocks side by side, so that the
// rows read on from sheet to sheet as on the page. The blocks of the piece,
// each the range [begin, end) of the band's `dataRows` data rows.
std::vector<std::pair<int, int>> kvBandPiece(int dataRows, int across, int first, int count);

// Pages of a job in printing order (numbered from 1), copy after copy: all
// pages or the job's range, forwards or reversed, even or odd pages only;
// pages outside 1..pageCount are left out.
std::vector<int> kvPrintOrder(int pageCount, FXuint flags, int from, int to, int copies);

// Report units per inch that make a printed page 770 units wide and 1050
// high on paper of this size (points), in the print context's precision.
struct sPrintUnits {
  float horizontal;
  float vertical;
};
sPrintUnits kvPrintUnits(double mediaWidth, double mediaHeight);
