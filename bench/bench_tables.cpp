// Opening the five shipped tables with the full catalogues, and saving the module
// catalogue after a change. Run by hand: build-*/bin/bench_tables

#include "BenchReference.h"

#include "shell/ModuleFields.h"
#include "shell/dmData.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

const QStringList kTables{QStringLiteral("Data.cds"), QStringLiteral("Production.cds"), QStringLiteral("Module.cds"),
                          QStringLiteral("Onduleur.cds"), QStringLiteral("CalSolClim.cds")};

// A copy of the build's Data folder, so that the benchmark never touches it.
bool CopyShippedTables(const QTemporaryDir &aDir)
{
  QDir().mkpath(aDir.filePath(QStringLiteral("Data")));
  for (const QString &name : kTables)
    if (!QFile::copy(QDir(QStringLiteral(QUELTA_DATA_DIR)).filePath(name),
                     aDir.filePath(QStringLiteral("Data/") + name)))
      return false;
  return true;
}

void PrepareDataModule(TdtmData &aData, const QTemporaryDir &aDir)
{
  aData.SetApplicationPath(aDir.path() + QLatin1Char('/'));
  aData.OnVersion = [] { return ProgramFileVersion(); };
}

void BM_OpenShippedTables(benchmark::State &aState)
{
  QTemporaryDir dir;
  if (!CopyShippedTables(dir)) {
    aState.SkipWithError("the shipped tables are missing: build the shipped_tables target");
    return;
  }
  for (auto _ : aState) {
    TdtmData data;
    PrepareDataModule(data, dir);
    data.Open();
    benchmark::DoNotOptimize(data.cdsModule->RecordCount());
    aState.PauseTiming();
    data.Close();
    aState.ResumeTiming();
  }
  ReportAgainstReference(aState);
}
BENCHMARK(BM_OpenShippedTables)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_SaveModuleCatalogue(benchmark::State &aState)
{
  QTemporaryDir dir;
  if (!CopyShippedTables(dir)) {
    aState.SkipWithError("the shipped tables are missing: build the shipped_tables target");
    return;
  }
  TdtmData data;
  PrepareDataModule(data, dir);
  data.Open();
  TMyClientDataSet &modules = *data.cdsModule;
  double power = 250.0;
  for (auto _ : aState) {
    aState.PauseTiming();
    modules.Edit();
    modules.FieldByName(ModuleField::kPuissance).SetAsFloat(power += 1.0);
    modules.Post();
    aState.ResumeTiming();
    modules.SaveToFile(QString(), TDataPacketFormat::dfBinary, true);
  }
  data.Close();
  ReportAgainstReference(aState);
}
BENCHMARK(BM_SaveModuleCatalogue)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char **argv) { return RunBenchmarks(argc, argv); }
