#pragma once
// What the estimation panel gives away: the chart's points as semicolon-separated lines,
// and the hourly powers of the 15th of every month for a spreadsheet.

#include "platform/DateUtils.h"

#include <QString>
#include <QStringList>

#include <optional>

class TEstimationChart;
class TdtmData;

// The header and one line per point: label, power, cumulative energy, irradiance,
// temperature loss and surplus.
QStringList ChartDataLines(const TEstimationChart &aChart);

// Writes aLines as text, one line per row; false with the reason in aError.
bool WriteTextLines(const QString &aFileName, const QStringList &aLines, QString &aError);

// The options of the panel that a day run of every month keeps.
struct TMonthlyEstimateOptions {
  int Angstrom = 1;
  double RendementOnduleur = 94;
  bool UsePMax = false;
  std::optional<TDateTime> MaskMatin;  // time of day, local clock
  std::optional<TDateTime> MaskSoir;
};

// 21 lines: the dates of the 15th of each month of aYear, the power of each hour from
// 5 h to 22 h, the day's energy and surplus; one column per month after the titles.
// Each day runs with the installation's temperature of that date. Raises E_NoRiseSet.
QStringList MonthlyEstimateLines(TdtmData &aData, const TMonthlyEstimateOptions &aOptions, int aYear);
