#include "app/program/ReportCommand.h"

#include "app/program/ProgramPlaces.h"
#include "app/report/InstallationReport.h"
#include "app/report/ReportWriter.h"
#include "platform/QueltaError.h"
#include "shell/DataFields.h"
#include "shell/dmData.h"
#include "solar/unListPVSite.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFont>

#include <cstdio>

namespace {

constexpr int kFailure = 1;

int Fail(const QString &aMessage)
{
  std::fputs(qPrintable(aMessage + QLatin1Char('\n')), stderr);
  return kFailure;
}

QString KnownInstallations(const TClientDataSet &aInstallations)
{
  QStringList ids;
  const int field = aInstallations.FieldIndex(DataField::kID);
  for (int row = 0; row < aInstallations.StoredRecordCount(); ++row)
    ids << aInstallations.StoredValueAt(row, field).toString();
  return ids.isEmpty() ? QStringLiteral("la base ne contient aucune installation")
                       : QStringLiteral("installations de la base : ") + ids.join(QStringLiteral(", "));
}

int WriteReport(const TReportRequest &aRequest, const QString &aDataFolder)
{
  const QString executable = QCoreApplication::applicationDirPath();
  const TProgramPlaces places = DecideProgramPlaces(executable, aDataFolder, UserDesktopFolders(executable));
  const QString folder = places.DataFolder;
  TdtmData data;
  data.SetListPVSite(std::make_unique<TListPVSite>());
  data.SetApplicationPath(places.UserFolder);
  data.SetDataFolder(folder);
  // Tables of another version are read as they are: the rebuild would write the file.
  data.OnVersion = [] { return ProgramFileVersion(); };
  if (!QFileInfo::exists(folder + QStringLiteral("Data.cds")))
    return Fail(QStringLiteral("Base de données introuvable : « %1 » ne contient pas de fichier Data.cds.")
                    .arg(QDir::toNativeSeparators(folder)));
  try {
    data.Open();
  } catch (const EQueltaError &error) {
    return Fail(QStringLiteral("Impossible de lire la base de données « %1 » : %2")
                    .arg(QDir::toNativeSeparators(folder), error.Message()));
  }
  // The tables are never closed: closing saves, and a report has nothing to save.
  if (!data.cdsData->Locate(DataField::kID, aRequest.ID))
    return Fail(QStringLiteral("Installation inconnue : %1 (%2).").arg(aRequest.ID).arg(KnownInstallations(*data.cdsData)));
  QString error;
  try {
    const TInstallationReport report = GatherInstallationReport(data, QDate::currentDate(), ReportDiagramFont());
    if (WriteInstallationReport(report, aRequest.Output, error))
      return 0;
  } catch (const EQueltaError &failure) {
    error = failure.Message();
  }
  return Fail(error);
}

}  // namespace

int RunReportCommand(const TReportRequest &aRequest, const QString &aDataFolder, int aArgc, char **aArgv)
{
  // No display is needed: the charts are drawn by a widgets application off screen.
  qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
  QApplication application(aArgc, aArgv);
  QApplication::setApplicationName(QStringLiteral("QUELTA_Prod"));
  QApplication::setApplicationVersion(ProgramFileVersion());
  return WriteReport(aRequest, aDataFolder);
}
