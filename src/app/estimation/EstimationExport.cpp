#include "app/estimation/EstimationExport.h"

#include "app/estimation/EstimationChart.h"
#include "platform/DelphiFormat.h"
#include "production/dmDataProduction.h"
#include "shell/AnalyticFields.h"
#include "shell/dmData.h"
#include "solar/dmDataSimulation.h"

#include <QSaveFile>
#include <QTextStream>

#include <cmath>

namespace {

constexpr int kFirstHour = 5;
constexpr int kLastHour = 22;
constexpr double kHalfMinute = 0.5 / kMinutesPerDay;

// The results row of aTime, or -1.
int FindResultRow(const TClientDataSet &aResults, TDateTime aTime)
{
  const int dateField = aResults.FieldIndex(AnalyticField::kDate);
  for (int row = 0; row < aResults.RecordCount(); ++row)
    if (std::abs(aResults.ValueAt(row, dateField).toDouble() - aTime) < kHalfMinute)
      return row;
  return -1;
}

double ResultValue(const TClientDataSet &aResults, int aRow, const QString &aField)
{
  return aResults.ValueAt(aRow, aResults.FieldIndex(aField)).toDouble();
}

}  // namespace

QStringList ChartDataLines(const TEstimationChart &aChart)
{
  QStringList lines{QStringLiteral(
      "Heure;Puissance (W);Cumul Energie (kWh);Irradiance (W/m²);Perte Température (%);Surplus (kWh)")};
  for (int i = 0; i < aChart.PointCount(); ++i)
    lines << Format(QStringLiteral("%s;%.6f;%.6f;%.6f;%.6f;%.6f"),
                    {aChart.Label(i), aChart.Value(TEstimationChart::sePuissance, i),
                     aChart.Value(TEstimationChart::seEnergie, i), aChart.Value(TEstimationChart::seIrradiance, i),
                     aChart.Value(TEstimationChart::seTempCoeff, i), aChart.Value(TEstimationChart::seSurplus, i)});
  return lines;
}

bool WriteTextLines(const QString &aFileName, const QStringList &aLines, QString &aError)
{
  QSaveFile file(aFileName);
  if (file.open(QIODevice::WriteOnly | QIODevice::Text)) {
    QTextStream out(&file);
    for (const QString &line : aLines)
      out << line << '\n';
    out.flush();
    if (file.commit())
      return true;
  }
  aError = file.errorString();
  return false;
}

QStringList MonthlyEstimateLines(TdtmData &aData, const TMonthlyEstimateOptions &aOptions, int aYear)
{
  QStringList lines{QStringLiteral("Date")};
  for (int hour = kFirstHour; hour <= kLastHour; ++hour)
    lines << FormatArgs(QStringLiteral("%d h"), hour);
  lines << QStringLiteral("Total kWh") << QStringLiteral("Surplus kWh");
  const TClientDataSet &results = *aData.cdsOnduleurAnalytic;
  for (int month = 1; month <= 12; ++month) {
    const TDateTime day = EncodeDate(aYear, month, 15);
    const TDateTime matin = aOptions.MaskMatin ? day + *aOptions.MaskMatin : 0;
    const TDateTime soir = aOptions.MaskSoir ? day + *aOptions.MaskSoir : 0;
    const double temperature = GetPVGisData(aData, day, TPVGisData::pvgisTemp);
    double surplus = 0, timeProd = 0;
    FillAnalyticIrradiance(aData, aOptions.Angstrom, aOptions.RendementOnduleur, temperature, day, matin, soir,
                           TTimeInterval::tiDay, aOptions.UsePMax, surplus, timeProd);
    const QDate date = ToQDateTime(day).date();
    lines[0] += QLatin1Char(';') + date.toString(QStringLiteral("dd/MM/yy"));
    for (int hour = kFirstHour; hour <= kLastHour; ++hour) {
      const int row = FindResultRow(results, day + hour / kHoursPerDay);
      if (row >= 0)
        lines[hour - kFirstHour + 1] +=
            QLatin1Char(';') + FormatArgs(QStringLiteral("%.0f"), ResultValue(results, row, AnalyticField::kPuissanceAC));
    }
    // The day's totals are those of its last sample.
    const int last = results.RecordCount() - 1;
    lines[19] += QLatin1Char(';') + FormatArgs(QStringLiteral("%f"), ResultValue(results, last, AnalyticField::kEnergie));
    lines[20] += QLatin1Char(';') + FormatArgs(QStringLiteral("%f"), ResultValue(results, last, AnalyticField::kSurplus));
  }
  return lines;
}
