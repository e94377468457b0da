// What the estimation panel gives away: the chart's data file (written, cancelled,
// refused), the picture and the monthly table on the clipboard, and the day's energy
// against a direct sum of the simulation's rows.

#include "EstimationFixture.h"
#include "app/widgets/MathEdit.h"
#include "shell/AnalyticFields.h"
#include "solar/dmDataSimulation.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace {

QStringList ReadLines(const QString &aFileName)
{
  QFile file(aFileName);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
    return {};
  return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

const QString kHeader =
    QStringLiteral("Heure;Puissance (W);Cumul Energie (kWh);Irradiance (W/m²);Perte Température (%);Surplus (kWh)");

}  // namespace

class EstimationExport : public EstimationTest {
protected:
  // Answers the save dialog with aFileName (empty: cancelled) and remembers what it offered.
  void AnswerSaveDialog(const QString &aFileName)
  {
    Panel().SetSaveFileQuery([this, aFileName](QWidget *, const QString &aProposed, const QString &aFilter) {
      proposed = aProposed;
      filter = aFilter;
      return aFileName;
    });
  }
  QString proposed;
  QString filter;
};

TEST_F(EstimationExport, DayRunHasItsSamplesFromFiveToTen)
{
  StartWith({});
  ClickDay(2010, 6, 21);
  const QString file = dir.file(QStringLiteral("jour.csv"));
  AnswerSaveDialog(file);
  Panel().bExport->click();
  EXPECT_EQ(proposed, QStringLiteral("Data.csv"));
  EXPECT_EQ(filter, QStringLiteral("Fichier Excel (*.csv)"));
  const QStringList lines = ReadLines(file);
  ASSERT_EQ(lines.size(), 206);
  EXPECT_EQ(lines.first(), kHeader);
  EXPECT_TRUE(lines.at(1).startsWith(QStringLiteral("05:00;")));
  EXPECT_TRUE(lines.last().startsWith(QStringLiteral("22:00;")));
  // Noon in summer time: label, then the five values with six decimals.
  const QStringList noon = lines.at(1 + 7 * 12).split(QLatin1Char(';'));
  ASSERT_EQ(noon.size(), 6);
  EXPECT_EQ(noon.at(0), QStringLiteral("12:00"));
  const QString decimals = QLocale().decimalPoint() + QStringLiteral("000000");
  for (int i = 1; i < 6; ++i) {
    const qsizetype point = noon.at(i).indexOf(QLocale().decimalPoint());
    ASSERT_GT(point, 0) << noon.at(i).toStdString();
    EXPECT_EQ(noon.at(i).size() - point, decimals.size()) << noon.at(i).toStdString();
  }
  EXPECT_NEAR(QLocale().toDouble(noon.at(1)), Chart().Value(TEstimationChart::sePuissance, 7 * 12), 1e-6);
  EXPECT_NEAR(QLocale().toDouble(noon.at(5)), Chart().Value(TEstimationChart::seSurplus, 7 * 12), 1e-6);
}

TEST_F(EstimationExport, MonthRunIsLabelledWithTheDayAndTheShortMonth)
{
  StartWith({});
  SelectDay(2012, 2, 10);
  ClickAndWait(*Panel().rbMonth);
  const QString file = dir.file(QStringLiteral("mois.csv"));
  AnswerSaveDialog(file);
  Panel().bExport->click();
  const QStringList lines = ReadLines(file);
  ASSERT_EQ(lines.size(), 30);
  const QLocale locale;
  EXPECT_TRUE(lines.at(1).startsWith(locale.toString(QDate(2012, 2, 1), QStringLiteral("dd MMM")) + QLatin1Char(';')));
  EXPECT_TRUE(lines.last().startsWith(locale.toString(QDate(2012, 2, 29), QStringLiteral("dd MMM")) + QLatin1Char(';')));
}

TEST_F(EstimationExport, CancelledDialogWritesNothingAndARefusedFileIsReported)
{
  StartWith({});
  ClickDay(2010, 6, 21);
  AnswerSaveDialog(QString());
  Panel().bExport->click();
  EXPECT_TRUE(QDir(dir.path()).entryList({QStringLiteral("*.csv")}).isEmpty());
  EXPECT_TRUE(dialogs.messages.isEmpty());

  const QString refused = dir.file(QStringLiteral("absent/Data.csv"));
  AnswerSaveDialog(refused);
  Panel().bExport->click();
  ASSERT_EQ(dialogs.messages.size(), 1);
  EXPECT_TRUE(dialogs.messages.first().startsWith(
      QStringLiteral("Impossible d'écrire le fichier « %1 » : ").arg(refused)));
  EXPECT_FALSE(QFile::exists(refused));
}

TEST_F(EstimationExport, ChartPictureOnTheClipboard)
{
  StartWith({});
  ClickDay(2010, 6, 21);
  QApplication::clipboard()->clear();
  Panel().bEstimationClipboard->click();
  const QImage picture = QApplication::clipboard()->image();
  ASSERT_FALSE(picture.isNull());
  EXPECT_EQ(picture.size(), Chart().grab().size());
}

TEST_F(EstimationExport, MonthlyEstimatesAreTwentyOneLinesOfThirteenColumns)
{
  StartWith({.PuissanceFond = 200});
  Panel().bEstimationAnnelle->click();
  EXPECT_EQ(dialogs.messages,
            QStringList{QStringLiteral("Les données ont été placées dans le presse-papier.\nFaites un coller dans "
                                       "Excel pour avoir les données (le séparateur est le point-virgule).")});
  EXPECT_EQ(dialogs.busyDepth, 0);
  const QStringList lines = QApplication::clipboard()->text().split(QLatin1Char('\n'));
  ASSERT_EQ(lines.size(), 21);
  for (const QString &line : lines)
    EXPECT_EQ(line.split(QLatin1Char(';')).size(), 13) << line.toStdString();
  const QString year = QString::number(QDate::currentDate().year() % 100).rightJustified(2, QLatin1Char('0'));
  EXPECT_TRUE(lines.at(0).startsWith(QStringLiteral("Date;15/01/%1;15/02/%1").arg(year)));
  EXPECT_TRUE(lines.at(1).startsWith(QStringLiteral("5 h;")));
  EXPECT_TRUE(lines.at(18).startsWith(QStringLiteral("22 h;")));
  EXPECT_TRUE(lines.at(19).startsWith(QStringLiteral("Total kWh;")));
  EXPECT_TRUE(lines.at(20).startsWith(QStringLiteral("Surplus kWh;")));
  // Midday in June produces; the June total exceeds December's.
  const QStringList noon = lines.at(12 - 4).split(QLatin1Char(';'));
  EXPECT_GT(noon.at(6).toInt(), 1000);
  const QStringList totals = lines.at(19).split(QLatin1Char(';'));
  EXPECT_GT(QLocale().toDouble(totals.at(6)), QLocale().toDouble(totals.at(12)));
}

TEST_F(EstimationExport, DailyEnergyOfNiceOnTheLongestDayIsTheSumOfTheSimulationsRows)
{
  StartWith({});
  ClickDay(2010, 6, 21);
  // The same run straight from the simulation, its powers summed over 5-minute steps.
  double surplus = 0, hours = 0;
  FillAnalyticIrradiance(*data, Panel().cbLieu->currentIndex(), Panel().edRendement->ValFloat(),
                         Panel().edMeanTemp->ValFloat(), EncodeDate(2010, 6, 21), 0, 0, TTimeInterval::tiDay,
                         false, surplus, hours);
  const TClientDataSet &rows = *data->cdsOnduleurAnalytic;
  ASSERT_EQ(rows.RecordCount(), 205);
  double energy = 0;
  for (int row = 0; row < rows.RecordCount(); ++row)
    energy += rows.ValueAt(row, rows.FieldIndex(AnalyticField::kPuissanceAC)).toDouble() * 5.0 / 60 / 1000;
  // A 3 kWc plane in Nice in June makes between 15 and 25 kWh on a clear day.
  EXPECT_GT(energy, 15);
  EXPECT_LT(energy, 25);
  EXPECT_NEAR(LastValue(TEstimationChart::seEnergie), energy, 1e-9);
  EXPECT_TRUE(Chart().SeriesTitle(TEstimationChart::seEnergie).contains(FormatArgs(QStringLiteral("%.2f"), energy)));
}

TEST_F(EstimationExport, ExportAndPictureWaitForTheRunningMonth)
{
  StartWith({});
  SelectDay(2012, 2, 10);
  Panel().rbMonth->click();
  ASSERT_TRUE(Panel().Computing());
  // The chart is empty until the run ends.
  EXPECT_FALSE(Panel().bExport->isEnabled());
  EXPECT_FALSE(Panel().bEstimationClipboard->isEnabled());
  WaitForChart();
  EXPECT_TRUE(Panel().bExport->isEnabled());
  EXPECT_TRUE(Panel().bEstimationClipboard->isEnabled());
}
