#include "app/program/CommandLine.h"

#include "shell/dmData.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>

namespace {
[[noreturn]] void Fail(const QString &aMessage)
{
  std::fputs(qPrintable(aMessage + QLatin1Char('\n')), stderr);
  std::exit(2);
}
}  // namespace

TCommandLine ProcessCommandLine(int aArgc, char **aArgv)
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
  const QCommandLineOption report(QStringLiteral("report"),
                                  QStringLiteral("Écrit le rapport PDF de l'installation ID, sans fenêtre."),
                                  QStringLiteral("ID"));
  const QCommandLineOption output(QStringLiteral("output"), QStringLiteral("Fichier PDF du rapport."),
                                  QStringLiteral("FICHIER"));
  const QCommandLineOption dataFolder(
      QStringLiteral("data-folder"),
      QStringLiteral("Dossier des tables (Data.cds…) ; par défaut celui du programme (voir man QUELTA_Prod)."),
      QStringLiteral("DOSSIER"));
  parser.addOptions({report, output, dataFolder});
  // Other options (-platform, -style, ...) belong to the window system and are left to it.
  parser.parse(QCoreApplication::arguments());
  if (parser.isSet(help))
    parser.showHelp(0);
  if (parser.isSet(version))
    parser.showVersion();
  TCommandLine commandLine;
  commandLine.DataFolder = parser.value(dataFolder);
  if (!parser.isSet(report)) {
    if (parser.isSet(output))
      Fail(QStringLiteral("L'option --output ne sert qu'avec --report."));
    return commandLine;
  }
  TReportRequest request;
  bool number = false;
  request.ID = parser.value(report).toInt(&number);
  if (!number)
    Fail(QStringLiteral("L'installation doit être donnée par son numéro : --report %1").arg(parser.value(report)));
  request.Output = parser.value(output);
  if (request.Output.isEmpty())
    Fail(QStringLiteral("Indiquez le fichier du rapport : --output FICHIER.pdf"));
  commandLine.Report = request;
  return commandLine;
}
