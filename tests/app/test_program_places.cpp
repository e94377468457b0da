// Where the program keeps its files: beside the executable when unpacked with a writable
// "Data", in the user's folders when installed; the first start copies the shipped tables
// and never overwrites the user's.

#include "app/program/ProgramPlaces.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

QByteArray Read(const QString &aFile)
{
  QFile file(aFile);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class ProgramPlacesTest : public ::testing::Test {
protected:
  QString Path(const QString &aName) const { return dir.path() + QLatin1Char('/') + aName; }
  QString MakeFolder(const QString &aName) const
  {
    QDir().mkpath(Path(aName));
    return Path(aName) + QLatin1Char('/');
  }
  TDesktopFolders Desktop() const
  {
    return {.Config = Path(QStringLiteral("home/.config/")),
            .Data = Path(QStringLiteral("home/.local/share/")),
            .Shared = Path(QStringLiteral("usr/share/quelta-prod/"))};
  }

  TempDir dir;
};

TEST_F(ProgramPlacesTest, EachLayoutKeepsItsFilesInItsOwnPlaces)
{
  const QString portable = MakeFolder(QStringLiteral("portable"));
  MakeFolder(QStringLiteral("portable/Data"));
  const QString readOnly = MakeFolder(QStringLiteral("readonly"));
  const QString readOnlyData = MakeFolder(QStringLiteral("readonly/Data"));
  ASSERT_TRUE(QFile::setPermissions(readOnlyData, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                                      QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));
  const QString installed = MakeFolder(QStringLiteral("usr/bin"));
  const QString chosen = MakeFolder(QStringLiteral("chosen"));
  const QString user = Desktop().Data + QStringLiteral("QUELTA/");
  const QString settings = Desktop().Config + QStringLiteral("QUELTA/QUELTA_Prod.ini");

  struct Case {
    const char *name;
    QString executable, dataOption;
    bool portable;
    QString userFolder, settingsFile, dataFolder, helpFolder, shipped;
  };
  const Case cases[] = {
      {"unpacked with its Data", portable, QString(), true, portable, portable + QStringLiteral("QUELTA_Prod.ini"),
       portable + QStringLiteral("Data/"), portable, QString()},
      {"unpacked, tables chosen", portable, chosen, true, portable, portable + QStringLiteral("QUELTA_Prod.ini"),
       chosen, portable, QString()},
      {"installed", installed, QString(), false, user, settings, user + QStringLiteral("Data/"), Desktop().Shared,
       Desktop().Shared + QStringLiteral("Data/")},
      {"installed, tables chosen", installed, chosen, false, user, settings, chosen, Desktop().Shared,
       Desktop().Shared + QStringLiteral("Data/")},
      {"its Data read-only", readOnly, QString(), false, user, settings, user + QStringLiteral("Data/"),
       Desktop().Shared, Desktop().Shared + QStringLiteral("Data/")},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const TProgramPlaces places = DecideProgramPlaces(c.executable, c.dataOption, Desktop());
    EXPECT_EQ(places.Portable, c.portable);
    EXPECT_EQ(places.UserFolder, c.userFolder);
    EXPECT_EQ(places.SettingsFile, c.settingsFile);
    EXPECT_EQ(places.DataFolder, c.dataFolder);
    EXPECT_EQ(places.HelpFolder, c.helpFolder);
    EXPECT_EQ(places.ShippedTables, c.shipped);
  }
  QFile::setPermissions(readOnlyData, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST_F(ProgramPlacesTest, TheFirstStartCopiesTheShippedTablesAndNeverOverwritesTheUsers)
{
  const QString shipped = MakeFolder(QStringLiteral("usr/share/quelta-prod/Data"));
  for (const char *table : {"Data.cds", "Module.cds", "Onduleur.cds", "Production.cds", "CalSolClim.cds"}) {
    const QString file = shipped + QString::fromLatin1(table);
    dir.write(QStringLiteral("usr/share/quelta-prod/Data/") + QString::fromLatin1(table), "shipped");
    // Installed files are read-only: the user's copies must not be.
    QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
  }
  const TProgramPlaces places = DecideProgramPlaces(MakeFolder(QStringLiteral("usr/bin")), QString(), Desktop());
  ASSERT_FALSE(places.Portable);
  ASSERT_TRUE(QDir().mkpath(places.DataFolder));
  const QString own = places.DataFolder + QStringLiteral("Data.cds");
  dir.write(QStringLiteral("home/.local/share/QUELTA/Data/Data.cds"), "the user's installations");

  EXPECT_TRUE(PrepareProgramPlaces(places).isEmpty());
  EXPECT_EQ(Read(own), QByteArray("the user's installations"));
  for (const char *table : {"Module.cds", "Onduleur.cds", "Production.cds", "CalSolClim.cds"}) {
    SCOPED_TRACE(table);
    const QString copy = places.DataFolder + QString::fromLatin1(table);
    EXPECT_EQ(Read(copy), QByteArray("shipped"));
    EXPECT_TRUE(QFile::permissions(copy) & QFile::WriteOwner);
  }
  EXPECT_TRUE(QFileInfo(QFileInfo(places.SettingsFile).path()).isDir());

  // A later start copies nothing again over what the user changed.
  dir.write(QStringLiteral("home/.local/share/QUELTA/Data/Module.cds"), "the user's modules");
  EXPECT_TRUE(PrepareProgramPlaces(places).isEmpty());
  EXPECT_EQ(Read(places.DataFolder + QStringLiteral("Module.cds")), QByteArray("the user's modules"));
}

TEST_F(ProgramPlacesTest, AFolderThatCannotBeMadeIsSaidInFrench)
{
  dir.write(QStringLiteral("blocked"), "a file where a folder should be");
  TProgramPlaces places = PortableProgramPlaces(MakeFolder(QStringLiteral("portable")));
  places.DataFolder = Path(QStringLiteral("blocked/Data/"));
  EXPECT_EQ(PrepareProgramPlaces(places),
            QStringList{QStringLiteral("Impossible de créer le dossier « %1 ».")
                            .arg(QDir::toNativeSeparators(Path(QStringLiteral("blocked/Data/"))))});
}

}  // namespace
