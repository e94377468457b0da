#pragma once
// The estimation chart: six line series over the samples of a day or the days of a
// month or year, powers on the left axis and energies on the right, legend below.

#include "solar/SimulationRun.h"

#include <QStringList>
#include <QWidget>

#include <array>

class QCategoryAxis;
class QChart;
class QChartView;
class QLabel;
class QLineSeries;
class QValueAxis;

class TEstimationChart : public QWidget {
  Q_OBJECT

public:
  // Series order, which the visibility list and the export follow.
  enum TSeries { sePuissance, seEnergie, seIrradiance, seTempCoeff, sePuissanceFond, seSurplus };
  static constexpr int kSeriesCount = 6;

  explicit TEstimationChart(QWidget *aParent = nullptr);

  // Replaces the points with the rows of a run, labelled for its period.
  void Fill(const std::vector<TSimulationRow> &aRows, double aPuissanceFond, TTimeInterval aTime);
  void Clear();
  // The title as lines separated by line breaks.
  QString Title() const { return FTitle; }
  void SetTitle(const QString &aTitle);
  void SetSeriesTitles(const QStringList &aTitles);
  QString SeriesTitle(int aSeries) const;
  void SetSeriesVisible(int aSeries, bool aVisible);
  bool SeriesVisible(int aSeries) const;

  // The points: label and value of each series.
  int PointCount() const { return static_cast<int>(FLabels.size()); }
  QString Label(int aPoint) const { return FLabels.at(aPoint); }
  double Value(int aSeries, int aPoint) const;

  QString LeftAxisTitle() const;
  QString RightAxisTitle() const;

private:
  void UpdateAxisTitles();
  // The visible series' titles in their colours, on as many lines as the width needs.
  void UpdateLegend();
  // Both value axes fit the visible series of their side, from 0 up.
  void ScaleAxes();

  QChart *FChart;
  QChartView *FView;
  QLabel *FLegend;
  std::array<QLineSeries *, kSeriesCount> FSeries{};
  QCategoryAxis *FAxisTime;
  QValueAxis *FAxisLeft;
  QValueAxis *FAxisRight;
  QStringList FLabels;
  QString FTitle;
};
