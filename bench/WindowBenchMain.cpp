// Entry of the windows' benchmark programs: a widgets application on the offscreen
// platform, the start-up window without its deliberate pauses, then the benchmarks.

#include "BenchReference.h"
#include "app/program/frmOpenBase.h"

#include <QApplication>

int main(int argc, char **argv)
{
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  TFormOpenBase::SetPausesSkipped(true);
  return RunBenchmarks(argc, argv);
}
