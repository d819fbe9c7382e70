// The widths of a list's columns: a remembered width ("Column%uWidth" in the list's settings
// section) wins; otherwise a share of the list's width, or whatever the earlier columns left.
#pragma once

#include <string>

namespace korvel {

// "Column%uWidth" for column index.
std::string columnWidthValueName(unsigned index);

// The width of a new column. stored is the remembered width, 0 when there is none. percent > 0
// takes that share of clientWidth; percent <= 0 takes the room right of the previous column
// (whose right edge is previousRight, 0 for a first column), or 10 pixels when none is left.
int initialColumnWidth(int stored, int percent, int clientWidth, int previousRight);

} // namespace korvel
