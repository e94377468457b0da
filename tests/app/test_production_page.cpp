// The production page: its grid, the entry of a month's production, the export to the
// clipboard and the comparison kept in step with the current installation.

#include "ProductionPageFixture.h"
#include "app/installation/PageInstallation.h"
#include "app/production/frmAddProd.h"
#include "app/report/ReportAction.h"
#include "app/widgets/DBGrid.h"
#include "app/widgets/GridModel.h"
#include "app/widgets/MathEdit.h"
#include "support/QtPrinters.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDate>
#include <QHeaderView>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {
const QString kExportMessage = QStringLiteral(
    "Les données ont été placées dans le presse-papier.\nFaites un coller dans Excel pour avoir les données (le "
    "séparateur est le point-virgule).");

int YearSource(int aYear) { return YearToIDSource(aYear); }
}  // namespace

TEST_F(ProductionPageTest, GridIsReadOnlyWithMonthTitlesAndARedTotal)
{
  Populate([](TdtmData &aData) {
    AddInstallation(aData, QStringLiteral("Toit"));
    SetProduction(aData, 0, Every(100));
  });
  Start();
  ShowPage();
  TDBGrid &grid = *Page().gridProd;
  const TGridModel &model = grid.GridModel();
  QStringList titles;
  for (int column = 0; column < model.columnCount(); ++column)
    titles << model.headerData(column, Qt::Horizontal).toString();
  EXPECT_EQ(titles.join(QLatin1Char(';')),
            QStringLiteral("Source;Total;Janv.;Fév.;Mars;Avril;Mai;Juin;Juil.;Août;Sept.;Oct.;Nov.;Déc."));
  EXPECT_EQ(model.headerData(1, Qt::Horizontal, Qt::ToolTipRole).toString(), QStringLiteral("Production en kWh"));
  EXPECT_EQ(model.headerData(2, Qt::Horizontal, Qt::ToolTipRole).toString(), QStringLiteral("Mois01"));
  EXPECT_EQ(model.headerData(1, Qt::Horizontal, Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
  EXPECT_EQ(model.data(model.index(0, 1), Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
  EXPECT_EQ(model.data(model.index(0, 1)).toInt(), 1200);

  EXPECT_EQ(grid.editTriggers(), QAbstractItemView::NoEditTriggers);
  EXPECT_EQ(grid.selectionBehavior(), QAbstractItemView::SelectRows);
  EXPECT_TRUE(grid.alternatingRowColors());
  EXPECT_EQ(grid.palette().color(QPalette::AlternateBase), QColor(0xFF, 0xFB, 0xF0));
  EXPECT_EQ(grid.columnWidth(0), 97);
  EXPECT_EQ(grid.columnWidth(1), 55);
  EXPECT_EQ(grid.verticalHeader()->defaultSectionSize(), 20);
  EXPECT_EQ(grid.horizontalHeader()->height(), 20);
}

TEST_F(ProductionPageTest, ExportPutsTheVisibleColumnsOnTheClipboard)
{
  Populate([](TdtmData &aData) {
    AddInstallation(aData, QStringLiteral("Toit"));
    SetProduction(aData, 0, Every(100));
    SetProduction(aData, YearSource(2012), TMonthData{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
  });
  Start();
  ShowPage();
  TClientDataSet &rows = *data->cdsProd;
  rows.SetRecNo(2);
  Page().bExport->click();
  EXPECT_EQ(QApplication::clipboard()->text(),
            QStringLiteral("Source;Total;Janv.;Fév.;Mars;Avril;Mai;Juin;Juil.;Août;Sept.;Oct.;Nov.;Déc.\r\n"
                           "PVGis;1200;100;100;100;100;100;100;100;100;100;100;100;100;\r\n"
                           "P. 2012;78;1;2;3;4;5;6;7;8;9;10;11;12;"));
  EXPECT_EQ(dialogs.messages, QStringList{kExportMessage});
  EXPECT_EQ(rows.RecNo(), 2);

  // Hidden and moved columns, a label holding ";" quoted with its quotes doubled, an
  // empty field left empty.
  rows.Edit();
  rows.FieldByName(QStringLiteral("Source")).SetAsString(QStringLiteral("a;\"b\""));
  rows.FieldByName(QStringLiteral("Mois02")).Clear();
  rows.Post();
  TDBGrid &grid = *Page().gridProd;
  for (int column = 4; column < 14; ++column)
    grid.setColumnHidden(column, true);
  grid.horizontalHeader()->moveSection(0, 3);
  Page().bExport->click();
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Total;Janv.;Fév.;Source\r\n"
                                                              "1200;100;100;PVGis;\r\n"
                                                              "78;1;;\"a;\"\"b\"\"\";"));
}

TEST_F(ProductionPageTest, EntryDialogListsTheYearsAndShowsTheStoredValue)
{
  Populate([](TdtmData &aData) {
    AddInstallation(aData, QStringLiteral("Toit"));
    SetProduction(aData, YearSource(2024), 3, 321);
  });
  Start();
  TFormAddProd dialog(*data, data->cdsData->FieldByName(QStringLiteral("ID")).AsInteger(), window);
  const int year = QDate::currentDate().year();
  ASSERT_EQ(dialog.cbYear->count(), year - 2010);
  EXPECT_EQ(dialog.cbYear->itemText(0), QString::number(year));
  EXPECT_EQ(dialog.cbYear->itemText(dialog.cbYear->count() - 1), QStringLiteral("2011"));
  EXPECT_EQ(dialog.cbMonth->count(), 12);
  EXPECT_EQ(dialog.cbMonth->itemText(0), QLocale().monthName(1, QLocale::LongFormat));
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Ajouter une production"));

  EXPECT_EQ(dialog.edProd->text(), QStringLiteral("0"));
  dialog.Initialize();
  EXPECT_EQ(dialog.cbYear->currentIndex(), 0);
  EXPECT_EQ(dialog.cbMonth->currentIndex(), QDate::currentDate().month() - 1);
  EXPECT_EQ(dialog.IDSource(), YearSource(year));
  dialog.cbYear->setCurrentText(QStringLiteral("2024"));
  dialog.cbMonth->setCurrentIndex(2);
  EXPECT_EQ(dialog.IDSource(), YearSource(2024));
  EXPECT_EQ(dialog.edProd->ValInt(), 321);
  dialog.cbMonth->setCurrentIndex(3);
  EXPECT_EQ(dialog.edProd->ValInt(), 0);
  dialog.cbYear->setCurrentText(QStringLiteral("2023"));
  dialog.cbMonth->setCurrentIndex(2);
  EXPECT_EQ(dialog.edProd->ValInt(), 0);
}

TEST_F(ProductionPageTest, TheEnteredMonthIsWhatTheUserTypedRoundedOrRefused)
{
  Populate([](TdtmData &aData) { AddInstallation(aData, QStringLiteral("Toit")); });
  Start();
  const QString refused = QStringLiteral("La production d'un mois doit être comprise entre 0 et %1 kWh.")
                              .arg(QLocale().toString(10'000'000));
  struct Case {
    const char *typed;
    int stored;  // -1: refused, nothing written
  };
  for (const Case &c : {Case{"420,5", 421}, Case{"420.4", 420}, Case{"0", 0}, Case{"10000000", 10'000'000},
                        Case{"10000001", -1}, Case{"-5", -1}, Case{"3e9", -1}}) {
    SCOPED_TRACE(c.typed);
    dialogs.messages.clear();
    TFormAddProd dialog(*data, data->cdsData->FieldByName(QStringLiteral("ID")).AsInteger(), window);
    dialog.Initialize();
    dialog.cbYear->setCurrentText(QStringLiteral("2024"));
    dialog.cbMonth->setCurrentIndex(2);
    dialog.edProd->setFocus();
    dialog.edProd->selectAll();
    QTest::keyClicks(dialog.edProd, QString::fromLatin1(c.typed));
    dialog.bEnregistrer->click();
    int stored = -1;
    const bool written = GetProduction(*data, YearSource(2024), 3, stored);
    if (c.stored < 0) {
      EXPECT_EQ(dialogs.messages, QStringList{refused});
      EXPECT_NE(dialog.result(), QDialog::Accepted);
      EXPECT_FALSE(written);
    } else {
      EXPECT_TRUE(dialogs.messages.isEmpty());
      EXPECT_EQ(dialog.result(), QDialog::Accepted);
      EXPECT_EQ(stored, c.stored);
      ASSERT_TRUE(data->cdsProd->Locate(QStringLiteral("ID_Source"), YearSource(2024)));
      EXPECT_EQ(data->cdsProd->FieldByName(QStringLiteral("Total")).AsInteger(), c.stored);
      data->cdsProd->Delete();
    }
  }
}

TEST_F(ProductionPageTest, ActionsLandOnTheInstallationChosenWhateverMovesTheCursorMeanwhile)
{
  int first = 0;
  int second = 0;
  Populate([&](TdtmData &aData) {
    first = AddInstallation(aData, QStringLiteral("Toit"));
    second = AddInstallation(aData, QStringLiteral("Garage"));
  });
  Start();
  TClientDataSet &installations = *data->cdsData;
  const auto moveTo = [&installations](int aID) { ASSERT_TRUE(installations.Locate(DataField::kID, aID)); };
  const auto current = [&installations] { return installations.FieldByName(DataField::kID).AsInteger(); };

  // Production entry: opened on the first, saved after the cursor moved to the second.
  moveTo(first);
  {
    TFormAddProd dialog(*data, first, window);
    dialog.Initialize();
    dialog.cbYear->setCurrentText(QStringLiteral("2024"));
    dialog.cbMonth->setCurrentIndex(2);
    moveTo(second);
    dialog.edProd->SetValInt(100);
    dialog.bEnregistrer->click();
  }
  int stored = -1;
  moveTo(second);
  EXPECT_FALSE(GetProduction(*data, YearSource(2024), 3, stored));
  moveTo(first);
  EXPECT_TRUE(GetProduction(*data, YearSource(2024), 3, stored));
  EXPECT_EQ(stored, 100);

  // Report: the cursor moves while the file is asked; the report is of the first.
  window->reportAction()->SetSaveFileQuery([&](QWidget *, const QString &, const QString &) {
    moveTo(second);
    return dir.file(QStringLiteral("rapport.pdf"));
  });
  dialogs.QueueAnswer(TModalResult::mrNo);
  window->pageInstallation()->bReport->click();
  EXPECT_EQ(current(), first);

  // Delete: the cursor moves while the question waits; the first goes.
  moveTo(first);
  dialogs.whileAsking = [&] { moveTo(second); };
  dialogs.QueueAnswer(TModalResult::mrYes);
  window->DeleteInstallation();
  dialogs.whileAsking = nullptr;
  EXPECT_FALSE(installations.Locate(DataField::kID, first));
  EXPECT_TRUE(installations.Locate(DataField::kID, second));
}

TEST_F(ProductionPageTest, SavingAMonthCreatesTheRowAndRefillsTheComparison)
{
  Populate([](TdtmData &aData) { AddInstallation(aData, QStringLiteral("Toit")); });
  Start();
  ShowPage();
  const int year = QDate::currentDate().year();
  const int month = QDate::currentDate().month();
  const auto enter = [this](const QString &aYear, int aValue, bool aSave) {
    QTimer::singleShot(0, [=] {
      auto *dialog = qobject_cast<TFormAddProd *>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      dialog->cbYear->setCurrentText(aYear);
      dialog->edProd->SetValInt(aValue);
      (aSave ? dialog->bEnregistrer : dialog->bAnnuler)->click();
    });
    Page().bAddProd->click();
  };

  // Cancelled: nothing written.
  enter(QString::number(year), 40, false);
  EXPECT_EQ(data->cdsProd->RecordCount(), 0);

  // Saving 0 creates the year's row, its total unchanged.
  enter(QStringLiteral("2015"), 0, true);
  ASSERT_EQ(data->cdsProd->RecordCount(), 1);
  EXPECT_EQ(data->cdsProd->FieldByName(QStringLiteral("Source")).AsString(), QStringLiteral("P. 2015"));
  EXPECT_EQ(data->cdsProd->FieldByName(QStringLiteral("Total")).AsInteger(), 0);

  enter(QString::number(year), 500, true);
  int stored = 0;
  ASSERT_TRUE(GetProduction(*data, YearSource(year), month, stored));
  EXPECT_EQ(stored, 500);
  // The comparison is refilled at once.
  EXPECT_TRUE(Frame().YearBox(year)->isChecked());
  EXPECT_EQ(Frame().Series(QStringLiteral("se%1R").arg(year))->Points.at(static_cast<size_t>(month - 1)).Value, 500);
}

TEST_F(ProductionPageTest, ComparisonFollowsTheInstallationAndTheView)
{
  int first = 0;
  int second = 0;
  Populate([&](TdtmData &aData) {
    first = AddInstallation(aData, QStringLiteral("Toit"));
    SetProduction(aData, YearSource(2010), Every(10));
    second = AddInstallation(aData, QStringLiteral("Garage"));
    SetProduction(aData, YearSource(2012), Every(20));
  });
  Store(QStringLiteral("FormMain/LastSite"), first);
  Start();
  // Chosen while the page did not show: the page brings the comparison up to date.
  Installations().Locate(QStringLiteral("ID"), second);
  ShowPage();
  EXPECT_TRUE(Frame().YearBox(2012)->isChecked());
  EXPECT_FALSE(Frame().YearBox(2010)->isChecked());
  EXPECT_EQ(Frame().Puissance(), 3000);

  // Chosen while the page shows.
  Installations().Locate(QStringLiteral("ID"), first);
  EXPECT_TRUE(Frame().YearBox(2010)->isChecked());
  EXPECT_FALSE(Frame().YearBox(2012)->isChecked());
  EXPECT_EQ(Page().gridProd->GridModel().rowCount(), 1);

  // "Mois <--> Année" switches to the running totals and back.
  EXPECT_EQ(Page().cbMoisAnnee->toolTip(), QStringLiteral("Affichage par mois ou cumulé sur l'année"));
  ASSERT_TRUE(Page().cbMoisAnnee->isChecked());
  Page().cbMoisAnnee->click();
  EXPECT_FALSE(Frame().IsBarSeries());
  EXPECT_EQ(Frame().Series(QStringLiteral("se2010R"))->Points.back().Value, 120);
  Page().cbMoisAnnee->click();
  EXPECT_TRUE(Frame().IsBarSeries());
  EXPECT_EQ(Frame().Series(QStringLiteral("se2010R"))->Points.back().Value, 10);
}

TEST_F(ProductionPageTest, GridLayoutIsKeptWithTheSettings)
{
  Populate([](TdtmData &aData) { AddInstallation(aData, QStringLiteral("Toit")); });
  Start();
  TDBGrid &grid = *Page().gridProd;
  grid.setColumnHidden(5, true);
  grid.horizontalHeader()->moveSection(1, 13);
  grid.horizontalHeader()->resizeSection(0, 120);
  window->close();
  program.reset();
  Start();
  TDBGrid &again = *Page().gridProd;
  EXPECT_TRUE(again.isColumnHidden(5));
  EXPECT_EQ(again.horizontalHeader()->visualIndex(1), 13);
  EXPECT_EQ(again.columnWidth(0), 120);
}

TEST_F(ProductionPageTest, ComparisonFollowsAnInstallationWithoutPositionOrPower)
{
  int located = 0;
  int unlocated = 0;
  Populate([&](TdtmData &aData) {
    located = AddInstallation(aData, QStringLiteral("Toit"));
    SetProduction(aData, YearSource(2012), Every(20));
    // Neither a latitude nor a power.
    unlocated = AddRow(*aData.cdsData, {{DataField::kSite, QStringLiteral("Sans position")}});
    SetProduction(aData, YearSource(2010), Every(10));
  });
  Store(QStringLiteral("FormMain/LastSite"), located);
  Start();
  ShowPage();
  QCheckBox &normalised = *Frame().OptionBox(TOptionCheckBox::ocbNorm);
  normalised.click();
  ASSERT_TRUE(normalised.isChecked());
  EXPECT_EQ(Frame().Series(QStringLiteral("se2012R"))->Points.front().Value, 20 / 3.0);

  Installations().Locate(QStringLiteral("ID"), unlocated);
  EXPECT_TRUE(Frame().YearBox(2010)->isChecked());
  EXPECT_FALSE(Frame().YearBox(2012)->isChecked());
  EXPECT_EQ(Frame().Puissance(), 0);
  EXPECT_FALSE(Frame().OptionBox(TOptionCheckBox::ocbNorm)->isEnabled());
  EXPECT_FALSE(Frame().OptionBox(TOptionCheckBox::ocbNorm)->isChecked());
  ASSERT_FALSE(Frame().Series(QStringLiteral("se2010R"))->Points.empty());
  EXPECT_EQ(Frame().Series(QStringLiteral("se2010R"))->Points.front().Value, 10) << "not divided by another's power";

  Installations().Locate(QStringLiteral("ID"), located);
  EXPECT_EQ(Frame().Puissance(), 3000);
  EXPECT_TRUE(Frame().OptionBox(TOptionCheckBox::ocbNorm)->isEnabled());
}
