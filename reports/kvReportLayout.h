#pragma once
// The arithmetic of report pages, apart from any window: how a table is cut
// into blocks.

// One band of table blocks: rows per block (the repeated title row counted)
// and blocks side by side.
struct sTableCut {
  int rows;
  int across;
};

// The band that starts with `room` pixels left on the page: as many rows as
// fit below the cursor, as many blocks as fit across `available` pixels.
// A long remainder that would leave the band's last blocks short is spread
// evenly (at least 13 rows a block), but never beyond the rows that fit.
sTableCut kvTableCut(int room, int rowHeight, int available, int tableWidth, int rowsLeft);
