// The judgement of a fitted model by what it gives back at standard test conditions.

#include "equipment/ModuleFitCheck.h"
#include "equipment/unModule.h"
#include "platform/DelphiFormat.h"

#include <algorithm>
#include <cmath>

namespace {

// Largest relative difference between a value the model gives back and its datasheet.
constexpr double kDatasheetTolerance = 0.01;
// A parameter this close (relatively) to an end of its search interval sits on it.
constexpr double kOnBound = 1e-6;
constexpr int kNewtonSteps = 100;
constexpr double kNewtonTolerance = 1e-12;  // relative change that ends the steps
constexpr double kLargestStep = 5;          // in units of the thermal voltage 1 / θ
// The design cell temperatures of the string sizing, where the model must still compute.
constexpr double kDesignTemperatures[] = {-10, 70};

// The circuit at standard test conditions, as a function of the diode voltage Vd: every
// point of the curve is explicit in Vd (I = IL − I0 (exp(θ Vd) − 1) − Vd Gsh and
// U = Vd − I Rs), so the three points are found by a few Newton steps each, where the
// evaluations of the model search the terminal voltage by bisection. With Rs ≥ 0 the
// curve has one short circuit, one open circuit and one MPP, and both find the same.
struct TDiode {
  double IL, I0, Rs, Theta, CondShunt;

  double Current(double aVd) const
  {
    return FloatCheck::Finite(IL - I0 * (FloatCheck::Exp(Theta * aVd) - 1) - aVd * CondShunt);
  }
  double DiodeTerm(double aVd) const { return FloatCheck::Finite(I0 * Theta * FloatCheck::Exp(Theta * aVd)); }
  // −dI/dVd.
  double Conductance(double aVd) const { return DiodeTerm(aVd) + CondShunt; }
};

// Newton steps on aStep (the step from one Vd to the next) until Vd settles.
template <typename Step>
double NewtonRoot(double aStart, double aTheta, Step aStep)
{
  const double largest = kLargestStep / aTheta;
  double vd = aStart;
  for (int n = 0; n < kNewtonSteps; ++n) {
    const double next = vd - std::clamp(aStep(vd), -largest, largest);
    if (std::fabs(next - vd) <= kNewtonTolerance * std::max(1.0, std::fabs(vd)))
      return next;
    vd = FloatCheck::Finite(next);
  }
  throw EMathError(FloatCheck::kNoConvergenceMessage);
}

double ShortCircuitCurrent(const TDiode &aD)
{
  // Vd − Rs I(Vd) = 0, an increasing function of Vd.
  const double vd = NewtonRoot(aD.IL * aD.Rs, aD.Theta, [&aD](double v) {
    return FloatCheck::Divide(v - aD.Rs * aD.Current(v), 1 + aD.Rs * aD.Conductance(v));
  });
  return aD.Current(vd);
}

double OpenCircuitVoltage(const TDiode &aD, double aStart)
{
  return NewtonRoot(aStart, aD.Theta, [&aD](double v) { return -FloatCheck::Divide(aD.Current(v), aD.Conductance(v)); });
}

void MaximumPowerPoint(const TDiode &aD, double aStart, double &aU, double &aI, double &aP)
{
  // P = U I with U = Vd − Rs I: dP/dVd = (1 + Rs g) I − U g, g = −dI/dVd.
  const double vd = NewtonRoot(aStart, aD.Theta, [&aD](double v) {
    const double i = aD.Current(v);
    const double u = v - aD.Rs * i;
    const double g = aD.Conductance(v);
    const double gPrime = aD.DiodeTerm(v) * aD.Theta;
    const double slope = (1 + aD.Rs * g) * i - u * g;
    const double curvature = aD.Rs * gPrime * i - 2 * g * (1 + aD.Rs * g) - u * gPrime;
    return FloatCheck::Divide(slope, curvature);
  });
  aI = aD.Current(vd);
  aU = vd - aD.Rs * aI;
  aP = aU * aI;
}

bool OnBound(double aValue, double aBound)
{
  return std::fabs(aValue - aBound) <= kOnBound * std::fabs(aBound);
}

struct TGivenBack {
  const char *what;  // with its article, as it reads in the sentence
  const char *unit;
  double model;
  double datasheet;
};

QString Mismatch(const TGivenBack &aValue)
{
  const double gap = (aValue.model / aValue.datasheet - 1) * 100;
  return FormatArgs(QStringLiteral("%s du modèle vaut %.2f %s au lieu de %.2f %s (écart de %s%.1f %%)"),
                    QString::fromUtf8(aValue.what), aValue.model, QString::fromUtf8(aValue.unit),
                    aValue.datasheet, QString::fromUtf8(aValue.unit),
                    gap > 0 ? QStringLiteral("+") : QString(), gap);
}

}  // namespace

QString TModule::DatasheetMismatch(double aGammaLow, double aGammaHigh, double aRsHigh) const
{
  double isc = 0, uoc = 0, umpp = 0, impp = 0, pmpp = 0;
  if (RSerie_Ref >= 0) {
    const TOperatingState s = StateAt(G_Ref, TC_Ref);
    const TDiode diode{s.IL, s.I0, s.Rs, s.Theta, s.CondShunt};
    isc = ShortCircuitCurrent(diode);
    uoc = OpenCircuitVoltage(diode, Uoc_Ref());
    MaximumPowerPoint(diode, Umpp_Ref() + Impp_Ref() * s.Rs, umpp, impp, pmpp);
  } else {
    // The evaluations bracket the diode voltage for Rs ≥ 0 only: what they give is what
    // the user would see.
    isc = GetIsc(G_Ref, TC_Ref);
    uoc = GetUoc(G_Ref, TC_Ref);
    GetmppPoint(G_Ref, TC_Ref, umpp, impp, pmpp);
  }
  const TGivenBack values[] = {
    {"le courant de court-circuit", "A", isc, Isc_Ref()},
    {"la tension de circuit ouvert", "V", uoc, Uoc_Ref()},
    {"la puissance maximale", "W", pmpp, Umpp_Ref() * Impp_Ref()},
    {"la tension au point de puissance maximale", "V", umpp, Umpp_Ref()},
    {"le courant au point de puissance maximale", "A", impp, Impp_Ref()},
  };
  for (const TGivenBack &value : values)
    if (!(std::fabs(value.model / value.datasheet - 1) <= kDatasheetTolerance))
      return Mismatch(value);
  if (!(RSerie_Ref >= 0))
    return FormatArgs(QStringLiteral("la résistance série du modèle est négative (%.3f Ω)"), RSerie_Ref);
  if (!(Rsh > 0))
    return FormatArgs(QStringLiteral("la résistance shunt du modèle n'est pas positive (%.1f Ω)"), Rsh);
  if (OnBound(GAMMA, aGammaLow) || OnBound(GAMMA, aGammaHigh))
    return FormatArgs(QStringLiteral("le facteur d'idéalité du modèle est en limite de son intervalle (%.2f par cellule)"),
                      GAMMA / NbCell());
  if (OnBound(RSerie_Ref, aRsHigh))
    return FormatArgs(QStringLiteral("la résistance série du modèle est en limite de son intervalle (%.3f Ω)"),
                      RSerie_Ref);
  // A model right at 25 °C can still break down in the cold or the heat (a series
  // resistance exponent far beyond physics), where the sizing search evaluates it.
  for (const double t : kDesignTemperatures) {
    try {
      const TOperatingState s = StateAt(G_Ref, t);
      const TDiode diode{s.IL, s.I0, s.Rs, s.Theta, s.CondShunt};
      // Started where the datasheet's MPP sits relative to its open circuit.
      const double uoc = OpenCircuitVoltage(diode, Uoc_Ref());
      MaximumPowerPoint(diode, uoc * Umpp_Ref() / Uoc_Ref() + Impp_Ref() * s.Rs, umpp, impp, pmpp);
    } catch (const EMathError &) {
      // The quick steps may miss where the evaluations' own searches succeed: they decide.
      try {
        GetmppPoint(G_Ref, t, umpp, impp, pmpp);
      } catch (const EMathError &e) {
        return FormatArgs(QStringLiteral("le modèle ne se calcule pas à %.0f °C (%s)"), t, e.Message());
      }
    }
  }
  return {};
}
