// Yes/no values of the settings file: the spellings read back and the ones written.

#include "app/program/SettingsBooleans.h"
#include "support/TempDir.h"

#include <QSettings>

#include <gtest/gtest.h>

namespace {

TEST(SettingsBooleans, AcceptedSpellingsInAnyCase)
{
  struct TCase {
    const char *text;
    std::optional<bool> expected;
  };
  for (const TCase &c : {TCase{"TRUE", true}, TCase{"true", true}, TCase{"True", true}, TCase{"YES", true},
                         TCase{"yes", true}, TCase{"Y", true}, TCase{"y", true}, TCase{" TRUE ", true},
                         TCase{"FALSE", false}, TCase{"false", false}, TCase{"NO", false}, TCase{"No", false},
                         TCase{"N", false}, TCase{"n", false}, TCase{"1", std::nullopt}, TCase{"0", std::nullopt},
                         TCase{"", std::nullopt}, TCase{"OUI", std::nullopt}, TCase{"TRUEX", std::nullopt},
                         TCase{"YE", std::nullopt}})
    EXPECT_EQ(ParseSettingsBoolean(QString::fromUtf8(c.text)), c.expected) << '"' << c.text << '"';
}

TEST(SettingsBooleans, WrittenAsTrueOrFalseAndReadBackFromTheFile)
{
  TempDir dir;
  const QString file = dir.file(QStringLiteral("QUELTA_Prod.ini"));
  {
    QSettings settings(file, QSettings::IniFormat);
    WriteSettingsBoolean(settings, QStringLiteral("TipsOfTheDay/ShowAtStartUp"), false);
    WriteSettingsBoolean(settings, QStringLiteral("FormMain/Other"), true);
  }
  QFile ini(file);
  ASSERT_TRUE(ini.open(QIODevice::ReadOnly | QIODevice::Text));
  const QString text = QString::fromUtf8(ini.readAll());
  EXPECT_TRUE(text.contains(QStringLiteral("ShowAtStartUp=FALSE"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("Other=TRUE"))) << text.toStdString();

  const QSettings settings(file, QSettings::IniFormat);
  EXPECT_FALSE(ReadSettingsBoolean(settings, QStringLiteral("TipsOfTheDay/ShowAtStartUp"), true));
  EXPECT_TRUE(ReadSettingsBoolean(settings, QStringLiteral("FormMain/Other"), false));
}

TEST(SettingsBooleans, AMissingKeyOrAnUnknownSpellingGivesTheDefault)
{
  TempDir dir;
  const QString file = dir.write(QStringLiteral("QUELTA_Prod.ini"), "[TipsOfTheDay]\nShowAtStartUp=peut-etre\n"
                                                                    "Hand=n\n");
  const QSettings settings(file, QSettings::IniFormat);
  for (bool fallback : {false, true}) {
    EXPECT_EQ(ReadSettingsBoolean(settings, QStringLiteral("TipsOfTheDay/ShowAtStartUp"), fallback), fallback);
    EXPECT_EQ(ReadSettingsBoolean(settings, QStringLiteral("TipsOfTheDay/Missing"), fallback), fallback);
    EXPECT_FALSE(ReadSettingsBoolean(settings, QStringLiteral("TipsOfTheDay/Hand"), fallback));
  }
}

}  // namespace
