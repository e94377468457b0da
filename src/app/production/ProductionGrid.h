#pragma once
// The production grid of the production page: its columns, and its rows as text for the
// clipboard.

#include "app/widgets/GridColumn.h"

#include <QString>

#include <vector>

class TDBGrid;

// Source, a red Total ("Production en kWh" as title hint), then the twelve months.
std::vector<TGridColumn> ProductionColumns();
// Widths of the columns, in pixels: the twelve months fit beside Source and Total.
inline constexpr int kSourceWidth = 97;
inline constexpr int kTotalWidth = 55;
inline constexpr int kMonthWidth = 60;

// The grid's visible columns in their shown order: a title line, then one line per row,
// every value followed by ";" (values holding ";" quoted), lines separated by CR LF.
// The table comes back to the row it was on, and no view follows the walk.
QString GridExportText(TDBGrid &aGrid);
