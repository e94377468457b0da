// The start-up window: its gauge arithmetic, its logo, its single instance and its life
// under the data module's opening.

#include "app/program/ProgramImages.h"
#include "app/program/frmOpenBase.h"
#include "platform/Field.h"
#include "shell/DataModuleFixture.h"

#include <QElapsedTimer>
#include <QFile>
#include <QPointer>

#include <gtest/gtest.h>

namespace {

class StartUpWindow : public ::testing::Test {
protected:
  void SetUp() override { TFormOpenBase::SetPausesSkipped(true); }
  void TearDown() override
  {
    delete Form();
    TFormOpenBase::SetPausesSkipped(false);
  }
  static TFormOpenBase *Form() { return GetFormOpenBase(); }
};

TEST_F(StartUpWindow, StartsWithOneStepAndHalfASecondPause)
{
  EXPECT_EQ(Form()->Step(), 1);
  EXPECT_EQ(Form()->Increment(), 100);
  EXPECT_EQ(Form()->Timing(), 500);
  EXPECT_EQ(Form()->Position(), 0);
  EXPECT_EQ(Form()->size(), QSize(391, 164));
}

TEST_F(StartUpWindow, StepGivesTheIncrementOfTheGauge)
{
  struct TCase {
    int step, expectedStep, expectedIncrement;
  };
  for (const TCase &c : {TCase{5, 5, 20}, TCase{3, 3, 33}, TCase{0, 1, 100}, TCase{-4, 1, 100}, TCase{7, 7, 14},
                         TCase{200, 200, 0}}) {
    Form()->SetStep(c.step);
    EXPECT_EQ(Form()->Step(), c.expectedStep) << c.step;
    EXPECT_EQ(Form()->Increment(), c.expectedIncrement) << c.step;
  }
}

TEST_F(StartUpWindow, EachProgressAdvancesTheGaugeByOneIncrementUpToItsEnd)
{
  Form()->SetStep(3);
  for (int expected : {33, 66, 99}) {
    Form()->Progress();
    EXPECT_EQ(Form()->Position(), expected);
  }
  Form()->SetStep(5);
  EXPECT_EQ(Form()->Position(), 0) << "a new step count restarts the gauge";
  for (int expected : {20, 40, 60, 80, 100, 100}) {
    Form()->Progress();
    EXPECT_EQ(Form()->Position(), expected);
  }
}

TEST_F(StartUpWindow, TheSameStepCountLeavesTheGaugeAlone)
{
  Form()->SetStep(5);
  Form()->Progress();
  Form()->SetStep(5);
  EXPECT_EQ(Form()->Position(), 20);
  Form()->SetStep(-1);
  EXPECT_EQ(Form()->Position(), 0);
  Form()->Progress();
  Form()->SetStep(0);  // counts as 1, which it already is
  EXPECT_EQ(Form()->Position(), 100);
}

TEST_F(StartUpWindow, ProgressPausesForTheTimingUnlessPausesAreSkipped)
{
  QElapsedTimer clock;
  Form()->SetTiming(2000);
  clock.start();
  Form()->Progress();
  EXPECT_LT(clock.elapsed(), 1000);
  TFormOpenBase::SetPausesSkipped(false);
  Form()->SetTiming(60);
  clock.restart();
  Form()->Progress();
  EXPECT_GE(clock.elapsed(), 55);
}

TEST_F(StartUpWindow, TheLogoNameLoadsItsPictureAndAnUnknownNameLeavesItEmpty)
{
  Form()->SetLogo(QStringLiteral("Logo"));
  EXPECT_EQ(Form()->Logo(), QStringLiteral("Logo"));
  EXPECT_TRUE(Form()->HasLogoPicture());
  Form()->SetLogo(QStringLiteral("Inconnu"));
  EXPECT_EQ(Form()->Logo(), QStringLiteral("Inconnu"));
  EXPECT_FALSE(Form()->HasLogoPicture());
}

TEST(ProgramImages, TheLogoIsDrawnAtTheSizeAskedAndOtherNamesGiveNothing)
{
  const QPixmap logo = LoadLogo(QStringLiteral("Logo"), QSize(381, 100));
  ASSERT_FALSE(logo.isNull());
  EXPECT_EQ(logo.size(), QSize(381, 100));
  const QImage image = logo.toImage();
  int coloured = 0;
  for (int y = 0; y < image.height(); y += 4)
    for (int x = 0; x < image.width(); x += 4)
      coloured += image.pixelColor(x, y) != QColor(Qt::white) && image.pixelColor(x, y).alpha() > 0;
  EXPECT_GT(coloured, 100) << "the logo draws something";
  EXPECT_TRUE(LoadLogo(QStringLiteral("logo"), QSize(10, 10)).isNull());
  EXPECT_TRUE(LoadLogo(QString(), QSize(10, 10)).isNull());
  EXPECT_TRUE(LoadLogo(QStringLiteral("Logo"), QSize()).isNull());
}

TEST_F(StartUpWindow, ShowsCentredOverTheMainWindow)
{
  QWidget mainWindow;
  mainWindow.setGeometry(120, 80, 900, 640);
  mainWindow.show();
  TFormOpenBase *form = GetFormOpenBase(&mainWindow);
  form->Show();
  EXPECT_TRUE(form->isVisible());
  EXPECT_LE((form->geometry().center() - mainWindow.frameGeometry().center()).manhattanLength(), 2);
}

TEST_F(StartUpWindow, OnlyOneExistsAndDestroyingItLetsANewOneBeMade)
{
  TFormOpenBase *first = GetFormOpenBase();
  EXPECT_EQ(GetFormOpenBase(), first);
  first->SetStep(5);
  delete first;
  EXPECT_EQ(GetFormOpenBase()->Step(), 1) << "a fresh window, not the destroyed one";
}

TEST_F(StartUpWindow, TheCoreHandleDestroysTheWindowAndSurvivesItsEarlierDestruction)
{
  std::unique_ptr<IOpenBaseProgress> handle = CreateOpenBaseProgress(nullptr);
  QPointer<TFormOpenBase> form = GetFormOpenBase();
  handle->SetStep(4);
  handle->Progress();
  EXPECT_EQ(form->Position(), 25);
  handle.reset();
  EXPECT_TRUE(form.isNull());

  handle = CreateOpenBaseProgress(nullptr);
  delete GetFormOpenBase();
  handle->SetLogo(QStringLiteral("Logo"));
  handle->Progress();
  handle.reset();
}

TEST_F(StartUpWindow, LivesOnlyWhileTheDataModuleOpensItsTables)
{
  for (bool missingTable : {false, true}) {
    TTempDatabase db;
    if (missingTable)
      QFile::remove(db.DataFile(QStringLiteral("Production.cds")));
    QPointer<TFormOpenBase> shown;
    bool made = false;
    db.data.OnCreateOpenBase = [&shown, &made] {
      auto handle = CreateOpenBaseProgress(nullptr);
      shown = GetFormOpenBase();
      made = true;
      return handle;
    };
    if (missingTable)
      EXPECT_THROW(db.data.Open(), EDatabaseError);
    else
      db.data.Open();
    EXPECT_TRUE(made);
    EXPECT_TRUE(shown.isNull()) << "missing table: " << missingTable;
    EXPECT_EQ(GetFormOpenBase()->Step(), 1) << "the next window is a new one";
    delete GetFormOpenBase();
  }
}

}  // namespace
