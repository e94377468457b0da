// The data page over the full shipped catalogues: sorting the module grid by a column, a
// keystroke in its filter, and an evaluation up to the diagram shown. Each must feel
// immediate (under 50 ms). Run by hand: build-*/bin/bench_datapage

#include "BenchReference.h"
#include "app/data/CatalogueBox.h"
#include "app/data/EvaluationPanel.h"
#include "app/data/PageData.h"
#include "app/widgets/DBGrid.h"
#include "app/widgets/GridModel.h"
#include "shell/ModuleFields.h"
#include "shell/ShippedTables.h"
#include "shell/dmData.h"

#include <QApplication>
#include <QLineEdit>
#include <QSpinBox>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// The page shown at the main window's size over a copy of the shipped tables.
class TShownPage {
public:
  TShownPage()
  {
    MakeShippedTables(QStringLiteral(QUELTA_SOURCE_DATA), FDir.filePath(QStringLiteral("Data")));
    FData.SetApplicationPath(FDir.path() + QLatin1Char('/'));
    FData.OnVersion = [] { return ProgramFileVersion(); };
    FData.Open();
    FPage = std::make_unique<TPageData>(FData);
    FPage->resize(1280, 760);
    FPage->show();
    QApplication::processEvents();
  }
  TPageData &Page() { return *FPage; }
  TdtmData &Data() { return FData; }

private:
  QTemporaryDir FDir;
  TdtmData FData;
  std::unique_ptr<TPageData> FPage;
};

TShownPage &Shown()
{
  static TShownPage page;
  return page;
}

void BM_SortModulesByPower(benchmark::State &aState)
{
  TDBGrid &grid = *Shown().Page().gridModule;
  const int column = grid.GridModel().ColumnOfField(ModuleField::kPuissance);
  bool ascending = true;
  for (auto _ : aState) {
    grid.sortByColumn(column, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
    QApplication::processEvents();  // the grid repainted
    ascending = !ascending;
  }
  grid.sortByColumn(-1, Qt::AscendingOrder);
  aState.counters["rows"] = grid.model()->rowCount();
  ReportAgainstReference(aState);
}
BENCHMARK(BM_SortModulesByPower)->Unit(benchmark::kMillisecond);

void BM_SortModulesByName(benchmark::State &aState)
{
  TDBGrid &grid = *Shown().Page().gridModule;
  bool ascending = true;
  for (auto _ : aState) {
    grid.sortByColumn(0, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
    QApplication::processEvents();
    ascending = !ascending;
  }
  grid.sortByColumn(-1, Qt::AscendingOrder);
  ReportAgainstReference(aState);
}
BENCHMARK(BM_SortModulesByName)->Unit(benchmark::kMillisecond);

// The first letter typed filters every row; clearing it brings them all back.
void BM_FilterKeystroke(benchmark::State &aState)
{
  QLineEdit &filter = *Shown().Page().gbModule->edFilter;
  TDBGrid &grid = *Shown().Page().gridModule;
  const bool sorted = aState.range(0) != 0;
  if (sorted)
    grid.sortByColumn(grid.GridModel().ColumnOfField(ModuleField::kPuissance), Qt::AscendingOrder);
  bool typed = false;
  for (auto _ : aState) {
    filter.setText(typed ? QString() : QStringLiteral("s"));
    QApplication::processEvents();
    typed = !typed;
  }
  filter.clear();
  grid.sortByColumn(-1, Qt::AscendingOrder);
  ReportAgainstReference(aState);
}
BENCHMARK(BM_FilterKeystroke)->Arg(0)->Arg(1)->ArgName("sorted")->Unit(benchmark::kMillisecond);

void BM_EvaluationShown(benchmark::State &aState)
{
  TEvaluationPanel &panel = *Shown().Page().pEvaluation;
  Shown().Data().cdsModule->SetRecNo(Shown().Data().cdsModule->RecordCount() / 2);
  Shown().Data().cdsOnduleur->SetRecNo(Shown().Data().cdsOnduleur->RecordCount() / 2);
  panel.seNbString->setValue(2);
  panel.seNbModuleString->setValue(10);
  QApplication::processEvents();
  for (auto _ : aState) {
    benchmark::DoNotOptimize(panel.Evaluate());
    QApplication::processEvents();  // the image repainted
  }
  ReportAgainstReference(aState);
}
BENCHMARK(BM_EvaluationShown)->Unit(benchmark::kMillisecond);

// A new module chosen in the grid: the evaluation follows by itself.
void BM_NextModuleEvaluated(benchmark::State &aState)
{
  TDBGrid &grid = *Shown().Page().gridModule;
  int row = 0;
  for (auto _ : aState) {
    grid.setCurrentIndex(grid.model()->index(row++ % 200, 0));
    QApplication::processEvents();
  }
  ReportAgainstReference(aState);
}
BENCHMARK(BM_NextModuleEvaluated)->Unit(benchmark::kMillisecond);

}  // namespace
