// The report from the command line: the program run as a user would, on a database in a
// folder of its own; the report written, or a French message and a failing exit code,
// and the database's files left exactly as they were.

#include "ReportFixture.h"

#include <QDir>
#include <QFile>
#include <QMap>

namespace {

struct TRun {
  int ExitCode = -1;
  QString Errors;
};

TRun RunProgram(const QStringList &aArguments, const QString &aRuntimeFolder)
{
  QProcess process;
  // Qt's own warning about a missing runtime folder would mix with the program's messages.
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), aRuntimeFolder);
  process.setProcessEnvironment(environment);
  process.start(QStringLiteral(QUELTA_PROGRAM), aArguments);
  TRun run;
  if (!process.waitForFinished(60000)) {
    process.kill();
    process.waitForFinished();
    run.Errors = QStringLiteral("the program did not end");
    return run;
  }
  run.ExitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  run.Errors = QString::fromUtf8(process.readAllStandardError());
  return run;
}

// Every file of aFolder with its bytes.
QMap<QString, QByteArray> Snapshot(const QString &aFolder)
{
  QMap<QString, QByteArray> files;
  for (const QFileInfo &info : QDir(aFolder).entryInfoList(QDir::Files)) {
    QFile file(info.filePath());
    if (file.open(QIODevice::ReadOnly))
      files.insert(info.fileName(), file.readAll());
  }
  return files;
}

}  // namespace

class ReportCommand : public ::testing::Test, public TProgramUnderTest {
protected:
  ReportCommand()
  {
    ids = ReportDatabase::MakeDatabase(*this, {});
    // The window would rebuild tables of another version; a report must not write them.
    Store(QStringLiteral("FormMain/Version"), QStringLiteral("1.0"));
    before = Snapshot(DataFolder());
  }

  QStringList Arguments(const QString &aID, const QString &aOutput, const QString &aFolder) const
  {
    return {QStringLiteral("--report"), aID, QStringLiteral("--output"), aOutput, QStringLiteral("--data-folder"),
            aFolder};
  }

  std::vector<int> ids;
  QMap<QString, QByteArray> before;
};

TEST_F(ReportCommand, WritesTheReportAndLeavesTheDatabaseAsItWas)
{
  const QString output = dir.file(QStringLiteral("rapport.pdf"));
  const TRun run = RunProgram(Arguments(QString::number(ids.front()), output, DataFolder()), dir.path());
  EXPECT_EQ(run.ExitCode, 0) << run.Errors.toStdString();
  EXPECT_TRUE(run.Errors.isEmpty()) << run.Errors.toStdString();
  QFile file(output);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_TRUE(file.read(5) == "%PDF-");
  EXPECT_EQ(Snapshot(DataFolder()), before);
  if (!HasPdfText())
    GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
  const std::optional<QString> text = PdfText(output);
  ASSERT_TRUE(text.has_value());
  for (const QString &expected : {QStringLiteral("Site : Nice"), QStringLiteral("Vérification du matériel"),
                                  QStringLiteral("Production annuelle estimée par PVGIS : 3 590 kWh"),
                                  QStringLiteral("Production mesurée")})
    EXPECT_TRUE(text->contains(expected)) << expected.toStdString();
}

TEST_F(ReportCommand, FailsCleanlyWithAMessageInFrench)
{
  const QString output = dir.file(QStringLiteral("rapport.pdf"));
  const QString garbage = dir.file(QStringLiteral("Garbage"));
  QDir().mkpath(garbage);
  for (const QString &name : before.keys())
    QFile::copy(DataFolder() + QLatin1Char('/') + name, garbage + QLatin1Char('/') + name);
  QFile data(garbage + QStringLiteral("/Data.cds"));
  ASSERT_TRUE(data.open(QIODevice::WriteOnly | QIODevice::Truncate));
  data.write("not a table");
  data.close();
  struct TCase {
    const char *Name;
    QStringList Arguments;
    QString Message;
    QString Output;
  };
  const QString id = QString::number(ids.front());
  const TCase cases[] = {
      {"unknown installation", Arguments(QStringLiteral("99"), output, DataFolder()),
       QStringLiteral("Installation inconnue : 99 (installations de la base : %1).").arg(id), output},
      {"unreadable database", Arguments(id, output, garbage), QStringLiteral("Impossible de lire la base de données"),
       output},
      {"missing database", Arguments(id, output, dir.file(QStringLiteral("Nowhere"))),
       QStringLiteral("Base de données introuvable"), output},
      {"unwritable output", Arguments(id, dir.file(QStringLiteral("absent/rapport.pdf")), DataFolder()),
       QStringLiteral("Impossible d'écrire le fichier"), dir.file(QStringLiteral("absent/rapport.pdf"))},
      {"no output", {QStringLiteral("--report"), id}, QStringLiteral("Indiquez le fichier du rapport"), output},
      {"not a number", Arguments(QStringLiteral("abc"), output, DataFolder()),
       QStringLiteral("L'installation doit être donnée par son numéro"), output},
  };
  for (const TCase &each : cases) {
    SCOPED_TRACE(each.Name);
    const TRun run = RunProgram(each.Arguments, dir.path());
    EXPECT_NE(run.ExitCode, 0);
    EXPECT_TRUE(run.Errors.startsWith(each.Message)) << run.Errors.toStdString();
    EXPECT_FALSE(QFile::exists(each.Output));
  }
  EXPECT_EQ(Snapshot(DataFolder()), before);
}
