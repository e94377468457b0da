#include "solar/SimulationRun.h"

#include "shell/unRoutine.h"
#include "solar/unPVSite.h"
#include "solar/unSunTrack.h"

#include <cmath>

namespace {

constexpr int kDaySamples = (kDayLastMinute - kDayFirstMinute) / kDayStepMinutes + 1;
// kWh per W held for one sample of a day run, and for one sample of a site model's day.
constexpr double kEnergyPerDaySample = kDayStepMinutes / kMinutesPerDay * kHoursPerDay / 1000.0;
constexpr double kEnergyPerSiteSample = TPVSite::kSampleMinutes / kMinutesPerDay * kHoursPerDay / 1000.0;

// Shade times are local clock times; the sites take them in UT, moved with the offset of
// the day they shade, so a change of summer time keeps them at the same clock time.
void ShadeDay(const std::vector<TPVSite *> &aGroup, const TSimulationPeriod &aPeriod, TDateTime aDay)
{
  const int offset = GetTimeZoneOffset(aDay);
  for (TPVSite *site : aGroup) {
    site->SetMaskMatin(aPeriod.MaskMatin != 0 ? IncMinute(aPeriod.MaskMatin, -offset) : 0);
    site->SetMaskSoir(aPeriod.MaskSoir != 0 ? IncMinute(aPeriod.MaskSoir, -offset) : 0);
  }
}

void RunDay(const std::vector<TPVSite *> &aGroup, const TSimulationPeriod &aPeriod, TSimulationResult &aResult)
{
  const int offset = GetTimeZoneOffset(aPeriod.Date);
  ShadeDay(aGroup, aPeriod, aPeriod.Date);
  // Each site follows its Sun along the day's samples.
  const TSeriesStep step(kDayStepMinutes / kMinutesPerDay);
  std::vector<TSunTrack> tracks;
  tracks.reserve(aGroup.size());
  for (const TPVSite *site : aGroup)
    tracks.emplace_back(site->Position().Latitude, site->Position().Longitude, step);

  const TDateTime day = DateOf(aPeriod.Date);
  double energy = 0, surplus = 0;
  bool producing = false, ended = false;
  TDateTime first = 0, last = 0;
  for (int sample = 0; sample < kDaySamples; ++sample) {
    const TDateTime t = IncMinute(day, kDayFirstMinute + sample * kDayStepMinutes);
    const TDateTime sunTime = IncMinute(t, -offset);
    TSimulationRow row;
    row.Date = t;
    for (std::size_t i = 0; i < aGroup.size(); ++i) {
      TPVSite &site = *aGroup[i];
      if (sample == 0)
        tracks[i].Start(sunTime);
      else
        tracks[i].Next(sunTime);
      double irradiance = 0, puissance = 0, tempCoeff = 0;
      site.GetDataForATime(tracks[i], sunTime, irradiance, puissance, tempCoeff);
      row.Irradiance += irradiance * site.RatioPuissance();
      row.PuissanceAC += puissance;
      row.TempCoeff += tempCoeff * site.RatioPuissance();
    }
    energy += row.PuissanceAC * kEnergyPerDaySample;
    if (row.PuissanceAC > aPeriod.PuissanceFond)
      surplus += (row.PuissanceAC - aPeriod.PuissanceFond) * kEnergyPerDaySample;
    row.Energie = energy;
    row.Surplus = surplus;
    aResult.Rows.push_back(row);

    // Production runs from the first sample with power to the next one without; a power
    // that never falls back ends the production at the last sample.
    if (!producing && !ended && row.PuissanceAC != 0) {
      producing = true;
      first = t;
    } else if (producing && row.PuissanceAC == 0) {
      producing = false;
      ended = true;
      last = t;
    }
    if (producing)
      last = t;
  }
  aResult.Surplus = surplus;
  aResult.TimeProd = std::abs(last - first) * kHoursPerDay;
}

void RunDays(const std::vector<TPVSite *> &aGroup, const TSimulationPeriod &aPeriod, TSimulationResult &aResult)
{
  const TDateParts date = DecodeDate(aPeriod.Date);
  const bool month = aPeriod.Interval == TTimeInterval::tiMonth;
  const TDateTime firstDay = month ? EncodeDate(date.Year, date.Month, 1) : EncodeDate(date.Year, 1, 1);
  const TDateTime lastDay =
      month ? EncodeDate(date.Year, date.Month, DaysInAMonth(date.Year, date.Month)) : EncodeDate(date.Year, 12, 31);
  const double fond = aPeriod.PuissanceFond;
  for (TDateTime day = firstDay; day <= lastDay; day += 1) {
    ShadeDay(aGroup, aPeriod, day);
    TSimulationRow row;
    row.Date = day;
    int samples = 0;
    double hours = 0;
    for (TPVSite *site : aGroup) {
      double irradiance = 0, puissance = 0, tempCoeff = 0, energy = 0, surplus = 0;
      samples = site->GetDataForADay(day, fond, irradiance, puissance, tempCoeff, energy, surplus, hours);
      row.Irradiance += irradiance * site->RatioPuissance();
      row.PuissanceAC += puissance;
      row.TempCoeff += tempCoeff * site->RatioPuissance();
      row.Energie += energy;
      row.Surplus += surplus;
    }
    if (aGroup.size() > 1) {
      // Installations share one background consumption: the surplus is that of their
      // summed curve.
      row.Surplus = 0;
      for (int i = 0; i < samples; ++i) {
        double puissance = 0;
        for (const TPVSite *site : aGroup)
          puissance += site->DataPowerOfTheDay[static_cast<std::size_t>(i)];
        if (puissance > fond)
          row.Surplus += (puissance - fond) * kEnergyPerSiteSample;
      }
    }
    aResult.Rows.push_back(row);
    aResult.Surplus += row.Surplus;
    aResult.TimeProd += hours;
  }
}

}  // namespace

void RunSimulation(const std::vector<TPVSite *> &aGroup, const TSimulationPeriod &aPeriod,
                   TSimulationResult &aResult)
{
  if (aPeriod.Interval == TTimeInterval::tiDay)
    RunDay(aGroup, aPeriod, aResult);
  else
    RunDays(aGroup, aPeriod, aResult);
}
