// The estimation panel of the main window (offscreen): a click on a day up to the chart
// drawn, and a year up to the chart drawn for one installation and for a site of ten,
// with the longest time the window's event loop went without turning meanwhile.

#include "BenchReference.h"
#include "app/estimation/EstimationChart.h"
#include "app/estimation/PanelEstimation.h"
#include "app/installation/PageInstallation.h"
#include "app/program/Program.h"
#include "app/program/TipsDialog.h"
#include "app/program/frmMain.h"
#include "app/program/frmOpenBase.h"
#include "shell/CalSolClimFields.h"
#include "shell/DataFields.h"
#include "shell/ModuleFields.h"
#include "shell/OnduleurFields.h"
#include "shell/ShippedTables.h"
#include "shell/dmData.h"
#include "shell/unRoutine.h"
#include "web/HTTPSContext.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QRadioButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using TValues = std::vector<std::pair<QString, QVariant>>;

void Add(TClientDataSet &aTable, const TValues &aValues)
{
  aTable.Append();
  for (const auto &[field, value] : aValues)
    aTable.FieldByName(field).SetAsVariant(value);
  aTable.Post();
}

// The program's window over a temporary folder holding `installations` installations
// of one site in Nice, the single-site view on when there are several.
class TBenchWindow {
public:
  explicit TBenchWindow(int aInstallations)
  {
    SetStandardBiasSource([] { return -60; });
    TFormOpenBase::SetPausesSkipped(true);
    const QString path = FDir.path() + QLatin1Char('/');
    MakeEmptyTables(FDir.filePath(QStringLiteral("Data")));
    {
      QSettings settings(path + QStringLiteral("QUELTA_Prod.ini"), QSettings::IniFormat);
      settings.setValue(QStringLiteral("FormMain/Version"), ProgramFileVersion());
      settings.setValue(TTipsDialog::kShowAtStartUpKey, QStringLiteral("n"));
    }
    Populate(path, aInstallations);
    FProgram = std::make_unique<TProgram>(path, MakeHTTPSContext(FDir.filePath(QStringLiteral("temp/")), {}));
    TFormMain &window = FProgram->Window();
    window.resize(1280, 800);
    window.show();
    QCoreApplication::processEvents();
    if (aInstallations > 1)
      window.SetSingleSite(true);
    QCoreApplication::processEvents();
  }
  ~TBenchWindow()
  {
    FProgram->Window().close();
    FProgram.reset();
    SetStandardBiasSource({});
  }
  TBenchWindow(const TBenchWindow &) = delete;
  TBenchWindow &operator=(const TBenchWindow &) = delete;

  TPanelEstimation &Panel() const { return *FProgram->Window().pageInstallation()->pEstimation; }

  void ClickDay(const QDate &aDate) const
  {
    Panel().MonthCalendar->setSelectedDate(aDate);
    emit Panel().MonthCalendar->clicked(aDate);
    Panel().ChartEstimation->repaint();
  }

  // Clicks "Calcul Année" and turns the event loop until the chart has been drawn;
  // gives the longest pause between two turns, in milliseconds.
  double RunYear() const
  {
    QEventLoop loop;
    QElapsedTimer clock;
    qint64 last = 0, stall = 0;
    QTimer beat;
    beat.setInterval(5);
    QObject::connect(&beat, &QTimer::timeout, &loop, [&] {
      stall = std::max(stall, clock.elapsed() - last);
      last = clock.elapsed();
    });
    const auto done = QObject::connect(&Panel(), &TPanelEstimation::ChartFilled, &loop, [&] {
      Panel().ChartEstimation->repaint();
      loop.quit();
    });
    clock.start();
    beat.start();
    Panel().rbYear->click();
    if (Panel().Computing())
      loop.exec();
    stall = std::max(stall, clock.elapsed() - last);
    QObject::disconnect(done);
    return static_cast<double>(stall);
  }

private:
  static void Populate(const QString &aPath, int aInstallations)
  {
    TdtmData data;
    data.SetApplicationPath(aPath);
    data.OnVersion = [] { return ProgramFileVersion(); };
    data.Open();
    Add(*data.cdsModule, {{ModuleField::kModele, QStringLiteral("M")},
                          {ModuleField::kPuissance, 250.0},
                          {ModuleField::kChutePuissance, -0.45},
                          {ModuleField::kNOCT, 45.0}});
    Add(*data.cdsOnduleur, {{OnduleurField::kModele, QStringLiteral("O")},
                            {OnduleurField::kPuissanceACNom, QStringLiteral("3")}});
    TValues station{{CalSolClimField::kID, 1}, {CalSolClimField::kLatitude, 43.7}, {CalSolClimField::kLongitude, -7.3}};
    for (int m = 1; m <= 12; ++m)
      station.emplace_back(CalSolClimField::HR(m), QStringLiteral("70"));
    Add(*data.cdsCalSolClim, station);
    using namespace DataField;
    for (int i = 0; i < aInstallations; ++i)
      Add(*data.cdsData, {{kSite, QStringLiteral("Nice")}, {kIDSite, 1}, {kID_Module, 0}, {kNb_Module, 12},
                          {kID_Onduleur, 0}, {kNb_Onduleur, 1}, {kLatitude, 43.7}, {kLongitude, -7.27},
                          {kAltitude, 10}, {kOrientation, -30 + 6 * i}, {kInclinaison, 30}, {kCalSolID, 1},
                          {kPuissance_Fond, 300.0}, {Temp(1), 9.0}, {Temp(4), 14.0}, {Temp(7), 25.0},
                          {Temp(10), 18.0}});
    data.Close();
  }

  QTemporaryDir FDir;
  std::unique_ptr<TProgram> FProgram;
};

void BM_ClickOnADay(benchmark::State &aState)
{
  const TBenchWindow window(1);
  int day = 0;
  for (auto _ : aState)
    window.ClickDay(QDate(2010, 6, 1 + day++ % 30));
  aState.counters["points"] = window.Panel().ChartEstimation->PointCount();
  ReportAgainstReference(aState);
}
BENCHMARK(BM_ClickOnADay)->Unit(benchmark::kMillisecond);

void YearRun(benchmark::State &aState, int aInstallations)
{
  const TBenchWindow window(aInstallations);
  window.Panel().MonthCalendar->setSelectedDate(QDate(2010, 6, 21));
  double stall = 0;
  for (auto _ : aState)
    stall = std::max(stall, window.RunYear());
  aState.counters["points"] = window.Panel().ChartEstimation->PointCount();
  aState.counters["max_stall_ms"] = stall;
  ReportAgainstReference(aState);
}

void BM_YearRun(benchmark::State &aState) { YearRun(aState, 1); }
BENCHMARK(BM_YearRun)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_YearRunTenInstallations(benchmark::State &aState) { YearRun(aState, 10); }
BENCHMARK(BM_YearRunTenInstallations)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
