// The context a client receives: its folder is created or refused with the French
// message, and each context's protocol log is its own, started empty.

#include "platform/QueltaError.h"
#include "support/QtPrinters.h"
#include "support/TempDir.h"
#include "web/HTTPSContext.h"
#include "web/ProtocolLogger.h"
#include "web/dmCustomHTTPS.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

QString Read(const QString &aFileName)
{
  QFile file(aFileName);
  return file.open(QIODevice::ReadOnly | QIODevice::Text) ? QString::fromUtf8(file.readAll()) : QString();
}

}  // namespace

TEST(HTTPSContext, CreatesItsFolderWithTheLogInside)
{
  const TempDir temp;
  const QString folder = temp.file(QStringLiteral("a/b")) + QLatin1Char('/');
  const THTTPSContext context = MakeHTTPSContext(folder, DefaultServiceSettings());
  EXPECT_EQ(context.Folder, folder);
  EXPECT_EQ(context.Logger->FileName(), folder + QStringLiteral("Debug_HTTPS.txt"));
  EXPECT_TRUE(QFile::exists(context.Logger->FileName()));
}

TEST(HTTPSContext, FolderThatCannotBeCreatedIsRefusedInFrench)
{
  const TempDir temp;
  const QString folder = temp.write(QStringLiteral("plain file"), "x") + QStringLiteral("/temp/");
  try {
    MakeHTTPSContext(folder, DefaultServiceSettings());
    FAIL() << "no error";
  } catch (const EQueltaError &error) {
    EXPECT_EQ(error.Message(), QStringLiteral("Impossible de créer le dossier ") + folder);
  }
}

TEST(HTTPSContext, EachClientLogsToItsOwnContextsFileStartedEmpty)
{
  const TempDir first;
  const TempDir second;
  first.write(QStringLiteral("Debug_HTTPS.txt"), "previous run\n");
  const THTTPSContext one = MakeHTTPSContext(first.path() + QLatin1Char('/'), DefaultServiceSettings());
  const THTTPSContext two = MakeHTTPSContext(second.path() + QLatin1Char('/'), DefaultServiceSettings());
  TCustomHTTPS clientOne(one);
  TCustomHTTPS clientTwo(two);
  TCustomHTTPS otherOfOne(one);
  clientOne.AddLog(QStringLiteral("from one"));
  clientTwo.AddLog(QStringLiteral("from two"));
  otherOfOne.AddLog(QStringLiteral("again one"));
  const QString logOne = Read(one.Logger->FileName());
  const QString logTwo = Read(two.Logger->FileName());
  EXPECT_FALSE(logOne.contains(QStringLiteral("previous run")));
  EXPECT_TRUE(logOne.contains(QStringLiteral(" from one\n")));
  EXPECT_TRUE(logOne.contains(QStringLiteral(" again one\n")));
  EXPECT_FALSE(logOne.contains(QStringLiteral("from two")));
  EXPECT_TRUE(logTwo.contains(QStringLiteral(" from two\n")));
  EXPECT_FALSE(logTwo.contains(QStringLiteral("one")));
  EXPECT_EQ(clientTwo.DataPath(), second.path() + QLatin1Char('/'));
}
