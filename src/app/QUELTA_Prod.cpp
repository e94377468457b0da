// Program entry: the data module, the main window, the installation dialog and the HTTPS
// client, in that order, then the event loop.

#include "app/CommandLine.h"
#include "app/QtUserDialogs.h"
#include "app/QueltaApplication.h"
#include "app/frmAddSite.h"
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
  TQueltaApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("QUELTA_Prod"));
  QApplication::setApplicationVersion(ProgramFileVersion());
  QApplication::setApplicationDisplayName(QStringLiteral("Estimation de production QUELTA"));
  const QString applicationPath = QDir(QCoreApplication::applicationDirPath()).absolutePath() + QDir::separator();

  TdtmData data;
  data.SetListPVSite(std::make_unique<TListPVSite>());
  // The context makes the folder "temp" and starts this run's protocol log; the window's
  // requests and the client below share it.
  const THTTPSContext httpsContext = DefaultHTTPSContext();
  TFormMain window(data, applicationPath, httpsContext);
  QtUserDialogs dialogs(&window);
  SetUserDialogs(&dialogs);
  TFormAddSite addSite(data, &window);
  window.SetFormAddSite(&addSite);
  TCustomHTTPS https(httpsContext);
  window.show();
  const int result = QApplication::exec();
  SetUserDialogs(nullptr);
  return result;
}
