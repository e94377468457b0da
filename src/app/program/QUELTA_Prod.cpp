// Program entry: the command line (which may ask for a report without a window), then
// the program's objects and the event loop.

#include "app/program/CommandLine.h"
#include "app/program/Program.h"
#include "app/program/QueltaApplication.h"
#include "app/program/ReportCommand.h"
#include "app/program/frmMain.h"
#include "app/widgets/QtUserDialogs.h"
#include "shell/dmData.h"

#include <QDir>

int main(int argc, char **argv)
{
  if (const std::optional<TReportRequest> report = ProcessCommandLine(argc, argv))
    return RunReportCommand(*report, argc, argv);
  TQueltaApplication app(argc, argv);
  TQueltaApplication::setApplicationName(QStringLiteral("QUELTA_Prod"));
  TQueltaApplication::setApplicationVersion(ProgramFileVersion());
  TQueltaApplication::setApplicationDisplayName(QStringLiteral("Estimation de production QUELTA"));
  const QString applicationPath = QDir(QCoreApplication::applicationDirPath()).absolutePath() + QDir::separator();

  // The context makes the folder "temp" and starts this run's protocol log.
  TProgram program(applicationPath, DefaultHTTPSContext());
  QtUserDialogs dialogs(&program.Window());
  SetUserDialogs(&dialogs);
  program.Window().show();
  const int result = TQueltaApplication::exec();
  SetUserDialogs(nullptr);
  return result;
}
