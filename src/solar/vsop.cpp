#include "solar/vsop.h"

#include "solar/vsopEarthTable.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double kDegToRad = kDegreesToRadians;
constexpr double kRadToDeg = kRadiansToDegrees;

// Frame-tie constants of the FK5 conversion, 0.09033″ and 0.03916″.
const double kFK5LongitudeShift = 0.09033 / 3600.0 * kDegToRad;
const double kFK5Tilt = 0.03916 / 3600.0 * kDegToRad;
// Constant of annual aberration, arcseconds at 1 AU.
constexpr double kAberration = 20.4898;

double EvaluateCoordinate(TVSOPCoordinate aCoordinate, double aTau)
{
  double sums[6];
  for (int power = 0; power < 6; ++power) {
    const TVSOPSeriesRange range = VSOPEarthSeries(aCoordinate, power);
    sums[power] = EvaluateVSOPSeries(range.First, range.Count, aTau);
  }
  return CombineVSOPSeries(sums, aTau);
}

}  // namespace

double DateTimeToJulian(TDateTime aT) { return aT + kJulianDayOffset; }

double VSOPTau(TDateTime aT) { return (aT - kJ2000Base - 0.5) / kDaysPerJulianMillennium; }

double EvaluateVSOPSeries(int aFirst, int aCount, double aTau)
{
  // Placeholder terms (A = 0) contribute exactly nothing, so every term is summed.
  const TVSOPTerm *terms = VSOPEarthTerms() + aFirst;
  double sum = 0;
  for (int i = 0; i < aCount; ++i)
    sum += terms[i].A * std::cos(terms[i].B + terms[i].C * aTau);
  return sum;
}

double CombineVSOPSeries(const double (&aS)[6], double aTau)
{
  return (((((aS[5] * aTau + aS[4]) * aTau + aS[3]) * aTau + aS[2]) * aTau + aS[1]) * aTau + aS[0]) * 1e-8;
}

TVSOPCoordinates EvaluateVSOPEarth(double aTau)
{
  TVSOPCoordinates c;
  c.R = EvaluateCoordinate(TVSOPCoordinate::Radius, aTau);
  c.L = EvaluateCoordinate(TVSOPCoordinate::Longitude, aTau);
  c.B = EvaluateCoordinate(TVSOPCoordinate::Latitude, aTau);
  return c;
}

void DynamicToFK5(double aTau, double &aLongitude, double &aLatitude)
{
  const double T = 10.0 * aTau;
  const double lPrime = aLongitude + T * (-1.397 - 0.00031 * T) * kDegToRad;
  double sinL = 0, cosL = 0;
  ::sincos(lPrime, &sinL, &cosL);
  aLongitude = aLongitude - kFK5LongitudeShift + kFK5Tilt * (cosL + sinL) * std::tan(aLatitude);
  aLatitude = aLatitude + kFK5Tilt * (cosL - sinL);
}

void GetHeliocentricPosition(TDateTime aT, double &aL, double &aB, double &aR)
{
  const double tau = VSOPTau(aT);
  TVSOPCoordinates c = EvaluateVSOPEarth(tau);
  DynamicToFK5(tau, c.L, c.B);
  aL = Normalize360(c.L * kRadToDeg);
  aB = c.B * kRadToDeg;
  aR = c.R;
}

double NutationCenturies(TDateTime aT) { return (DateTimeToJulian(aT) - kJulianDayJ2000) / kDaysPerJulianCentury; }

TNutationArguments GetNutationArguments(double aCenturies)
{
  const double T = aCenturies;
  const double sunMeanLongitude = 280.4665 + 36000.7698 * T;
  const double moonMeanLongitude = 218.3165 + 481267.8813 * T;
  TNutationArguments a;
  SinCosD(2 * sunMeanLongitude, a.SinTwoSun, a.CosTwoSun);
  SinCosD(2 * moonMeanLongitude, a.SinTwoMoon, a.CosTwoMoon);
  const double omega = Normalize360(125.04452 + kOmegaRate * T + 0.0020708 * T * T + T * T * T / 450000.0);
  SinCosD(omega, a.SinOmega, a.CosOmega);
  return a;
}

TNutation GetNutationAngles(TDateTime aT, const TNutationArguments &aArguments)
{
  const double T = NutationCenturies(aT);
  const double sinOmega = aArguments.SinOmega;
  const double cosOmega = aArguments.CosOmega;
  // The terms in 2Ω by the double-angle formulas.
  const double sinTwoOmega = 2 * sinOmega * cosOmega;
  const double cosTwoOmega = 1 - 2 * sinOmega * sinOmega;
  TNutation n;
  n.DeltaPsi = (-17.20 * sinOmega - 1.32 * aArguments.SinTwoSun - 0.23 * aArguments.SinTwoMoon +
                0.21 * sinTwoOmega) /
               3600.0;
  n.Epsilon = (84381.448 - 46.8150 * T - 0.00059 * T * T + 0.001813 * T * T * T +
               9.20 * cosOmega + 0.57 * aArguments.CosTwoSun + 0.10 * aArguments.CosTwoMoon -
               0.09 * cosTwoOmega) /
              3600.0;
  return n;
}

TNutation GetNutation(TDateTime aT, const TNutationArguments &aArguments)
{
  TNutation n = GetNutationAngles(aT, aArguments);
  SinCosD(n.Epsilon, n.SinEpsilon, n.CosEpsilon);
  return n;
}

TNutation GetNutation(TDateTime aT) { return GetNutation(aT, GetNutationArguments(NutationCenturies(aT))); }

void GetNutation(TDateTime aT, double &aDeltaPsi, double &aEpsilon)
{
  const TNutation n = GetNutation(aT);
  aDeltaPsi = n.DeltaPsi;
  aEpsilon = n.Epsilon;
}

void EclipticToEquatorial(TBodyPosition &aP, const TNutation &aNutation)
{
  aP.EclipticLongitude = Normalize360(aP.EclipticLongitude + aNutation.DeltaPsi);
  const double lambda = aP.EclipticLongitude;
  const double beta = aP.EclipticLatitude;
  const double sinEpsilon = aNutation.SinEpsilon;
  const double cosEpsilon = aNutation.CosEpsilon;
  double sinBeta = 0, cosBeta = 0, sinLambda = 0, cosLambda = 0;
  SinCosD(beta, sinBeta, cosBeta);
  SinCosD(lambda, sinLambda, cosLambda);
  aP.RightAscension = ArcTan2D(sinLambda * cosEpsilon - sinBeta / cosBeta * sinEpsilon, cosLambda);
  aP.Declination = ArcSinD(sinBeta * cosEpsilon + cosBeta * sinEpsilon * sinLambda);
}

void EclipticToEquatorial(TBodyPosition &aP, TDateTime aT)
{
  EclipticToEquatorial(aP, GetNutation(aT));
}

void SunPositionFromSeries(TBodyPosition &aP, TVSOPCoordinates aSeries, double aTau,
                           const TNutation &aNutation)
{
  DynamicToFK5(aTau, aSeries.L, aSeries.B);
  const double L = Normalize360(aSeries.L * kRadToDeg);
  const double B = aSeries.B * kRadToDeg;
  const double R = aSeries.R;
  // Geocentric longitude of the Sun, less the annual aberration.
  const double theta = L + 180.0 - kAberration / 3600.0 / R;
  aP.EclipticLongitude = Normalize360(theta);
  aP.EclipticLatitude = -B;
  aP.Distance = R * kKilometresPerAU;
  EclipticToEquatorial(aP, aNutation);
}

void GetSunPosition(TBodyPosition &aP, TDateTime aT)
{
  const double tau = VSOPTau(aT);
  SunPositionFromSeries(aP, EvaluateVSOPEarth(tau), tau, GetNutation(aT));
}
