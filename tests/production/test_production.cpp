// Production records of the installations: source numbers, writing and reading monthly
// figures, and the PVGIS figures interpolated at a date or summed over a site.

#include "production/dmDataProduction.h"
#include "shell/DataModuleFixture.h"
#include "support/QtPrinters.h"
#include "support/SuspensionDepth.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <numeric>

namespace {

const QString kID = QStringLiteral("ID");

TEST(ProductionSources, YearsAndSourceNumbers)
{
  struct Case {
    int source;
    int year;
    const char *name;
  };
  for (const Case &c : {Case{10, 2007, "P. 2007"}, Case{11, 2007, "P. 2007"}, Case{12, 2008, "P. 2008"},
                        Case{13, 2008, "P. 2008"}, Case{44, 2024, "P. 2024"}}) {
    EXPECT_EQ(IDSourceToYear(c.source), c.year) << c.source;
    EXPECT_EQ(SourceName(c.source), QString::fromUtf8(c.name)) << c.source;
  }
  EXPECT_EQ(YearToIDSource(2007), 10);
  EXPECT_EQ(YearToIDSource(2008), 12);
  EXPECT_EQ(SourceName(0), QStringLiteral("PVGis"));
}

class Production : public ::testing::Test {
protected:
  TTempDatabase db;
  int first = 0, second = 0;

  void SetUp() override
  {
    db.data.Open();
    first = db.AddInstallation({{QStringLiteral("IDSite"), 1}});
    second = db.AddInstallation({{QStringLiteral("IDSite"), 1}});
    ASSERT_TRUE(db.data.cdsData->Locate(kID, first));
  }

  // The rows of the production file as written on disk.
  int RowsInFile()
  {
    TMyClientDataSet file;
    file.SetFileName(db.DataFile(QStringLiteral("Production.cds")));
    file.Open();
    return file.RecordCount();
  }

  TField &Prod(const char *aField) { return db.data.cdsProd->FieldByName(QString::fromUtf8(aField)); }
};

TEST_F(Production, OneMonthCreatesTheRowThenReplacesTheMonthInTheTotal)
{
  SetProduction(db.data, 12, 3, 250);
  EXPECT_EQ(Prod("Source").AsString(), QStringLiteral("P. 2008"));
  EXPECT_EQ(Prod("ID_Producteur").AsInteger(), first);
  EXPECT_EQ(Prod("Mois03").AsInteger(), 250);
  EXPECT_EQ(Prod("Total").AsInteger(), 250);
  SetProduction(db.data, 12, 4, 100);
  SetProduction(db.data, 12, 3, 200);
  EXPECT_EQ(Prod("Total").AsInteger(), 300);
  EXPECT_EQ(db.data.cdsProd->RecordCount(), 1);
  EXPECT_EQ(RowsInFile(), 1);
  EXPECT_FALSE(db.data.cdsProd->DataChanged());
  int month = 0;
  EXPECT_TRUE(GetProduction(db.data, 12, 3, month));
  EXPECT_EQ(month, 200);
}

TEST_F(Production, NewRowsAreNumberedAfterEveryStoredRowWhateverTheInstallationShown)
{
  ASSERT_TRUE(db.data.cdsData->Locate(kID, second));
  SetProduction(db.data, 12, 3, 250);
  SetProduction(db.data, 14, 3, 250);
  const int highest = Prod("ID").AsInteger();
  db.data.Close();
  db.data.Open();
  // The production table opens as the detail of an installation whose rows have the
  // lower numbers, or none at all.
  ASSERT_TRUE(db.data.cdsData->Locate(kID, first));
  SetProduction(db.data, 12, 3, 100);
  EXPECT_EQ(Prod("ID").AsInteger(), highest + 1);
}

TEST_F(Production, TwelveMonthsAreWrittenAndReadBack)
{
  const TMonthData months{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  SetProduction(db.data, YearToIDSource(2010), months);
  EXPECT_EQ(Prod("Total").AsInteger(), 78);
  TMonthData read{};
  EXPECT_TRUE(GetProduction(db.data, YearToIDSource(2010), read));
  EXPECT_EQ(read, months);
  EXPECT_EQ(RowsInFile(), 1);

  // Over a row whose Total disagrees with its months, the Total is the new months' sum,
  // not the old Total corrected month by month.
  db.data.cdsProd->Edit();
  Prod("Total").SetAsInteger(5);
  db.data.cdsProd->Post();
  const TMonthData estimate{250, 350, 550, 650, 750, 800, 850, 780, 620, 450, 300, 228};
  SetProduction(db.data, YearToIDSource(2010), estimate);
  EXPECT_EQ(Prod("Total").AsInteger(), std::accumulate(estimate.begin(), estimate.end(), 0));
  EXPECT_EQ(RowsInFile(), 1);
}

TEST_F(Production, AYearWithoutDataLeavesNoRow)
{
  SetProduction(db.data, YearToIDSource(2010), TMonthData{});
  EXPECT_EQ(db.data.cdsProd->RecordCount(), 0);
  EXPECT_EQ(RowsInFile(), 0);
}

TEST_F(Production, ASourceNumberTheTableRefusesLeavesNoHalfWrittenRowBehind)
{
  // Years before 2002 give negative source numbers, which the source field cannot hold.
  EXPECT_THROW(SetProduction(db.data, YearToIDSource(2001), 3, 250), EDatabaseError);
  EXPECT_EQ(db.data.cdsProd->State(), TDataSetState::dsBrowse);
  EXPECT_EQ(db.data.cdsProd->RecordCount(), 0);
  SetProduction(db.data, 12, 3, 250);
  EXPECT_EQ(db.data.cdsProd->RecordCount(), 1);
  EXPECT_EQ(RowsInFile(), 1);
}

TEST_F(Production, AnEnergyOutsideTheMonthsRangeIsRefusedAndTheTotalNeverOverflows)
{
  for (const int refused : {-1, kMaxMonthProduction + 1, std::numeric_limits<int>::max()}) {
    SCOPED_TRACE(refused);
    EXPECT_THROW(SetProduction(db.data, 12, 3, refused), EDatabaseError);
    TMonthData months{};
    months[5] = refused;
    EXPECT_THROW(SetProduction(db.data, YearToIDSource(2010), months), EDatabaseError);
    EXPECT_EQ(db.data.cdsProd->State(), TDataSetState::dsBrowse);
    EXPECT_EQ(db.data.cdsProd->RecordCount(), 0);
  }
  // An older file may hold any month: the total is summed wide and kept within an integer.
  SetProduction(db.data, 12, 1, kMaxMonthProduction);
  db.data.cdsProd->Edit();
  Prod("Mois01").SetAsInteger(std::numeric_limits<int>::max());
  db.data.cdsProd->Post();
  SetProduction(db.data, 12, 2, 10);
  EXPECT_EQ(Prod("Total").AsInteger(), std::numeric_limits<int>::max());
  SetProduction(db.data, 12, 1, 420);
  EXPECT_EQ(Prod("Total").AsInteger(), 430);
}

TEST_F(Production, AMissingRowReadsAsNoDataAndLeavesTheOutputAlone)
{
  SetProduction(db.data, 12, 1, 10);
  TMonthData untouched;
  untouched.fill(-1);
  EXPECT_FALSE(GetProduction(db.data, 14, untouched));
  EXPECT_EQ(untouched[0], -1);
  int month = -1;
  EXPECT_FALSE(GetProduction(db.data, 14, 1, month));
  EXPECT_EQ(month, -1);
  // Rows belong to their installation.
  ASSERT_TRUE(db.data.cdsData->Locate(kID, second));
  EXPECT_FALSE(GetProduction(db.data, 12, 1, month));
  ASSERT_TRUE(db.data.cdsData->Locate(kID, first));
  EXPECT_TRUE(GetProduction(db.data, 12, 1, month));
  EXPECT_EQ(month, 10);
}

TEST_F(Production, ReadsFollowTheInstallationEvenWithNotificationsSuspended)
{
  SetProduction(db.data, 12, 1, 10);
  db.data.cdsData->DisableControls();
  db.data.cdsData->DisableControls();
  ASSERT_TRUE(db.data.cdsData->Locate(kID, second));
  int month = -1;
  EXPECT_FALSE(GetProduction(db.data, 12, 1, month));
  ASSERT_TRUE(db.data.cdsData->Locate(kID, first));
  EXPECT_TRUE(GetProduction(db.data, 12, 1, month));
  db.data.cdsData->EnableControls();
  EXPECT_TRUE(db.data.cdsData->ControlsDisabled());
  db.data.cdsData->EnableControls();
  EXPECT_FALSE(db.data.cdsData->ControlsDisabled());
}

// The PVGIS figures and the after-scroll handler, called inside a window's own
// suspension of the installation grid, leave that suspension as they found it.
TEST_F(Production, PVGisFiguresAndScrollingLeaveTheSuspensionDepthAsFound)
{
  for (const int id : {first, second}) {
    ASSERT_TRUE(db.data.cdsData->Locate(kID, id));
    TMonthData prod;
    prod.fill(100);
    SetProduction(db.data, 0, prod);
  }
  const struct {
    const char *name;
    std::function<void()> call;
  } operations[] = {
      {"GetProdDayPVGis", [this] { GetProdDayPVGis(db.data, EncodeDate(2015, 6, 15)); }},
      {"GetProdMonthPVGis", [this] { GetProdMonthPVGis(db.data, 3); }},
      {"AfterScroll", [this] { db.data.cdsData->Locate(kID, second); }},
  };
  for (const bool singleSite : {false, true})
    for (const auto &operation : operations)
      for (const int depth : {0, 1, 2}) {
        SCOPED_TRACE(testing::Message() << operation.name << ", single-site view " << singleSite
                                        << ", depth " << depth);
        ASSERT_TRUE(db.data.cdsData->Locate(kID, first));
        db.data.SetFilter(singleSite);
        for (int i = 0; i < depth; ++i)
          db.data.cdsData->DisableControls();
        operation.call();
        EXPECT_EQ(TakeSuspensionDepth(*db.data.cdsData), depth);
      }
}

TEST_F(Production, TheRowsShownAreTheCurrentInstallationsOrderedBySource)
{
  for (const int source : {14, 0, 12})
    SetProduction(db.data, source, 1, 10);
  ASSERT_TRUE(db.data.cdsData->Locate(kID, second));
  SetProduction(db.data, 16, 1, 10);
  ASSERT_TRUE(db.data.cdsData->Locate(kID, first));
  std::vector<int> sources;
  for (db.data.cdsProd->First(); !db.data.cdsProd->Eof(); db.data.cdsProd->Next())
    sources.push_back(Prod("ID_Source").AsInteger());
  EXPECT_EQ(sources, std::vector<int>({0, 12, 14}));
  EXPECT_EQ(RowsInFile(), 4);
}

TEST_F(Production, TotalRevenueIsTheRoundedEstimateTimesThePrice)
{
  db.data.cdsData->Edit();
  db.data.cdsData->FieldByName(QStringLiteral("Production")).SetAsFloat(1234.4);
  db.data.cdsData->FieldByName(QStringLiteral("Prix_kWh")).SetAsFloat(0.144);
  db.data.cdsData->Post();
  EXPECT_NEAR(GetProductionTotal(db.data), 177.696, 1e-9);
}

// Monthly values on a straight line of the day of the year, v = 0.1·x + 5: the
// quadratic through three of them is that line, so a wrong abscissa shows at once.
double OnLine(double aDayOfYear) { return 0.1 * aDayOfYear + 5.0; }

struct DateCase {
  const char *name;
  int year, month, day;
  int previousX, currentX, nextX;  // abscissas of the 15th of the three months
};

class PVGisAtADate : public Production, public ::testing::WithParamInterface<DateCase> {
protected:
  void SetMonths(const DateCase &aC)
  {
    const int previous = aC.month == 1 ? 12 : aC.month - 1;
    const int next = aC.month == 12 ? 1 : aC.month + 1;
    db.data.cdsData->Edit();
    TMonthData prod{};
    for (const auto &[month, x] : {std::pair{previous, aC.previousX}, {aC.month, aC.currentX}, {next, aC.nextX}}) {
      db.data.cdsData->FieldByName(QStringLiteral("Temp%1").arg(month, 2, 10, QLatin1Char('0'))).SetAsFloat(OnLine(x));
      prod[month - 1] = static_cast<int>(OnLine(x) * 10);
    }
    db.data.cdsData->Post();
    SetProduction(db.data, 0, prod);
  }
};

TEST_P(PVGisAtADate, InterpolatesThroughTheNeighbouringMonths)
{
  const DateCase &c = GetParam();
  EXPECT_DOUBLE_EQ(GetPVGisData(db.data, EncodeDate(c.year, c.month, c.day), TPVGisData::pvgisProd), 0.0);
  SetMonths(c);
  const TDateTime date = EncodeDate(c.year, c.month, c.day);
  const double x = DayOfTheYear(date);
  EXPECT_NEAR(GetPVGisData(db.data, date, TPVGisData::pvgisTemp), OnLine(x), 1e-9);
  EXPECT_NEAR(GetPVGisData(db.data, date, TPVGisData::pvgisProd), 10 * OnLine(x), 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Cases, PVGisAtADate,
                         ::testing::Values(DateCase{"JanuaryAfterACommonYear", 2015, 1, 10, -16, 15, 46},
                                           DateCase{"JanuaryAfterALeapYear", 2017, 1, 10, -16, 15, 46},
                                           DateCase{"JuneOfALeapYear", 2016, 6, 1, 136, 167, 197},
                                           DateCase{"December", 2015, 12, 31, 319, 349, 380}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(Production, MonthlyPVGisFigureComesOnlyFromThePVGisRow)
{
  SetProduction(db.data, YearToIDSource(2010), 6, 400);
  EXPECT_DOUBLE_EQ(GetProdMonthPVGis(db.data, 6), 0.0);
  SetProduction(db.data, 0, 6, 350);
  EXPECT_DOUBLE_EQ(GetProdMonthPVGis(db.data, 6), 350.0);
}

TEST_F(Production, TheSingleSiteViewSumsItsInstallationsAndKeepsTheCurrentOne)
{
  const int other = db.AddInstallation({{QStringLiteral("IDSite"), 2}});
  for (const auto &[id, june] : {std::pair{first, 300}, {second, 200}, {other, 1000}}) {
    ASSERT_TRUE(db.data.cdsData->Locate(kID, id));
    TMonthData prod;
    prod.fill(june);
    SetProduction(db.data, 0, prod);
  }
  ASSERT_TRUE(db.data.cdsData->Locate(kID, second));
  const TDateTime date = EncodeDate(2015, 6, 15);
  EXPECT_DOUBLE_EQ(GetProdMonthPVGis(db.data, 6), 200.0);
  EXPECT_NEAR(GetProdDayPVGis(db.data, date), 200.0, 1e-9);

  db.data.SetFilter(true);
  const std::size_t updates = db.updates.size();
  EXPECT_DOUBLE_EQ(GetProdMonthPVGis(db.data, 6), 500.0);
  EXPECT_NEAR(GetProdDayPVGis(db.data, date), 500.0, 1e-9);
  EXPECT_EQ(db.data.cdsData->FieldByName(kID).AsInteger(), second);
  EXPECT_EQ(db.updates.size(), updates);  // the walk does not disturb the window
  EXPECT_FALSE(db.data.cdsData->ControlsDisabled());
  EXPECT_EQ(db.data.cdsProd->FieldByName(QStringLiteral("ID_Producteur")).AsInteger(), second);
}

}  // namespace
