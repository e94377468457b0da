// The main window: starting the program on the shipped catalogues with a demonstration
// site, opening the installation dialog, and a search keystroke in its module list.

#include "BenchReference.h"
#include "DemoDatabase.h"
#include "app/installation/frmAddSite.h"
#include "app/program/Program.h"
#include "app/program/frmMain.h"
#include "app/program/frmOpenBase.h"
#include "app/widgets/CatalogueCombo.h"
#include "shell/dmData.h"

#include <QApplication>
#include <QCompleter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {
QString DemoFolder()
{
  static QTemporaryDir folder;
  static const bool made = [] {
    MakeDemoDatabase(QStringLiteral(QUELTA_SOURCE_DATA), folder.path() + QLatin1Char('/'));
    return true;
  }();
  (void)made;
  return folder.path() + QLatin1Char('/');
}

THTTPSContext Context()
{
  return MakeHTTPSContext(DemoFolder() + QStringLiteral("temp/"), {});
}

// Window creation, the five tables opened (without the start-up window's pauses) and the
// first UpdateData.
void BM_StartProgram(benchmark::State &aState)
{
  const QString folder = DemoFolder();
  for (auto _ : aState) {
    auto program = std::make_unique<TProgram>(folder, Context());
    program->Window().show();
    benchmark::DoNotOptimize(program->Data().cdsModule->RecordCount());
    aState.PauseTiming();
    program->Window().close();
    program.reset();
    aState.ResumeTiming();
  }
  ReportAgainstReference(aState);
}
BENCHMARK(BM_StartProgram)->Unit(benchmark::kMillisecond);

// The installation dialog filled from the current installation and shown.
void BM_OpenInstallationDialog(benchmark::State &aState)
{
  TProgram program(DemoFolder(), Context());
  program.Window().show();
  TFormAddSite &dialog = program.AddSite();
  for (auto _ : aState) {
    program.Data().cdsData->Edit();
    dialog.LoadFromRow();
    dialog.show();
    QApplication::processEvents();
    aState.PauseTiming();
    dialog.hide();
    program.Data().cdsData->Cancel();
    aState.ResumeTiming();
  }
  program.Window().close();
  ReportAgainstReference(aState);
}
BENCHMARK(BM_OpenInstallationDialog)->Unit(benchmark::kMillisecond);

// One keystroke in the module list: the models containing the typed text, found among
// all the catalogue's modules.
void BM_ModuleSearchKeystroke(benchmark::State &aState)
{
  TProgram program(DemoFolder(), Context());
  program.Window().show();
  QCompleter &search = *program.AddSite().cbModule->completer();
  const QString typed[] = {QStringLiteral("31"), QStringLiteral("310")};
  int keystroke = 0;
  for (auto _ : aState) {
    // A fresh search each time: the list keeps the matches of texts already typed.
    aState.PauseTiming();
    search.setCaseSensitivity(Qt::CaseSensitive);
    search.setCaseSensitivity(Qt::CaseInsensitive);
    aState.ResumeTiming();
    search.setCompletionPrefix(typed[keystroke++ % 2]);
    benchmark::DoNotOptimize(search.completionCount());
  }
  aState.counters["matches"] = search.completionCount();
  program.Window().close();
  ReportAgainstReference(aState);
}
BENCHMARK(BM_ModuleSearchKeystroke)->Unit(benchmark::kMillisecond);
}  // namespace
