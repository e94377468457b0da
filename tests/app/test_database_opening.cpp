// Opening the database behind the window: a damaged installation file with a backup.

#include "MainWindowFixture.h"
#include "app/installation/PageInstallation.h"
#include "shell/DataFields.h"

#include <QFile>
#include <QPushButton>

class DatabaseOpening : public MainWindowTest {
protected:
  // An installation in "Data.cds" and in its backup, then "Data.cds" damaged.
  void DamageDataFileWithBackup()
  {
    Populate([](TdtmData &aData) {
      AddRow(*aData.cdsData, {{DataField::kSite, QStringLiteral("Nice")}, {DataField::kLatitude, 43.7}});
    });
    const QString file = dir.file(QStringLiteral("Data/Data.cds"));
    const QString backup = dir.file(QStringLiteral("Data/Data.bak"));
    QFile::remove(backup);
    ASSERT_TRUE(QFile::copy(file, backup));
    QFile damaged(file);
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
    damaged.write("pas une table");
  }
};

TEST_F(DatabaseOpening, AfterAVersionChangeTheRebuildRecoversFromTheBackup)
{
  DamageDataFileWithBackup();
  Store(QStringLiteral("FormMain/Version"), QStringLiteral("3.3"));
  Start();
  ASSERT_FALSE(dialogs.messages.isEmpty());
  EXPECT_EQ(dialogs.messages.first(),
            QStringLiteral("Erreur lors de la lecture des données.\rLe programme essaie avec le fichier de sauvegarde ..."));
  EXPECT_FALSE(window->DataOpening());
  ASSERT_EQ(Installations().RecordCount(), 1);
  EXPECT_EQ(Installations().FieldByName(DataField::kSite).AsString(), QStringLiteral("Nice"));
  EXPECT_TRUE(window->pageInstallation()->bEdit->isEnabled());
}

TEST_F(DatabaseOpening, OnANormalStartTheOpeningStopsAndTheWindowStaysQuiet)
{
  DamageDataFileWithBackup();
  Start();
  ASSERT_EQ(dialogs.messages.size(), 1);
  EXPECT_TRUE(window->DataOpening());
  EXPECT_FALSE(Installations().Active());
  EXPECT_FALSE(data->cdsProd->Active()) << "the tables after the failing one stay closed";
  EXPECT_FALSE(window->pageInstallation()->bEdit->isEnabled());
  // Later notifications change nothing.
  window->UpdateData(true);
  EXPECT_FALSE(window->pageInstallation()->bEdit->isEnabled());
}
