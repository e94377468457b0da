#include "solar/unSunTrack.h"

#include <cmath>

namespace {

// (sin, cos) of an angle turned on by an angle of the given (sin, cos).
void Rotate(double &aSin, double &aCos, double aStepSin, double aStepCos)
{
  const double nextCos = aCos * aStepCos - aSin * aStepSin;
  aSin = aSin * aStepCos + aCos * aStepSin;
  aCos = nextCos;
}

}  // namespace

TSeriesStep::TSeriesStep(TDateTime aStep)
{
  const TVSOPTerm *terms = VSOPEarthTerms();
  const double deltaTau = aStep / kDaysPerJulianMillennium;
  for (int i = 0; i < kVSOPEarthTermTotal; ++i) {
    ::sincos(terms[i].C * deltaTau, &FSin[i], &FCos[i]);
    FAmplitude[i] = terms[i].A;
  }
  for (int coordinate = 0; coordinate < 3; ++coordinate)
    for (int power = 0; power < 6; ++power)
      FRanges[coordinate][power] = VSOPEarthSeries(static_cast<TVSOPCoordinate>(coordinate), power);
  const double deltaT = aStep / kDaysPerJulianCentury;
  SinCosD(kTwoSunRate * deltaT, FNutation.SinTwoSun, FNutation.CosTwoSun);
  SinCosD(kTwoMoonRate * deltaT, FNutation.SinTwoMoon, FNutation.CosTwoMoon);
  SinCosD(kOmegaRate * deltaT, FNutation.SinOmega, FNutation.CosOmega);
}

TSunTrack::TSunTrack(double aLatitude, double aLongitude, const TSeriesStep &aStep)
    : FLatitude(aLatitude), FLongitude(aLongitude), FStep(aStep)
{
}

void TSunTrack::Start(TDateTime aT)
{
  const double tau = VSOPTau(aT);
  const TVSOPTerm *terms = VSOPEarthTerms();
  TSums sums;
  for (int coordinate = 0; coordinate < 3; ++coordinate)
    for (int power = 0; power < 6; ++power) {
      const TVSOPSeriesRange range = VSOPEarthSeries(static_cast<TVSOPCoordinate>(coordinate), power);
      double sum = 0;
      for (int i = range.First; i < range.First + range.Count; ++i) {
        const double phase = terms[i].B + terms[i].C * tau;
        ::sincos(phase, &FSin[i], &FCos[i]);
        sum += terms[i].A * FCos[i];
      }
      sums[coordinate][power] = sum;
    }
  FNutation = GetNutationArguments(NutationCenturies(aT));
  FStartNutation = GetNutation(aT, FNutation);
  Locate(aT, sums);
}

void TSunTrack::Next(TDateTime aT)
{
  // Rotate every term (independent, so the compiler may process them in pairs), then
  // sum each series with four partial sums, so that the additions need not wait on one
  // another.
  const double *__restrict stepCos = FStep.FCos.data();
  const double *__restrict stepSin = FStep.FSin.data();
  double *__restrict c = FCos.data();
  double *__restrict s = FSin.data();
  for (int i = 0; i < kVSOPEarthTermTotal; ++i) {
    const double nextCos = c[i] * stepCos[i] - s[i] * stepSin[i];
    s[i] = s[i] * stepCos[i] + c[i] * stepSin[i];
    c[i] = nextCos;
  }
  const double *amplitude = FStep.FAmplitude.data();
  TSums sums;
  for (int coordinate = 0; coordinate < 3; ++coordinate)
    for (int power = 0; power < 6; ++power) {
      const TVSOPSeriesRange range = FStep.FRanges[coordinate][power];
      const int end = range.First + range.Count;
      double s0 = 0, s1 = 0, s2 = 0, s3 = 0;
      int i = range.First;
      for (; i + 3 < end; i += 4) {
        s0 += amplitude[i] * c[i];
        s1 += amplitude[i + 1] * c[i + 1];
        s2 += amplitude[i + 2] * c[i + 2];
        s3 += amplitude[i + 3] * c[i + 3];
      }
      for (; i < end; ++i)
        s0 += amplitude[i] * c[i];
      sums[coordinate][power] = (s0 + s1) + (s2 + s3);
    }
  const TNutationArguments &step = FStep.FNutation;
  Rotate(FNutation.SinTwoSun, FNutation.CosTwoSun, step.SinTwoSun, step.CosTwoSun);
  Rotate(FNutation.SinTwoMoon, FNutation.CosTwoMoon, step.SinTwoMoon, step.CosTwoMoon);
  Rotate(FNutation.SinOmega, FNutation.CosOmega, step.SinOmega, step.CosOmega);
  Locate(aT, sums);
}

void TSunTrack::Locate(TDateTime aT, const TSums &aSums)
{
  const double tau = VSOPTau(aT);
  TVSOPCoordinates series;
  series.L = CombineVSOPSeries(aSums[static_cast<int>(TVSOPCoordinate::Longitude)], tau);
  series.B = CombineVSOPSeries(aSums[static_cast<int>(TVSOPCoordinate::Latitude)], tau);
  series.R = CombineVSOPSeries(aSums[static_cast<int>(TVSOPCoordinate::Radius)], tau);

  TNutation nutation = GetNutationAngles(aT, FNutation);
  // The obliquity moves by a few arcseconds over a year: its sine and cosine follow from
  // those at the start by the addition formulas, the sine and cosine of the small change
  // d from their series up to d⁴ (exact to rounding while |d| < 1e-3 rad).
  const double d = (nutation.Epsilon - FStartNutation.Epsilon) * kDegreesToRadians;
  const double d2 = d * d;
  const double sinD = d * (1 - d2 / 6);
  const double cosD = 1 - d2 / 2 * (1 - d2 / 12);
  nutation.SinEpsilon = FStartNutation.SinEpsilon * cosD + FStartNutation.CosEpsilon * sinD;
  nutation.CosEpsilon = FStartNutation.CosEpsilon * cosD - FStartNutation.SinEpsilon * sinD;
  SunPositionFromSeries(FPosition, series, tau, nutation);
  EquatorialToHorizontalAt(FPosition, FLatitude, FLongitude, GetSiderealTime(aT, nutation));
}

namespace {

const TSeriesStep &OneDayStep()
{
  static const TSeriesStep kOneDay(1.0);
  return kOneDay;
}

}  // namespace

TRiseSet TrackedRiseSet(TDateTime aT, double aLatitude, double aLongitude)
{
  const TDateTime day = std::trunc(aT);
  TSunTrack track(aLatitude, aLongitude, OneDayStep());
  track.Start(day - 1);
  const TBodyPosition before = track.Position();
  track.Next(day);
  const TBodyPosition today = track.Position();
  track.Next(day + 1);
  return RiseSetFromPositions(day, before, today, track.Position(), GetSiderealTime(day),
                              aLatitude, aLongitude);
}

TDailySunPositions::TDailySunPositions(double aLatitude, double aLongitude)
    : FLatitude(aLatitude), FLongitude(aLongitude), FTrack(aLatitude, aLongitude, OneDayStep())
{
}

TBodyPosition TDailySunPositions::At(TDateTime aDay)
{
  for (const TDayPosition &kept : FKept)
    if (kept.Day == aDay)
      return kept.Position;
  if (FStarted && aDay == FTrackDay + 1)
    FTrack.Next(aDay);
  else
    FTrack.Start(aDay);
  FStarted = true;
  FTrackDay = aDay;
  FKept[FNext] = {aDay, FTrack.Position()};
  FNext = (FNext + 1) % FKept.size();
  return FTrack.Position();
}

TRiseSet TDailySunPositions::RiseSet(TDateTime aT)
{
  const TDateTime day = std::trunc(aT);
  const TBodyPosition before = At(day - 1);
  const TBodyPosition today = At(day);
  const TBodyPosition after = At(day + 1);
  return RiseSetFromPositions(day, before, today, after, GetSiderealTime(day), FLatitude, FLongitude);
}
