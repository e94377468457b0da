#pragma once
// What an observer sees of the Sun: altitude and azimuth at an instant, sunrise and
// sunset of a day (Meeus's interpolation between three days with one correction pass, the
// event sought by halving where that pass fails near the midnight sun or the polar night).
// Longitudes are positive WEST of Greenwich; instants are universal time.

#include "platform/DateUtils.h"
#include "platform/QueltaError.h"
#include "solar/GPSPosition.h"
#include "solar/vsop.h"

#include <QString>

#include <functional>

// The Sun neither rises nor sets that day (midnight sun or polar night).
class E_NoRiseSet : public EQueltaError {
public:
  E_NoRiseSet();
};

// Apparent sidereal time at Greenwich, degrees in [0, 360). The second form takes the
// nutation of t already computed.
double GetSiderealTime(TDateTime aT);
double GetSiderealTime(TDateTime aT, const TNutation &aNutation);

// Fills p.Azimuth and p.Altitude from p.RightAscension and p.Declination. The second
// form takes the sidereal time of the instant already computed.
void EquatorialToHorizontal(TBodyPosition &aP, double aLatitude, double aLongitude, TDateTime aT);
void EquatorialToHorizontalAt(TBodyPosition &aP, double aLatitude, double aLongitude,
                              double aSiderealTime);
// The site's latitude terms, computed once for a site.
struct TLatitudeTerms {
  explicit TLatitudeTerms(double aLatitude) : Sin(SinD(aLatitude)), Cos(CosD(aLatitude)) {}
  double Sin;
  double Cos;
};
void EquatorialToHorizontalAt(TBodyPosition &aP, const TLatitudeTerms &aLatitude, double aLongitude,
                              double aSiderealTime);

// The Sun's altitude and azimuth (from the South, positive West) at t, degrees.
void GetSunHorizontal(const TGPSPosition &aPosition, TDateTime aT, double &aAltitude,
                      double &aAzimuth);

// Interpolation of three values at days −1, 0, +1 (right ascensions may wrap at ±180).
double Interpolate3(double aN, double aY1, double aY2, double aY3);

// Sunrise and sunset of the day of t (only its integer part counts), universal time.
struct TRiseSet {
  TDateTime Rise = 0;
  TDateTime Set = 0;
};
// Both instants from one evaluation of the day's Sun positions; raises E_NoRiseSet.
TRiseSet GetSunRiseSet(TDateTime aT, double aLatitude, double aLongitude);
// The same from the Sun's apparent positions at 0 h UT of the day before, the day and
// the day after, and the sidereal time at 0 h of the day.
TRiseSet RiseSetFromPositions(TDateTime aDay, const TBodyPosition &aBefore,
                              const TBodyPosition &aToday, const TBodyPosition &aAfter,
                              double aSiderealTime, double aLatitude, double aLongitude);
using TRiseSetFunction = std::function<TRiseSet(TDateTime aT, double aLatitude, double aLongitude)>;

// The sunrise of the day of t and the sunset that ends that daylight. Far from
// Greenwich the rise and set of one UT day belong to two different local days (the
// set comes first); the evening is then taken from the next UT day for a site west of
// Greenwich and the morning from the previous UT day for a site east of it (midway
// between the two days' events when that one has drifted across 0 h UT).
TRiseSet GetDaylight(TDateTime aT, double aLatitude, double aLongitude,
                     const TRiseSetFunction &aRiseSet = GetSunRiseSet);

TDateTime SunriseTime(TDateTime aT, double aLatitude, double aLongitude);
TDateTime SunsetTime(TDateTime aT, double aLatitude, double aLongitude);
TDateTime SunriseTime(const TGPSPosition &aPosition, TDateTime aT);
TDateTime SunsetTime(const TGPSPosition &aPosition, TDateTime aT);
