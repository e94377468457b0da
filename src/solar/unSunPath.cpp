#include "solar/unSunPath.h"

#include "solar/unMoon.h"

#include <cmath>

namespace {

// The rotation of the series over one step, the same for every place and day.
const TSeriesStep &PathStep()
{
  static const TSeriesStep kStep(TSunPath::kStepMinutes / kMinutesPerDay);
  return kStep;
}

}  // namespace

void TSunPath::Follow(TDateTime aDay, double aLatitude, double aLongitude)
{
  FDay = aDay;
  FSamples = 0;
  if (!FDaily || FDaily->Latitude() != aLatitude || FDaily->Longitude() != aLongitude)
    FDaily.emplace(aLatitude, aLongitude);
  const TRiseSet riseSet = GetDaylight(aDay, aLatitude, aLongitude, [this](TDateTime aT, double, double) {
    return FDaily->RiseSet(aT);
  });
  FStart = IncMinute(riseSet.Rise, kStepMinutes);
  FFinish = IncMinute(riseSet.Set, -kStepMinutes);

  TSunTrack track(aLatitude, aLongitude, PathStep());
  TDateTime t = FStart;
  track.Start(t);
  // The day of the year changes only when the samples cross 0 h UT.
  TDateTime date = std::floor(t);
  int dayOfYear = DayOfTheYear(t);
  for (;;) {
    if (std::floor(t) != date) {
      date = std::floor(t);
      dayOfYear = DayOfTheYear(t);
    }
    FInstant[static_cast<std::size_t>(FSamples)] = t;
    FLight[static_cast<std::size_t>(FSamples)] = GetSunLight(track.Altitude(), track.Azimuth(), dayOfYear);
    ++FSamples;
    t = IncMinute(FStart, FSamples * kStepMinutes);
    if (t > FFinish || FSamples == kMaxSamples)
      break;
    track.Next(t);
  }
}
