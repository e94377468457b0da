// Equipment computations: one fit of the worked module, the fit of every module of the
// shipped catalogue, the load of a module file without an MPP current (refused by the
// fit), the string-sizing search, the MPP of a three-string array and the inverter diagram.

#include "BenchReference.h"

#include "equipment/WorkedExamples.h"
#include "platform/ClientDataSet.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

void BM_ModuleFit(benchmark::State &aState)
{
  for (auto _ : aState) {
    TModule module(true);
    benchmark::DoNotOptimize(module.Initialize(WorkedModuleData()));
  }
  ReportAgainstReference(aState);
}
BENCHMARK(BM_ModuleFit)->Unit(benchmark::kMillisecond);

void BM_CatalogueFit(benchmark::State &aState)
{
  TClientDataSet table;
  try {
    table.LoadRowsFromFile(QDir(QStringLiteral(QUELTA_DATA_DIR)).filePath(QStringLiteral("Module.cds")));
  } catch (const std::exception &) {
    aState.SkipWithError("the shipped module catalogue is missing: build shipped_tables first");
    return;
  }
  for (auto _ : aState) {
    int fitted = 0;
    for (table.First(); !table.Eof(); table.Next()) {
      TModule module(true);
      fitted += module.LoadFromDB(table, true);
    }
    benchmark::DoNotOptimize(fitted);
  }
  ReportAgainstReference(aState);
}
BENCHMARK(BM_CatalogueFit)->Unit(benchmark::kSecond)->Iterations(1);

void BM_LoadModuleWithoutMpp(benchmark::State &aState)
{
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("sans-mpp.mpv"));
  QFile out(file);
  if (!out.open(QIODevice::WriteOnly) ||
      out.write("NbCell=60\r\nUmpp(V)=30.5\r\nImpp(A)=0\r\nUco(V)=37.5\r\nIcc(A)=8.8\r\n") < 0) {
    aState.SkipWithError("cannot write the module file");
    return;
  }
  out.close();
  for (auto _ : aState) {
    TModule module(true);
    if (module.LoadFromFile(file, true))
      aState.SkipWithError("a module without MPP current was fitted");
  }
  ReportAgainstReference(aState);
}
BENCHMARK(BM_LoadModuleWithoutMpp)->Unit(benchmark::kMillisecond);

void BM_SizingSearch(benchmark::State &aState)
{
  TOnduleur onduleur;
  onduleur.SetOnduleur(WorkedOnduleurData());
  onduleur.Module().Initialize(WorkedModuleData());
  for (auto _ : aState)
    benchmark::DoNotOptimize(onduleur.FoundSolution(20, 1000, true));
  ReportAgainstReference(aState);
}
BENCHMARK(BM_SizingSearch)->Unit(benchmark::kMillisecond);

void BM_ThreeStringMpp(benchmark::State &aState)
{
  TModule module(true);
  module.Initialize(WorkedModuleData());
  double g = 1000;
  for (auto _ : aState) {
    // A new irradiance each time, so that the cached MPP is never reused.
    g = g > 999 ? 900 : g + 1e-6;
    benchmark::DoNotOptimize(module.GetPmpp({10, 10, 10}, g, 25));
  }
  ReportAgainstReference(aState);
}
BENCHMARK(BM_ThreeStringMpp)->Unit(benchmark::kMillisecond);

void BM_Diagram(benchmark::State &aState)
{
  TOnduleur onduleur;
  onduleur.SetOnduleur(WorkedOnduleurData());
  onduleur.Module().Initialize(WorkedModuleData());
  QImage image;
  int modules = 7;
  for (auto _ : aState) {
    // A configuration different from the last one, so that no MPP comes from the cache.
    modules = modules == 7 ? 8 : 7;
    onduleur.SetStringConfiguration(2, modules);
    onduleur.DrawOnduleur(683, 136, 1000, image);
  }
  ReportAgainstReference(aState);
}
BENCHMARK(BM_Diagram)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv)
{
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  return RunBenchmarks(argc, argv);
}
