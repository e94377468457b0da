#pragma once
// The Sun's altitude and azimuth at evenly spaced instants of one site, as a day
// simulation asks for them. Each VSOP87 term A·cos(B + C·τ), like the nutation's
// arguments 2L☉ and 2L☾, is advanced from one instant to the next by the exact rotation
//   cos(φ + CΔτ) = cos φ·cos CΔτ − sin φ·sin CΔτ,  sin(φ + CΔτ) = sin φ·cos CΔτ + cos φ·sin CΔτ
// instead of a fresh cosine, and so are the nutation's arguments; the obliquity's sine and
// cosine are carried from the start by the addition formulas. The rest is evaluated
// afresh at every instant.
// Values equal the direct evaluation to rounding (about 1e-14 relative per hundred steps).

#include "platform/DateUtils.h"
#include "solar/unMoon.h"
#include "solar/vsop.h"
#include "solar/vsopEarthTable.h"

#include <array>
#include <limits>

using TTermValues = std::array<double, kVSOPEarthTermTotal>;

// The rotation of every series term over one step of time.
class TSeriesStep {
public:
  explicit TSeriesStep(TDateTime aStep);

private:
  friend class TSunTrack;
  TTermValues FCos;
  TTermValues FSin;
  TTermValues FAmplitude;  // the terms' A, side by side for the sums
  TVSOPSeriesRange FRanges[3][6];
  TNutationArguments FNutation;  // rotation of the nutation's linear arguments
};

class TSunTrack {
public:
  // Latitude and west-positive longitude of the site, degrees.
  TSunTrack(double aLatitude, double aLongitude, const TSeriesStep &aStep);

  // Evaluates the series afresh at t.
  void Start(TDateTime aT);
  // Moves one step on; t is the instant one step after the previous one.
  void Next(TDateTime aT);

  const TBodyPosition &Position() const { return FPosition; }
  double Altitude() const { return FPosition.Altitude; }
  double Azimuth() const { return FPosition.Azimuth; }

private:
  using TSums = double[3][6];
  void Locate(TDateTime aT, const TSums &aSums);

  TLatitudeTerms FLatitude;
  double FLongitude;
  const TSeriesStep &FStep;
  TTermValues FCos;  // cos(B + C·τ) of each term at the current instant
  TTermValues FSin;
  TNutationArguments FNutation;  // at the current instant
  TNutation FStartNutation;      // at the last Start
  TBodyPosition FPosition;
};

// GetSunRiseSet with the three daily Sun positions taken one day apart on the series'
// recurrences; for the daylight of simulated days.
TRiseSet TrackedRiseSet(TDateTime aT, double aLatitude, double aLongitude);

// The same for the days of a run at one place: the Sun's positions at 0 h UT are kept
// for the last few days and the track moves on by one day for the next, so consecutive
// days cost one step each instead of a fresh evaluation of the series.
class TDailySunPositions {
public:
  TDailySunPositions(double aLatitude, double aLongitude);

  double Latitude() const { return FLatitude; }
  double Longitude() const { return FLongitude; }
  // The rise and set of the day of aT, as TrackedRiseSet gives them.
  TRiseSet RiseSet(TDateTime aT);

private:
  struct TDayPosition {
    TDateTime Day = std::numeric_limits<double>::quiet_NaN();  // none yet
    TBodyPosition Position;
  };
  TBodyPosition At(TDateTime aDay);

  double FLatitude;
  double FLongitude;
  TSunTrack FTrack;
  bool FStarted = false;
  TDateTime FTrackDay = 0;       // where the track stands once started
  std::array<TDayPosition, 4> FKept;  // the last days reached, the oldest replaced first
  std::size_t FNext = 0;
};
