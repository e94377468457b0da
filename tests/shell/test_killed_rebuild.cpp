// The program's own save of the installation file killed at any moment: a child opens
// the database after a version change, rebuilding "Data.cds" (from the file itself, or
// from its backup when the file is unreadable), and is killed (SIGKILL) at a random
// moment of it. Afterwards the program opens the user's rows again, the old file is
// still on disk, and no temporary is left.

#include "shell/DataFields.h"
#include "shell/ShippedTables.h"
#include "shell/dmData.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

constexpr int kKills = 20;
constexpr int kInstallations = 2000;
const QString kOldVersion = QStringLiteral("3.3");

// An installation file of an older layout (a field since dropped) with IDs 1, 4, 7…
QByteArray OldInstallationFile(const TempDir &aDir)
{
  TClientDataSet old;
  old.AddFieldDef(QStringLiteral("ID"), TFieldType::ftAutoInc).ReadOnly = false;
  old.AddFieldDef(QStringLiteral("IDSite"), TFieldType::ftInteger);
  old.AddFieldDef(QStringLiteral("Site"), TFieldType::ftString, 30);
  old.AddFieldDef(QStringLiteral("Ancien"), TFieldType::ftString, 10);
  old.CreateDataSet();
  for (int i = 0; i < kInstallations; ++i) {
    old.Append();
    old.FieldByName(QStringLiteral("ID")).SetAsInteger(3 * i + 1);
    old.FieldByName(QStringLiteral("IDSite")).SetAsInteger(i / 3);
    old.FieldByName(QStringLiteral("Site")).SetAsString(QStringLiteral("Toit %1").arg(i));
    old.FieldByName(QStringLiteral("Ancien")).SetAsString(QStringLiteral("x"));
    old.Post();
  }
  const QString path = aDir.file(QStringLiteral("old.cds"));
  old.SaveRowsToFile(path);
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QMap<QString, QByteArray> FilesOf(const QString &aFolder)
{
  QMap<QString, QByteArray> files;
  for (const QFileInfo &info : QDir(aFolder).entryInfoList(QDir::Files | QDir::Hidden)) {
    QFile file(info.filePath());
    if (file.open(QIODevice::ReadOnly))
      files.insert(info.fileName(), file.readAll());
  }
  return files;
}

void WriteFiles(const QString &aFolder, const QMap<QString, QByteArray> &aFiles)
{
  QDir().mkpath(aFolder);
  for (auto file = aFiles.begin(); file != aFiles.end(); ++file) {
    QFile out(aFolder + QLatin1Char('/') + file.key());
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(file.value());
  }
}

// Whether the folder opens as the program opens it after the change of version, with
// every installation of the old file.
void ExpectTheUsersRowsOpen(const QString &aFolder)
{
  ScriptedDialogs dialogs;
  TdtmData data;
  data.SetDataFolder(aFolder + QLatin1Char('/'));
  data.OnVersion = [] { return kOldVersion; };
  ASSERT_NO_THROW(data.Open()) << dialogs.messages.join(QLatin1Char('|')).toStdString();
  TClientDataSet &installations = *data.cdsData;
  ASSERT_EQ(installations.RecordCount(), kInstallations);
  int wrong = 0;
  for (int i = 0; i < kInstallations; ++i)
    if (!installations.Locate(DataField::kID, 3 * i + 1) ||
        installations.FieldByName(DataField::kSite).AsString() != QStringLiteral("Toit %1").arg(i))
      ++wrong;
  EXPECT_EQ(wrong, 0);
  data.Close();
}

struct KilledRebuildCase {
  const char *name;
  bool damaged;  // "Data.cds" unreadable, the old file in "Data.bak"
};

class KilledRebuild : public ::testing::TestWithParam<KilledRebuildCase> {};

TEST_P(KilledRebuild, TheUsersRowsOpenAgainAndTheOldFileStays)
{
  const KilledRebuildCase &c = GetParam();
  TempDir work;
  QMap<QString, QByteArray> start;
  {
    const QString shipped = work.file(QStringLiteral("shipped"));
    MakeEmptyTables(shipped);
    start = FilesOf(shipped);
  }
  const QByteArray old = OldInstallationFile(work);
  // The file the user must find again: the old layout, or the unreadable file.
  QByteArray kept = old;
  if (c.damaged) {
    kept = old.left(old.size() - 4096);
    start[QStringLiteral("Data.cds")] = kept;
    start[QStringLiteral("Data.bak")] = old;
  } else {
    start[QStringLiteral("Data.cds")] = old;
  }

  // A whole run first, to learn how long the opening takes.
  qint64 runMicroseconds = 0;
  {
    TempDir dir;
    const QString folder = dir.file(QStringLiteral("Data"));
    WriteFiles(folder, start);
    QProcess child;
    child.start(QStringLiteral(QUELTA_DATA_OPENER), {folder + QLatin1Char('/'), kOldVersion});
    ASSERT_TRUE(child.waitForReadyRead(30000));
    QElapsedTimer timer;
    timer.start();
    ASSERT_TRUE(child.waitForFinished(60000));
    runMicroseconds = timer.nsecsElapsed() / 1000;
    ASSERT_EQ(child.exitCode(), 0) << child.readAllStandardError().toStdString();
  }

  QRandomGenerator random(20261213);
  for (int kill = 1; kill <= kKills; ++kill) {
    SCOPED_TRACE(kill);
    TempDir dir;
    const QString folder = dir.file(QStringLiteral("Data"));
    WriteFiles(folder, start);
    QProcess child;
    child.start(QStringLiteral(QUELTA_DATA_OPENER), {folder + QLatin1Char('/'), kOldVersion});
    ASSERT_TRUE(child.waitForReadyRead(30000));
    QThread::usleep(random.bounded(static_cast<quint32>(runMicroseconds + 1)));
    child.kill();
    ASSERT_TRUE(child.waitForFinished(30000));

    const QMap<QString, QByteArray> after = FilesOf(folder);
    for (const QByteArray &each : {kept, old})
      EXPECT_TRUE(std::find(after.begin(), after.end(), each) != after.end())
          << "an old file is gone: " << after.keys().join(QLatin1Char(' ')).toStdString();
    ExpectTheUsersRowsOpen(folder);
    for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
      EXPECT_FALSE(name.contains(QStringLiteral(".tmp-"))) << name.toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, KilledRebuild,
                         ::testing::Values(KilledRebuildCase{"FromTheFile", false},
                                           KilledRebuildCase{"FromTheBackup", true}),
                         [](const auto &info) { return std::string(info.param.name); });

}  // namespace
