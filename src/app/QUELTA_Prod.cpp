// Program entry: the data module, the main window, then the event loop.

#include "app/CommandLine.h"
#include "app/QtUserDialogs.h"
#include "app/frmMain.h"
#include "shell/dmData.h"
#include "solar/unListPVSite.h"
#include "web/HTTPSContext.h"
#include "web/dmCustomHTTPS.h"

#include <QApplication>
#include <QDir>

int main(int argc, char **argv)
{
  ProcessCommandLine(argc, argv);
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("QUELTA_Prod"));
  QApplication::setApplicationVersion(ProgramFileVersion());
  QApplication::setApplicationDisplayName(QStringLiteral("Estimation de production QUELTA"));

  const QString applicationPath = QDir(QCoreApplication::applicationDirPath()).absolutePath() + QDir::separator();
  QDir().mkpath(applicationPath + QStringLiteral("Data"));

  TdtmData data;
  data.SetListPVSite(std::make_unique<TListPVSite>());
  TFormMain window(data, applicationPath);
  // Made at start-up so that the folder "temp" exists and the protocol log of this run
  // starts empty; the web commands' clients share it.
  const THTTPSContext httpsContext = DefaultHTTPSContext();
  TCustomHTTPS https(httpsContext);
  QtUserDialogs dialogs(&window);
  SetUserDialogs(&dialogs);
  window.show();
  const int result = QApplication::exec();
  SetUserDialogs(nullptr);
  return result;
}
