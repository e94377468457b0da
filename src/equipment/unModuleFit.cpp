// Fit of the single-diode model from the datasheet values.

#include "equipment/FloatChecks.h"
#include "equipment/ModuleFitCheck.h"
#include "equipment/unModule.h"
#include "equipment/unMultiModule.h"

#include <cmath>

namespace {

constexpr int kMaxInnerIterations = 101;
constexpr int kMaxOuterIterations = 1001;
constexpr int kMaxShuntRaisesReference = 50;
constexpr int kMaxShuntRaisesBeta = 10;
constexpr double kShuntRaise = 100;
constexpr double kGammaLowPerCell = 0.1;
constexpr double kGammaHighPerCell = 15;

struct TStopTolerances {
  double Residual;  // of the MPP current, A
  double Slope;     // of dI/dU at the MPP, A/V
};

// The stop tests of the reference fit scale with the MPP, and a diode curve only passes
// through an MPP inside the rectangle of the open-circuit voltage and the short-circuit
// current. Outside it (a missing key reads as 0, a typing error swaps two values) no test
// could ever hold: every fit would run to its iteration limits and "succeed" on a
// meaningless model, so it fails at once instead.
TStopTolerances StopTolerances(double aUmpp, double aImpp, double aUoc, double aIsc)
{
  using namespace FloatCheck;
  if (!(aUmpp > 0 && aUmpp < aUoc) || !(aImpp > 0 && aImpp < aIsc))
    throw EMathError(kNoConvergenceMessage);
  const TStopTolerances tolerances{aImpp * 1e-8, Divide(aImpp * 1e-4, aUmpp)};
  if (!(tolerances.Residual > 0) || !(tolerances.Slope > 0))
    throw EMathError(kNoConvergenceMessage);
  return tolerances;
}

}  // namespace

using FloatCheck::Divide;

bool TModule::Initialize(const TModuleData &aData)
{
  SetData(aData);
  return Initialize();
}

bool TModule::Initialize()
{
  FMultiModule.reset();
  if (BETA < 10) {
    FIncShunt = false;
    FIncShuntCompteur = 0;
  }
  FFitState = TFitState::Failed;
  FFitMessage.clear();
  FDatasheetFitMiss.clear();
  QString reason;
  try {
    DatasheetFit();
    const double ns = NbCell();
    reason = DatasheetMismatch(kGammaLowPerCell * ns, kGammaHighPerCell * ns, Divide(Uoc_Ref(), Isc_Ref()));
  } catch (const EMathError &e) {
    reason = FitFailureReason(e);
  }
  if (reason.isEmpty()) {
    FFitState = TFitState::Fitted;
    return true;
  }
  // The datasheet method's result is kept whenever it passes: only a model that misses
  // its datasheet is replaced.
  FDatasheetFitMiss = reason;
  if (BoundedFit()) {
    FFitState = TFitState::FittedBounded;
    return true;
  }
  FFitMessage = QStringLiteral("Le module ne peut pas être modélisé : %1.").arg(reason);
  return false;
}

void TModule::DatasheetFit()
{
  for (;;) {
    ReferenceFit();
    TemperatureDerivatives();
    BandGapTerms();
    if (!(BETA > 10))
      return;
    // A new fit with a higher shunt resistance; the counters are kept since BETA ≥ 10.
    SetRShunt(Rsh + kShuntRaise);
    FIncShunt = true;
    ++FIncShuntCompteur;
    if (FIncShuntCompteur >= kMaxShuntRaisesBeta)
      return;
  }
}

void TModule::Solve(int aN)
{
  double det = 0;
  // A singular system leaves the unknowns undefined: the fit cannot go on.
  if (!GaussJordan(A, aN, det))
    throw EMathError(FloatCheck::kZeroDivideMessage);
}

void TModule::ReferenceFit()
{
  for (;;) {
    ReferenceFitOnce();
    const double perCell = GAMMA / NbCell();
    if (FAmorphe || (perCell >= 1 && perCell <= 3))
      return;
    SetRShunt(Rsh + kShuntRaise);
    FIncShunt = true;
    ++FIncShuntCompteur;
    if (FIncShuntCompteur >= kMaxShuntRaisesReference)
      return;
  }
}

void TModule::ReferenceFitOnce()
{
  using namespace FloatCheck;
  const double uoc = Uoc_Ref();
  const double isc = Isc_Ref();
  const double umpp = Umpp_Ref();
  const double impp = Impp_Ref();
  const double gsh = CondShunt;
  const double ns = NbCell();
  const TStopTolerances stop = StopTolerances(umpp, impp, uoc, isc);
  double gammaLow = kGammaLowPerCell * ns;
  double gammaHigh = kGammaHighPerCell * ns;
  for (int outer = 1;; ++outer) {
    // Once a bisection interval can no longer be halved, every further iteration repeats
    // the last one: the fit has reached its end state.
    const double gamma = (gammaLow + gammaHigh) * 0.5;
    if (outer > 1 && gamma == GAMMA)
      return;
    GAMMA = gamma;
    double rsLow = -Divide(uoc, isc);
    double rsHigh = Divide(uoc, isc);
    const double x = Divide(Divide(kQSurK, TK_Ref), GAMMA);
    for (int inner = 1;; ++inner) {
      const double rs = (rsLow + rsHigh) / 2;
      if (inner > 1 && rs == RSerie_Ref)
        break;
      RSerie_Ref = rs;
      EXPO0 = Exp(uoc * x);
      A.Clear();
      A(1, 1) = 1;
      A(1, 2) = 1 - EXPO0;
      A(1, 3) = uoc * gsh;
      EXPOCC = Exp(isc * RSerie_Ref * x);
      A(2, 1) = 1;
      A(2, 2) = 1 - EXPOCC;
      A(2, 3) = Finite(isc + isc * RSerie_Ref * gsh);
      Solve(2);
      IL_Ref = A(1, 3);
      I0_Ref = A(2, 3);
      const double vp = umpp + impp * RSerie_Ref;
      EXPOP = Exp(vp * x);
      const double c = Finite(IL_Ref - (EXPOP - 1) * I0_Ref - vp * gsh - impp);
      if (c >= 0)
        rsLow = RSerie_Ref;
      else
        rsHigh = RSerie_Ref;
      if (std::fabs(c) < stop.Residual || inner >= kMaxInnerIterations)
        break;
    }
    const double g = Finite(I0_Ref * EXPOP * x + gsh);
    const double slope = -Divide(g, g * RSerie_Ref + 1);
    const double l = Finite(Divide(impp, umpp) + slope);
    if (l > 0)
      gammaHigh = GAMMA;
    else
      gammaLow = GAMMA;
    if (std::fabs(l) < stop.Slope || outer >= kMaxOuterIterations)
      return;
  }
}

void TModule::TemperatureDerivatives()
{
  using namespace FloatCheck;
  const double x = Divide(Divide(kQSurK, GAMMA), TK_Ref);
  const double p = Finite(I0_Ref * x);
  const double T = TK_Ref;
  const double gsh = CondShunt;
  const double rs = RSerie_Ref;
  const double uoc = Uoc_Ref();
  const double isc = Isc_Ref();
  const double umpp = Umpp_Ref();
  const double impp = Impp_Ref();
  const double dUoc = DUoc_SDT_Ref();
  const double dIsc = DIsc_SDT_Ref();
  A.Clear();
  if (FCalculDTAvecPuissance) {
    const double dP = DPP_SDT_Ref();
    A(1, 1) = 1;
    A(1, 2) = 1 - EXPO0;
    A(1, 6) = Finite(dUoc * gsh + (dUoc - uoc / T) * p * EXPO0);
    A(2, 1) = 1;
    A(2, 2) = 1 - EXPOCC;
    A(2, 3) = Finite(-isc * (p * EXPOCC + gsh));
    A(2, 6) = Finite(dIsc * gsh * rs + dIsc + p * EXPOCC * (dIsc - isc / T) * rs);
    const double h = Finite(p * EXPOP + gsh);
    A(3, 1) = 1;
    A(3, 2) = 1 - EXPOP;
    A(3, 3) = -impp * h;
    A(3, 4) = -h;
    A(3, 5) = -h * rs - 1;
    A(3, 6) = Finite(-p * EXPOP * (umpp + impp * rs) / T);
    const double b = (umpp - impp * rs) * x;
    const double e = Finite(p * EXPOP);
    const double v = (umpp + impp * rs) * x;
    A(4, 2) = Finite(b * EXPOP);
    A(4, 3) = Finite(impp * ((b - 1) * e - gsh));
    A(4, 4) = Finite((b + 1) * e + gsh);
    A(4, 5) = Finite(((b - 1) * e - gsh) * rs - 1);
    A(4, 6) = Finite((umpp - impp * rs) * (v + 1) * e / T);
    A(5, 4) = impp;
    A(5, 5) = umpp;
    A(5, 6) = dP;
    Solve(5);
    DIL_SDT_Ref = A(1, 6);
    DI0_SDT_Ref = A(2, 6);
    DRSerie_SDT_Ref = A(3, 6);
  } else {
    A(1, 1) = 1;
    A(1, 2) = 1 - EXPO0;
    A(1, 3) = Finite((dUoc - uoc / T) * (p * EXPO0 + gsh));
    A(2, 1) = 1;
    A(2, 2) = 1 - EXPOCC;
    A(2, 3) = Finite(dIsc + (p * EXPOCC + gsh) *
                                (dIsc * rs + isc * DRSerie_SDT_Ref - isc * rs / T));
    Solve(2);
    DIL_SDT_Ref = A(1, 3);
    DI0_SDT_Ref = A(2, 3);
  }
}

void TModule::BandGapTerms()
{
  using namespace FloatCheck;
  if (FAmorphe) {
    GAP0 = 1.7;
    GAPA = 0;
    GAPB = 0;
  } else {
    GAP0 = 1.16;
    GAPA = 7.02e-4;
    GAPB = 1108;
  }
  const double T = TK_Ref;
  const double y = Divide(Divide(kQSurK, Divide(GAMMA, NbCell())), T);
  const double z = Finite(I0_Ref * y);
  EG_Ref = GAP0 - GAPA * T * T / (T + GAPB);
  DEG_SDT_Ref = -GAPA * T * (T + 2 * GAPB) / ((T + GAPB) * (T + GAPB));
  GAMMAP = Divide(3 * I0_Ref, DI0_SDT_Ref * T - (EG_Ref - DEG_SDT_Ref * T) * z);
  BETA = Divide(DRSerie_SDT_Ref * T, RSerie_Ref);
}
