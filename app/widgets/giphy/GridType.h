#pragma once

// How the picker's grid places its cells: exactly four columns of squares,
// squares at most 200 wide, or stacked columns of cells as tall as their
// pictures (what the picker uses).

#include <QString>

namespace giphy {

enum class GridType { squareFixedColumns, squareFixedWidth, stackedColumns };

// "GridType." followed by the value's name.
QString toString(GridType type);

} // namespace giphy
