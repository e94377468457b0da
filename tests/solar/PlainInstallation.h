#pragma once
// An installation for runs built from site models alone, and one day of it evaluated
// sample by sample through the plain routines (Sun position, sky position and
// irradiance afresh), as the day simulation samples it.

#include "solar/unPVSite.h"
#include "WorkedPlane.h"

#include <algorithm>
#include <functional>
#include <memory>

inline std::unique_ptr<TPVSite> Installation(int aID, double aLatitude, double aLongitude, int aOrientation,
                                             int aInclinaison, double aPuissance)
{
  auto site = std::make_unique<TPVSite>(aID);
  TGPSPosition position = WorkedPlane();
  position.Latitude = aLatitude;
  position.Longitude = aLongitude;
  position.Orientation = aOrientation;
  position.Inclinaison = aInclinaison;
  site->SetPosition(position);
  site->SetNoct(45);
  site->SetTempCoeffPuissance(-0.45);
  site->SetPuissance(aPuissance);
  site->SetRendementOnduleur(94);
  site->SetPuissanceOnduleurACMax(0.8 * aPuissance);
  site->SetUsePOnduleurACMax(true);
  site->SetArrayTemperature({2, 4, 9, 12, 16, 20, 23, 22, 18, 13, 7, 3});
  site->SetArrayHR({80, 76, 70, 68, 66, 62, 58, 60, 66, 74, 79, 82});
  site->SetUseArrayTemp(true);
  site->SetUseArrayHR(true);
  return site;
}

struct TPlainDay {
  double Irradiance = 0, Puissance = 0, TempCoeff = 1, Energie = 0;
};

// One installation's day, its climate held at the day's start as the day simulation
// holds it. The samples aShaded picks (UT instants) get no beam: they are evaluated on a
// copy shaded to the last millisecond of every UT day.
inline TPlainDay PlainDay(TPVSite aSite, TDateTime aDay, const std::function<bool(TDateTime)> &aShaded = {})
{
  constexpr double kTenMinutes = 10.0 / 1440.0;
  double g = 0, p = 0, k = 0;
  aSite.GetDataForATime(aDay, g, p, k);
  aSite.SetMeanTemp(aSite.MeanTemp());
  aSite.SetHR(aSite.HR());
  aSite.SetMaskMatin(0);
  aSite.SetMaskSoir(0);
  TPVSite shaded = aSite;
  shaded.SetMaskMatin(EncodeTime(23, 59, 59, 999));
  shaded.SetShadeClockOffset(0);
  const TRiseSet daylight = GetDaylight(aDay, aSite.Position().Latitude, aSite.Position().Longitude);
  const TDateTime start = daylight.Rise + kTenMinutes;
  const TDateTime finish = daylight.Set - kTenMinutes;
  TPlainDay day;
  int samples = 0;
  TDateTime t = start;
  do {
    (aShaded && aShaded(t) ? shaded : aSite).GetDataForATime(t, g, p, k);
    day.Irradiance = std::max(day.Irradiance, g);
    day.Puissance = std::max(day.Puissance, p);
    day.TempCoeff = std::min(day.TempCoeff, k);
    day.Energie += p / 6000;
    ++samples;
    t = start + samples * kTenMinutes;
  } while (t <= finish);
  return day;
}
