#pragma once
// Where the Sun is: the Earth's heliocentric coordinates from the VSOP87D series, then
// the Sun's apparent geocentric ecliptic and equatorial coordinates (nutation and
// aberration included). Instants are date-times in universal time, used unchanged as
// dynamical time. Angles are degrees unless a name says radians.

#include "platform/DateUtils.h"

#include <cmath>
#include <numbers>

// Date-time of 1 January 2000 00:00, base of the VSOP87 time argument.
inline constexpr double kJ2000Base = 36526.0;
// Julian day = date-time + JulianDayOffset.
inline constexpr double kJulianDayOffset = 2415018.5;
// Julian day of J2000.0 (1 January 2000 12:00).
inline constexpr double kJulianDayJ2000 = 2451545.0;
// Days in a Julian century and millennium, the units of the series' time arguments.
inline constexpr double kDaysPerJulianCentury = 36525.0;
inline constexpr double kDaysPerJulianMillennium = 365250.0;
// Kilometres in one astronomical unit, as the distances are reported.
inline constexpr double kKilometresPerAU = 149597869.0;

// Apparent position of a body; every angle in degrees.
struct TBodyPosition {
  double EclipticLongitude = 0;  // λ, [0, 360)
  double EclipticLatitude = 0;   // β
  double Distance = 0;           // kilometres
  double RightAscension = 0;     // α, (−180, 180], not normalised
  double Declination = 0;        // δ
  double Altitude = 0;           // h above the horizon
  double Azimuth = 0;            // from the South, positive towards the West
};

// x reduced to [0, 360): x − round(x/360)·360 (to nearest, halves to even), then 360
// added while negative.
inline double Normalize360(double aX)
{
  const double turns = aX / 360.0;
  // Adding and removing 1.5·2⁵² rounds to the nearest integer, halves to even, without
  // a library call; beyond 2⁵¹ turns every double is already an integer.
  constexpr double kRounder = 6755399441055744.0;
  const double rounded = std::abs(turns) < 2251799813685248.0 ? (turns + kRounder) - kRounder : turns;
  double result = aX - rounded * 360.0;
  while (result < 0)
    result += 360.0;
  return result;
}

inline constexpr double kDegreesToRadians = std::numbers::pi / 180.0;
inline constexpr double kRadiansToDegrees = 180.0 / std::numbers::pi;

// Trigonometry in degrees; the argument is normalised first.
inline double SinD(double aX) { return std::sin(Normalize360(aX) * kDegreesToRadians); }
inline double CosD(double aX) { return std::cos(Normalize360(aX) * kDegreesToRadians); }
// Both at the cost of one: glibc's sincos gives exactly the values of sin and cos.
inline void SinCosD(double aX, double &aSin, double &aCos)
{
  ::sincos(Normalize360(aX) * kDegreesToRadians, &aSin, &aCos);
}
inline double TanD(double aX) { return std::tan(Normalize360(aX) * kDegreesToRadians); }
inline double ArcTan2D(double aY, double aX) { return std::atan2(aY, aX) * kRadiansToDegrees; }  // (−180, 180]
inline double ArcSinD(double aX) { return std::asin(aX) * kRadiansToDegrees; }
inline double ArcCosD(double aX) { return std::acos(aX) * kRadiansToDegrees; }
double DateTimeToJulian(TDateTime aT);

// Julian millennia from J2000.0 (1 January 2000 12:00).
double VSOPTau(TDateTime aT);

// The Earth's heliocentric longitude L and latitude B (radians, L not reduced to one
// turn) and radius vector R (AU) in the VSOP87 dynamical frame.
struct TVSOPCoordinates {
  double L = 0;
  double B = 0;
  double R = 0;
};
TVSOPCoordinates EvaluateVSOPEarth(double aTau);
// One series: Σ A·cos(B + C·τ) over the terms of a coordinate and a power of τ.
double EvaluateVSOPSeries(int aFirst, int aCount, double aTau);
// A coordinate from its six series S₀..S₅: (S₀ + S₁τ + … + S₅τ⁵)·1e-8.
double CombineVSOPSeries(const double (&aSums)[6], double aTau);

// Converts VSOP87 dynamical-frame longitude and latitude (radians) to the FK5 frame.
void DynamicToFK5(double aTau, double &aLongitude, double &aLatitude);

// The Earth's heliocentric FK5 position: L in [0, 360) and B in degrees, R in AU.
void GetHeliocentricPosition(TDateTime aT, double &aL, double &aB, double &aR);

// Nutation in longitude Δψ and true obliquity ε of the ecliptic, degrees.
struct TNutation {
  double DeltaPsi = 0;
  double Epsilon = 0;
  double SinEpsilon = 0;  // of Epsilon, for the coordinate changes
  double CosEpsilon = 1;
};
TNutation GetNutation(TDateTime aT);
// Julian centuries from J2000.0, the nutation's time argument.
double NutationCenturies(TDateTime aT);
// Sine and cosine of the nutation's arguments: twice the mean longitudes of the Sun
// (2L☉) and of the Moon (2L☾), which grow linearly with time at kTwoSunRate and
// kTwoMoonRate degrees per Julian century, and the longitude of the Moon's ascending
// node Ω, which moves at kOmegaRate plus terms in T² and T³ (a few 1e-8° over a day).
struct TNutationArguments {
  double SinTwoSun = 0;
  double CosTwoSun = 1;
  double SinTwoMoon = 0;
  double CosTwoMoon = 1;
  double SinOmega = 0;
  double CosOmega = 1;
};
inline constexpr double kTwoSunRate = 2 * 36000.7698;
inline constexpr double kTwoMoonRate = 2 * 481267.8813;
inline constexpr double kOmegaRate = -1934.136261;
TNutationArguments GetNutationArguments(double aCenturies);
// The nutation at t with those arguments of t already computed.
TNutation GetNutation(TDateTime aT, const TNutationArguments &aArguments);
// The same without SinEpsilon and CosEpsilon, for a caller that has them otherwise.
TNutation GetNutationAngles(TDateTime aT, const TNutationArguments &aArguments);
void GetNutation(TDateTime aT, double &aDeltaPsi, double &aEpsilon);

// Adds the nutation in longitude to p.EclipticLongitude and fills RightAscension and
// Declination. The second form takes the nutation of t already computed.
void EclipticToEquatorial(TBodyPosition &aP, TDateTime aT);
void EclipticToEquatorial(TBodyPosition &aP, const TNutation &aNutation);

// The Sun's apparent ecliptic and equatorial coordinates and distance at t.
void GetSunPosition(TBodyPosition &aP, TDateTime aT);
// The same from the series already evaluated at τ of t, with the nutation of t.
void SunPositionFromSeries(TBodyPosition &aP, TVSOPCoordinates aSeries, double aTau,
                           const TNutation &aNutation);
