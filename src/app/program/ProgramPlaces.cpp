#include "app/program/ProgramPlaces.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
const QString kSettingsName = QStringLiteral("QUELTA_Prod.ini");
const QString kDataName = QStringLiteral("Data");
// The user's folders are named after the program's publisher, as desktops expect.
const QString kUserFolderName = QStringLiteral("QUELTA");

QString Folder(const QString &aPath)
{
  return QDir::cleanPath(QDir(aPath).absolutePath()) + QLatin1Char('/');
}

// A folder whose mode gives nobody the right to write is read-only for the program too,
// even when run by the administrator, who could write it anyway.
bool IsWritableFolder(const QString &aPath)
{
  const QFileInfo folder(aPath);
  const QFile::Permissions anyWrite = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
  return folder.isDir() && folder.isWritable() && (folder.permissions() & anyWrite);
}
}  // namespace

TProgramPlaces PortableProgramPlaces(const QString &aFolder)
{
  const QString folder = Folder(aFolder);
  return {.Portable = true,
          .UserFolder = folder,
          .SettingsFile = folder + kSettingsName,
          .DataFolder = folder + kDataName + QLatin1Char('/'),
          .HelpFolder = folder,
          .ShippedTables = QString()};
}

TDesktopFolders UserDesktopFolders(const QString &aExecutableFolder)
{
  return {.Config = Folder(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)),
          .Data = Folder(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)),
          .Shared = Folder(aExecutableFolder + QStringLiteral("/../share/quelta-prod"))};
}

TProgramPlaces DecideProgramPlaces(const QString &aExecutableFolder, const QString &aDataFolder,
                                   const TDesktopFolders &aDesktop)
{
  const QString executable = Folder(aExecutableFolder);
  TProgramPlaces places = PortableProgramPlaces(executable);
  if (!IsWritableFolder(executable + kDataName)) {
    places.Portable = false;
    places.UserFolder = aDesktop.Data + kUserFolderName + QLatin1Char('/');
    places.SettingsFile = aDesktop.Config + kUserFolderName + QLatin1Char('/') + kSettingsName;
    places.DataFolder = places.UserFolder + kDataName + QLatin1Char('/');
    places.HelpFolder = aDesktop.Shared;
    places.ShippedTables = aDesktop.Shared + kDataName + QLatin1Char('/');
  }
  if (!aDataFolder.isEmpty())
    places.DataFolder = Folder(aDataFolder);
  return places;
}

QStringList PrepareProgramPlaces(const TProgramPlaces &aPlaces)
{
  QStringList failures;
  for (const QString &folder : {aPlaces.UserFolder, aPlaces.DataFolder, QFileInfo(aPlaces.SettingsFile).path()})
    if (!QDir().mkpath(folder))
      failures << QStringLiteral("Impossible de créer le dossier « %1 ».").arg(QDir::toNativeSeparators(folder));
  if (aPlaces.ShippedTables.isEmpty())
    return failures;
  const QStringList tables = QDir(aPlaces.ShippedTables).entryList({QStringLiteral("*.cds")}, QDir::Files);
  for (const QString &table : tables) {
    const QString target = aPlaces.DataFolder + table;
    // The user's tables are never replaced by the shipped ones.
    if (QFileInfo::exists(target))
      continue;
    if (!QFile::copy(aPlaces.ShippedTables + table, target))
      failures << QStringLiteral("Impossible de copier la table « %1 » dans « %2 ».")
                      .arg(table, QDir::toNativeSeparators(aPlaces.DataFolder));
    else
      // Shipped files are read-only; the user's copy must take the user's changes.
      QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::WriteOwner | QFileDevice::ReadOwner);
  }
  return failures;
}
