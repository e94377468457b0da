#include "solar/SimulationRun.h"

#include "shell/unRoutine.h"
#include "solar/unPVSite.h"
#include "solar/unSunPath.h"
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

// The distinct places (latitude, longitude) of a group's installations, and the place
// of each installation: the Sun is followed once per place.
struct TPlaces {
  std::vector<TGPSPosition> Places;  // only Latitude and Longitude count
  std::vector<std::size_t> PlaceOfSite;
};

TPlaces GroupByPlace(const std::vector<TPVSite *> &aGroup)
{
  TPlaces places;
  for (const TPVSite *site : aGroup) {
    const TGPSPosition &position = site->Position();
    std::size_t place = 0;
    while (place < places.Places.size() && (places.Places[place].Latitude != position.Latitude ||
                                             places.Places[place].Longitude != position.Longitude))
      ++place;
    if (place == places.Places.size())
      places.Places.push_back(position);
    places.PlaceOfSite.push_back(place);
  }
  return places;
}

void RunDay(const std::vector<TPVSite *> &aGroup, const TSimulationPeriod &aPeriod, TSimulationResult &aResult)
{
  const int offset = GetTimeZoneOffset(aPeriod.Date);
  ShadeDay(aGroup, aPeriod, aPeriod.Date);
  // The Sun is followed along the day's samples once per place.
  const TPlaces places = GroupByPlace(aGroup);
  // The rotation of the series over one step, the same for every day run.
  static const TSeriesStep kStep(kDayStepMinutes / kMinutesPerDay);
  std::vector<TSunTrack> tracks;
  tracks.reserve(places.Places.size());
  for (const TGPSPosition &place : places.Places)
    tracks.emplace_back(place.Latitude, place.Longitude, kStep);
  std::vector<TSunLight> lights(places.Places.size());
  // Each installation's climate is that of the UT day of the sample.
  std::vector<TPVSite::TDayClimate> climates(aGroup.size());

  const TDateTime day = DateOf(aPeriod.Date);
  double energy = 0, surplus = 0;
  bool producing = false, ended = false;
  TDateTime first = 0, last = 0;
  TDateTime sunDate = -1;  // the UT date of the samples, and its day of the year
  int dayOfYear = 0;
  for (int sample = 0; sample < kDaySamples; ++sample) {
    const TDateTime t = IncMinute(day, kDayFirstMinute + sample * kDayStepMinutes);
    const TDateTime sunTime = IncMinute(t, -offset);
    if (DateOf(sunTime) != sunDate) {
      sunDate = DateOf(sunTime);
      dayOfYear = DayOfTheYear(sunTime);
    }
    for (std::size_t p = 0; p < tracks.size(); ++p) {
      if (sample == 0)
        tracks[p].Start(sunTime);
      else
        tracks[p].Next(sunTime);
      lights[p] = GetSunLight(tracks[p].Altitude(), tracks[p].Azimuth(), dayOfYear);
    }
    TSimulationRow row;
    row.Date = t;
    for (std::size_t i = 0; i < aGroup.size(); ++i) {
      TPVSite &site = *aGroup[i];
      if (climates[i].Day != DateOf(sunTime))
        climates[i] = site.ClimateAt(sunTime);
      double irradiance = 0, puissance = 0, tempCoeff = 0;
      site.GetDataForATime(lights[places.PlaceOfSite[i]], sunTime, climates[i], irradiance, puissance,
                           tempCoeff);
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
  // The Sun's path of each day is followed once per place.
  const TPlaces places = GroupByPlace(aGroup);
  std::vector<TSunPath> paths(places.Places.size());
  for (TDateTime day = firstDay; day <= lastDay; day += 1) {
    ShadeDay(aGroup, aPeriod, day);
    for (std::size_t p = 0; p < paths.size(); ++p)
      paths[p].Follow(day, places.Places[p].Latitude, places.Places[p].Longitude);
    TSimulationRow row;
    row.Date = day;
    int samples = 0;
    double hours = 0;
    for (std::size_t i = 0; i < aGroup.size(); ++i) {
      TPVSite *site = aGroup[i];
      double irradiance = 0, puissance = 0, tempCoeff = 0, energy = 0, surplus = 0;
      samples = site->GetDataForADay(paths[places.PlaceOfSite[i]], fond, irradiance, puissance, tempCoeff,
                                     energy, surplus, hours);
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
