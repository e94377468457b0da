// A year run follows the Sun once per place and day and carries the rise and set from
// one day to the next; every day of it must still equal the plain evaluation of each
// sample of each installation (Sun position, sky position and irradiance afresh) to
// within 1e-9 relative, at places north and south of the equator and far from Greenwich.

#include "PlainInstallation.h"
#include "solar/SimulationRun.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

void ExpectRelativelyEqual(double aFast, double aPlain, const char *aWhat)
{
  EXPECT_LE(std::abs(aFast - aPlain), 1e-9 * std::abs(aPlain)) << aWhat;
}

TEST(SharedSunPath, YearRunEqualsThePlainEvaluationOfEveryDay)
{
  // Three planes share the place of the worked site, one is alone in the southern
  // hemisphere and one far west of Greenwich, where the day's set falls on the next UT day.
  std::vector<std::unique_ptr<TPVSite>> sites;
  sites.push_back(Installation(1, 43.6, -6.394167, 0, 20, 3000));
  sites.push_back(Installation(2, 43.6, -6.394167, -60, 35, 1500));
  sites.push_back(Installation(3, 43.6, -6.394167, 90, 90, 800));
  sites.push_back(Installation(4, -33.9, -18.4, 180, 25, 2000));
  sites.push_back(Installation(5, 34.0, 118.2, 10, 30, 2500));
  std::vector<TPVSite *> group;
  double totalPuissance = 0;
  for (const auto &site : sites) {
    group.push_back(site.get());
    totalPuissance += site->Puissance();
  }
  for (TPVSite *site : group)
    site->SetRatioPuissance(totalPuissance);

  TSimulationPeriod period;
  period.Interval = TTimeInterval::tiYear;
  period.Date = EncodeDate(2012, 5, 1);
  TSimulationResult run;
  RunSimulation(group, period, run);
  ASSERT_EQ(run.Rows.size(), 366u);

  for (const TSimulationRow &row : run.Rows) {
    SCOPED_TRACE(testing::Message() << "day " << DayOfTheYear(row.Date));
    TSimulationRow plain;
    for (const auto &site : sites) {
      const TPlainDay day = PlainDay(*site, row.Date);
      plain.Irradiance += day.Irradiance * site->RatioPuissance();
      plain.PuissanceAC += day.Puissance;
      plain.TempCoeff += day.TempCoeff * site->RatioPuissance();
      plain.Energie += day.Energie;
    }
    ExpectRelativelyEqual(row.Irradiance, plain.Irradiance, "irradiance");
    ExpectRelativelyEqual(row.PuissanceAC, plain.PuissanceAC, "power");
    ExpectRelativelyEqual(row.TempCoeff, plain.TempCoeff, "temperature factor");
    ExpectRelativelyEqual(row.Energie, plain.Energie, "energy");
    if (HasFailure())
      return;
  }
}

TEST(SharedSunPath, CarriedRiseAndSetEqualThePlainOnesOverAYear)
{
  const struct {
    double Latitude, Longitude;
  } places[] = {{43.6, -6.394167}, {-33.9, -18.4}, {64.0, 20.0}, {21.3, 157.8}, {-36.8, -174.8}};
  for (const auto &place : places) {
    SCOPED_TRACE(testing::Message() << place.Latitude << " " << place.Longitude);
    TDailySunPositions daily(place.Latitude, place.Longitude);
    for (TDateTime day = EncodeDate(2023, 1, 1); day <= EncodeDate(2023, 12, 31); day += 1) {
      const TRiseSet plain = GetDaylight(day, place.Latitude, place.Longitude);
      const TRiseSet carried = GetDaylight(day, place.Latitude, place.Longitude,
                                           [&](TDateTime aT, double, double) { return daily.RiseSet(aT); });
      // 1e-9 of a day is 86 µs; the two differ by rounding only.
      ASSERT_NEAR(carried.Rise, plain.Rise, 1e-9) << day;
      ASSERT_NEAR(carried.Set, plain.Set, 1e-9) << day;
    }
  }
}

}  // namespace
