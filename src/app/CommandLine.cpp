#include "app/CommandLine.h"

#include "shell/dmData.h"

#include <QCommandLineParser>
#include <QCoreApplication>

void ProcessCommandLine(int aArgc, char **aArgv)
{
  // A plain core application: answering --version must not need a display.
  QCoreApplication application(aArgc, aArgv);
  QCoreApplication::setApplicationName(QStringLiteral("QUELTA_Prod"));
  QCoreApplication::setApplicationVersion(ProgramFileVersion());

  QCommandLineParser parser;
  parser.setApplicationDescription(
      QStringLiteral("Estimation de production QUELTA : installations photovoltaïques raccordées au réseau."));
  const QCommandLineOption help = parser.addHelpOption();
  const QCommandLineOption version = parser.addVersionOption();
  // Other options (-platform, -style, ...) belong to the window system and are left to it.
  parser.parse(QCoreApplication::arguments());
  if (parser.isSet(help))
    parser.showHelp(0);
  if (parser.isSet(version))
    parser.showVersion();
}
