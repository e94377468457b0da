// The installation report: gathering the figures of the demonstration installation (its
// equipment check and clear-sky year run included) and writing the PDF, as the button
// and the command line do.

#include "BenchReference.h"
#include "DemoDatabase.h"
#include "app/report/InstallationReport.h"
#include "app/report/ReportWriter.h"
#include "shell/dmData.h"
#include "solar/unListPVSite.h"

#include <QBuffer>
#include <QFont>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {
void BM_WriteReport(benchmark::State &aState)
{
  QTemporaryDir folder;
  MakeDemoDatabase(QStringLiteral(QUELTA_SOURCE_DATA), folder.path() + QLatin1Char('/'));
  TdtmData data;
  data.SetListPVSite(std::make_unique<TListPVSite>());
  data.SetApplicationPath(folder.path() + QLatin1Char('/'));
  data.OnVersion = [] { return ProgramFileVersion(); };
  data.Open();
  qint64 size = 0;
  for (auto _ : aState) {
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    WriteInstallationReport(GatherInstallationReport(data, QDate::currentDate(), ReportDiagramFont()), pdf);
    size = pdf.size();
  }
  aState.counters["bytes"] = static_cast<double>(size);
  ReportAgainstReference(aState);
}
BENCHMARK(BM_WriteReport)->Unit(benchmark::kMillisecond);
}  // namespace
