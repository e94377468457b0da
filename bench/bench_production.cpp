// Changing the current installation while the production page shows: the comparison is
// rebuilt and refilled for eighteen years of measured production. Run by hand:
// build-*/bin/bench_production

#include "BenchReference.h"
#include "app/production/PageProduction.h"
#include "app/program/Program.h"
#include "app/program/TipsDialog.h"
#include "app/program/frmMain.h"
#include "app/program/frmOpenBase.h"
#include "production/dmDataProduction.h"
#include "shell/DataFields.h"
#include "shell/ShippedTables.h"
#include "shell/dmData.h"
#include "web/HTTPSContext.h"

#include <QApplication>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {
constexpr int kFirstYear = 2007;
constexpr int kYears = 18;

// Two installations, each with a PVGIS row and eighteen years of production.
std::vector<int> MakeInstallations(const QString &aPath)
{
  MakeEmptyTables(aPath + QStringLiteral("Data"));
  TdtmData data;
  data.SetApplicationPath(aPath);
  data.OnVersion = [] { return ProgramFileVersion(); };
  data.Open();
  std::vector<int> ids;
  for (const int offset : {0, 50}) {
    TClientDataSet &installations = *data.cdsData;
    installations.Append();
    installations.FieldByName(DataField::kSite).SetAsString(QStringLiteral("Toit %1").arg(offset));
    installations.FieldByName(DataField::kLatitude).SetAsFloat(43.7);
    installations.Post();
    ids.push_back(installations.FieldByName(DataField::kID).AsInteger());
    TMonthData months{};
    for (int month = 0; month < 12; ++month)
      months[static_cast<size_t>(month)] = 100 + 30 * month + offset;
    SetProduction(data, 0, months);
    for (int year = kFirstYear; year < kFirstYear + kYears; ++year)
      SetProduction(data, YearToIDSource(year), months);
  }
  data.Close();
  QSettings settings(aPath + QStringLiteral("QUELTA_Prod.ini"), QSettings::IniFormat);
  settings.setValue(QStringLiteral("FormMain/Version"), ProgramFileVersion());
  settings.setValue(TTipsDialog::kShowAtStartUpKey, QStringLiteral("n"));
  return ids;
}

void BM_SwitchInstallationOnProductionPage(benchmark::State &aState)
{
  QTemporaryDir dir;
  const QString path = dir.path() + QLatin1Char('/');
  const std::vector<int> ids = MakeInstallations(path);
  TFormOpenBase::SetPausesSkipped(true);
  const TProgram program(path, MakeHTTPSContext(path + QStringLiteral("temp/"), TServiceSettings{}));
  TFormMain &window = program.Window();
  window.show();
  QCoreApplication::processEvents();
  window.pages()->setCurrentWidget(window.pageProduction());
  QCoreApplication::processEvents();
  size_t next = 0;
  for (auto _ : aState) {
    program.Data().cdsData->Locate(DataField::kID, ids[next++ % ids.size()]);
    // Until the window has laid out and painted what changed.
    QCoreApplication::processEvents();
  }
  ReportAgainstReference(aState);
}
BENCHMARK(BM_SwitchInstallationOnProductionPage)->Unit(benchmark::kMillisecond);
}  // namespace
