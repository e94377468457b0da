// The simulation across places and clocks: a site's installations at different places
// share one background consumption on one time grid, shade is decided on the local
// clock even where the daylight runs past 0 h UT, the last days before the midnight sun
// keep their energy, and the self-consumption rate stays within 100 %.

#include "PlainInstallation.h"
#include "shell/unRoutine.h"
#include "solar/SimulationRun.h"
#include "solar/unSunPath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

namespace {

struct TPlace {
  double Latitude, Longitude;  // west-positive longitude
};

constexpr TPlace kWorkedSite{43.6, -6.394167};

// The group's sites, each sharing the group's peak power.
std::vector<TPVSite *> Group(const std::vector<std::unique_ptr<TPVSite>> &aSites)
{
  std::vector<TPVSite *> group;
  double total = 0;
  for (const auto &site : aSites) {
    group.push_back(site.get());
    total += site->Puissance();
  }
  for (TPVSite *site : group)
    site->SetRatioPuissance(total);
  return group;
}

TSimulationResult RunGroup(const std::vector<TPVSite *> &aGroup, TTimeInterval aInterval, TDateTime aDate,
                      double aFond, TDateTime aMaskMatin = 0)
{
  TSimulationPeriod period;
  period.Interval = aInterval;
  period.Date = aDate;
  period.MaskMatin = aMaskMatin;
  period.PuissanceFond = aFond;
  TSimulationResult result;
  RunSimulation(aGroup, period, result);
  return result;
}

bool RelativelyNear(double aValue, double aReference) { return std::abs(aValue - aReference) <= 1e-9 * std::abs(aReference); }

TEST(SiteAcrossPlaces, SurplusOfTheSummedCurveWhateverTheOrder)
{
  // June 2012, two 3 kWp installations. Each day's surplus lies between the sum of the
  // installations' own surpluses (each against the whole background) and the energy,
  // so it equals the energy without background consumption; the order of the
  // installations changes nothing.
  const struct {
    const char *Name;
    TPlace First, Last;
    double Fond;
  } cases[] = {
      {"same place", kWorkedSite, kWorkedSite, 0},
      {"60° N first, 43.6° N last", {60.0, -6.394167}, kWorkedSite, 0},
      {"Paris first, Marseille last", {48.8566, -2.3522}, {43.2965, -5.3698}, 0},
      {"Nouméa first, Nice last", {-22.2758, -166.458}, {43.7031, -7.2661}, 0},
      {"60° N first, 43.6° N last, 1 kW background", {60.0, -6.394167}, kWorkedSite, 1000},
      {"Paris first, Marseille last, 2.5 kW background", {48.8566, -2.3522}, {43.2965, -5.3698}, 2500},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.Name);
    std::vector<std::unique_ptr<TPVSite>> sites;
    sites.push_back(Installation(1, c.First.Latitude, c.First.Longitude, 0, 30, 3000));
    sites.push_back(Installation(2, c.Last.Latitude, c.Last.Longitude, c.Last.Latitude < 0 ? 180 : 20, 15, 3000));
    const std::vector<TPVSite *> group = Group(sites);
    const TSimulationResult run = RunGroup(group, TTimeInterval::tiMonth, EncodeDate(2012, 6, 1), c.Fond);
    const TSimulationResult reversed =
        RunGroup({group.rbegin(), group.rend()}, TTimeInterval::tiMonth, EncodeDate(2012, 6, 1), c.Fond);
    ASSERT_EQ(run.Rows.size(), 30u);
    ASSERT_EQ(reversed.Rows.size(), 30u);
    double energy = 0;
    for (std::size_t day = 0; day < run.Rows.size(); ++day) {
      const TSimulationRow &row = run.Rows[day];
      double own = 0;
      for (TPVSite *site : group) {
        double g = 0, p = 0, k = 0, e = 0, s = 0, h = 0;
        site->GetDataForADay(row.Date, c.Fond, g, p, k, e, s, h);
        own += s;
      }
      EXPECT_GE(row.Surplus, own * (1 - 1e-9)) << day;
      EXPECT_LE(row.Surplus, row.Energie * (1 + 1e-9)) << day;
      EXPECT_TRUE(RelativelyNear(reversed.Rows[day].Surplus, row.Surplus)) << day;
      EXPECT_TRUE(RelativelyNear(reversed.Rows[day].Energie, row.Energie)) << day;
      energy += row.Energie;
    }
    if (c.Fond == 0) {
      EXPECT_TRUE(RelativelyNear(run.Surplus, energy)) << run.Surplus << " " << energy;
    }
    EXPECT_TRUE(RelativelyNear(reversed.Surplus, run.Surplus)) << reversed.Surplus << " " << run.Surplus;
  }
}

TEST(SiteAcrossPlaces, InstallationsAtOnePlaceAddTheirSamplesOneByOne)
{
  std::vector<std::unique_ptr<TPVSite>> sites;
  sites.push_back(Installation(1, kWorkedSite.Latitude, kWorkedSite.Longitude, 0, 30, 3000));
  sites.push_back(Installation(2, kWorkedSite.Latitude, kWorkedSite.Longitude, 60, 15, 2000));
  const std::vector<TPVSite *> group = Group(sites);
  const TSimulationResult run = RunGroup(group, TTimeInterval::tiMonth, EncodeDate(2012, 6, 1), 1500);
  for (const TSimulationRow &row : run.Rows) {
    double g = 0, p = 0, k = 0, e = 0, s = 0, h = 0;
    const int samples = sites[0]->GetDataForADay(row.Date, 1500, g, p, k, e, s, h);
    ASSERT_EQ(sites[1]->GetDataForADay(row.Date, 1500, g, p, k, e, s, h), samples);
    double surplus = 0;
    for (std::size_t i = 0; i < static_cast<std::size_t>(samples); ++i) {
      double power = 0;
      for (const auto &site : sites)
        power += site->DataPowerOfTheDay[i];
      if (power > 1500)
        surplus += (power - 1500) * (10 / 1440.0 * 24 / 1000);
    }
    EXPECT_EQ(row.Surplus, surplus) << row.Date;
  }
}

// Sets the program's clock to a time zone for the life of the object.
class TClock {
public:
  explicit TClock(int aStandardBias) { SetStandardBiasSource([aStandardBias] { return aStandardBias; }); }
  ~TClock() { SetStandardBiasSource({}); }
  TClock(const TClock &) = delete;
  TClock &operator=(const TClock &) = delete;
};

TEST(ShadeOnTheLocalClock, MorningShadeTakesTheMorningOnly)
{
  // January 2012, the program's clock on each place's time zone, a morning shade until
  // 09:00 local time. Every day equals the plain evaluation of its samples with the beam
  // taken away from those before 09:00 on that clock. Nouméa's and Papeete's daylight
  // runs past 0 h UT.
  const struct {
    const char *Name;
    TPlace Place;
    int StandardBias;  // minutes, UT − local
  } cases[] = {
      {"Nouméa", {-22.2758, -166.458}, -660},
      {"Papeete", {-17.5350, 149.5696}, 600},
      {"La Réunion", {-20.8821, -55.4481}, -240},
      {"Nice", {43.7031, -7.2661}, -60},
  };
  const TDateTime nine = EncodeTime(9, 0, 0);
  for (const auto &c : cases) {
    SCOPED_TRACE(c.Name);
    const TClock clock(c.StandardBias);
    std::vector<std::unique_ptr<TPVSite>> sites;
    sites.push_back(Installation(1, c.Place.Latitude, c.Place.Longitude, c.Place.Latitude < 0 ? 180 : 0, 20, 3000));
    const std::vector<TPVSite *> group = Group(sites);
    const TSimulationResult open = RunGroup(group, TTimeInterval::tiMonth, EncodeDate(2012, 1, 1), 0);
    const TSimulationResult run = RunGroup(group, TTimeInterval::tiMonth, EncodeDate(2012, 1, 1), 0, nine);
    ASSERT_EQ(run.Rows.size(), 31u);
    const double offset = -c.StandardBias / 1440.0;
    const auto beforeNine = [offset, nine](TDateTime aT) {
      const TDateTime local = aT + offset;
      return local - std::floor(local) < nine;
    };
    double energy = 0, openEnergy = 0;
    for (std::size_t day = 0; day < run.Rows.size(); ++day) {
      const TSimulationRow &row = run.Rows[day];
      const TPlainDay plain = PlainDay(*sites[0], row.Date, beforeNine);
      EXPECT_TRUE(RelativelyNear(row.Energie, plain.Energie)) << day << ": " << row.Energie << " " << plain.Energie;
      energy += row.Energie;
      openEnergy += open.Rows[day].Energie;
    }
    // A morning shade: some of the energy, never most of it.
    EXPECT_LT(energy, openEnergy);
    EXPECT_GT(energy, 0.75 * openEnergy);
  }
}

TEST(PolarEdge, TheLastDaysBeforeTheMidnightSunKeepTheirEnergy)
{
  // 66.0° and 66.3°, north in June and south in December, every 15° of longitude: the
  // two days before the first day without sunrise or sunset must hold at least 90 % of
  // the energy of the whole solar day, integrated in 10-minute steps.
  int checked = 0;
  for (const double latitude : {66.0, 66.3, -66.0, -66.3}) {
    const TDateTime from = latitude > 0 ? EncodeDate(2012, 6, 1) : EncodeDate(2012, 12, 1);
    for (int l = 0; l < 24; ++l) {
      const double longitude = -172.5 + 15 * l;
      SCOPED_TRACE(testing::Message() << latitude << " " << longitude);
      const auto site = Installation(1, latitude, longitude, latitude > 0 ? 0 : 180, 30, 3000);
      TSunPath path;
      TDateTime polar = 0;  // the first day without sunrise or sunset
      for (TDateTime day = from; day < from + 21 && polar == 0; day += 1) {
        try {
          path.Follow(day, latitude, longitude);
        } catch (const E_NoRiseSet &) {
          polar = day;
        }
      }
      ASSERT_NE(polar, 0.0);
      for (const TDateTime day : {polar - 2, polar - 1}) {
        double g = 0, p = 0, k = 0, energy = 0, surplus = 0, hours = 0;
        site->GetDataForADay(day, 0, g, p, k, energy, surplus, hours);
        // The solar day around the mean solar noon, the climate held as the day holds it.
        TPVSite plain = *site;
        plain.GetDataForATime(day, g, p, k);
        plain.SetMeanTemp(plain.MeanTemp());
        plain.SetHR(plain.HR());
        const TDateTime midnight = day + longitude / 360.0;
        double integrated = 0;
        for (int minute = 5; minute < 1440; minute += 10) {
          plain.GetDataForATime(midnight + minute / 1440.0, g, p, k);
          integrated += p / 6000;
        }
        EXPECT_GE(energy, 0.9 * integrated) << day << ": " << energy << " of " << integrated;
        ++checked;
      }
    }
  }
  EXPECT_EQ(checked, 4 * 24 * 2);
}

TEST(SelfConsumption, RateNeverAboveOneHundredPercent)
{
  // The rate is the energy used on the spot, E − S, over the background consumption held
  // for the production time: 100 (E − S) / (Fond / 1000 × hours).
  const struct {
    const char *Name;
    std::vector<TPlace> Places;
    TTimeInterval Interval;
    TDateTime Date;
    double Fond;
  } cases[] = {
      {"Nice, one installation, December", {{43.7031, -7.2661}}, TTimeInterval::tiMonth, EncodeDate(2026, 12, 1), 150},
      {"Nice, two installations, December", {{43.7031, -7.2661}, {43.7031, -7.2661}}, TTimeInterval::tiMonth,
       EncodeDate(2026, 12, 1), 150},
      {"Nice, two installations, June", {{43.7031, -7.2661}, {43.7031, -7.2661}}, TTimeInterval::tiMonth,
       EncodeDate(2026, 6, 1), 150},
      {"Nice, one installation, a year", {{43.7031, -7.2661}}, TTimeInterval::tiYear, EncodeDate(2026, 1, 1), 100},
      {"Paris and Marseille, March", {{48.8566, -2.3522}, {43.2965, -5.3698}}, TTimeInterval::tiMonth,
       EncodeDate(2026, 3, 1), 150},
      {"Nice, a winter day", {{43.7031, -7.2661}}, TTimeInterval::tiDay, EncodeDate(2026, 12, 13), 150},
      {"67° N, midsummer day", {{67.0, -26.0}}, TTimeInterval::tiDay, EncodeDate(2015, 6, 21), 50},
  };
  const TClock clock(-60);
  for (const auto &c : cases) {
    SCOPED_TRACE(c.Name);
    std::vector<std::unique_ptr<TPVSite>> sites;
    for (const TPlace &place : c.Places)
      sites.push_back(Installation(static_cast<int>(sites.size()) + 1, place.Latitude, place.Longitude,
                                   0, 30, 3000));
    const TSimulationResult run = RunGroup(Group(sites), c.Interval, c.Date, c.Fond);
    ASSERT_FALSE(run.Rows.empty());
    const double energy = c.Interval == TTimeInterval::tiDay
                              ? run.Rows.back().Energie
                              : std::accumulate(run.Rows.begin(), run.Rows.end(), 0.0,
                                                [](double aSum, const TSimulationRow &aRow) { return aSum + aRow.Energie; });
    const double consumption = c.Fond / 1000 * run.TimeProd;
    ASSERT_GT(consumption, 0);
    const double rate = 100 * (energy - run.Surplus) / consumption;
    EXPECT_LE(rate, 100 + 1e-9);
    EXPECT_GT(rate, 90);
  }
}

}  // namespace
