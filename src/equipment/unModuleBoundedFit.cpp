// The bounded fit of the single-diode model, for the datasheets whose standard fit ends
// on a model that does not give them back (a negative series resistance, an ideality
// stuck at a bound). The same four conditions are met (short circuit, open circuit,
// MPP point, zero power slope at the MPP) with a series resistance in [0, Uoc / Isc], a
// positive shunt resistance and a per-cell ideality within physical limits; the shunt
// resistance becomes a fitted value instead of a given one.
//
// For a given ideality and series resistance the three point conditions are linear in
// the photocurrent, the saturation current and the shunt conductance; the slope
// condition then fixes the series resistance. The ideality is the one the temperature
// coefficients suggest (Batzelis, IEEE Trans. Sustain. Energy 7(2), 2016), or the
// nearest one within the limits that has a physical solution.

#include "equipment/ModuleFitCheck.h"
#include "equipment/unModule.h"
#include "equipment/unMultiModule.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

constexpr double kGammaLowPerCell = 0.5;
constexpr double kGammaHighPerCell = 3;
constexpr double kGammaStepPerCell = 0.01;
constexpr int kRsGrid = 64;
constexpr int kBisections = 100;

struct TDatasheet {
  double Uoc, Isc, Umpp, Impp;
};

struct TSolution {
  double IL, I0Scaled, CondShunt, Rs;  // I0Scaled = I0 × exp(x × Uoc)
  double Slope;                        // Impp / Umpp + dI/dU at the MPP: zero when met
};

// The three point conditions for the ideality term x = q / (γ k T) and resistance aRs,
// written relative to the open circuit so that no exponential of Uoc is needed.
std::optional<TSolution> PointConditions(const TDatasheet &aD, double aX, double aRs)
{
  const double rsc = std::exp((aD.Isc * aRs - aD.Uoc) * aX);
  const double vp = aD.Umpp + aD.Impp * aRs;
  const double rp = std::exp((vp - aD.Uoc) * aX);
  // I0s (1 − rsc) + (Uoc − Isc Rs) Gsh = Isc;  I0s (1 − rp) + (Uoc − Vp) Gsh = Impp.
  const double a11 = 1 - rsc, a12 = aD.Uoc - aD.Isc * aRs;
  const double a21 = 1 - rp, a22 = aD.Uoc - vp;
  const double det = a11 * a22 - a12 * a21;
  if (!(std::fabs(det) > 0))
    return std::nullopt;
  TSolution s;
  s.Rs = aRs;
  s.I0Scaled = (aD.Isc * a22 - a12 * aD.Impp) / det;
  s.CondShunt = (a11 * aD.Impp - a21 * aD.Isc) / det;
  s.IL = s.I0Scaled + aD.Uoc * s.CondShunt;  // the I0 term is negligible beside it
  const double g = s.I0Scaled * rp * aX + s.CondShunt;
  s.Slope = aD.Impp / aD.Umpp - g / (g * aRs + 1);
  if (!std::isfinite(s.Slope) || !std::isfinite(s.IL))
    return std::nullopt;
  return s;
}

bool Physical(const TSolution &aS)
{
  return aS.I0Scaled > 0 && aS.CondShunt > 0 && aS.IL > 0;
}

// The first series resistance from 0 up that meets the slope condition physically.
std::optional<TSolution> SolveAtIdeality(const TDatasheet &aD, double aX)
{
  const double rsHigh = aD.Uoc / aD.Isc;
  std::optional<TSolution> low = PointConditions(aD, aX, 0);
  for (int k = 1; k <= kRsGrid; ++k) {
    const double rs = rsHigh * k / kRsGrid * (k == kRsGrid ? 1 - 1e-9 : 1);
    std::optional<TSolution> high = PointConditions(aD, aX, rs);
    if (low && high && (low->Slope > 0) != (high->Slope > 0)) {
      TSolution a = *low, b = *high;
      for (int n = 0; n < kBisections && a.Rs != b.Rs; ++n) {
        std::optional<TSolution> mid = PointConditions(aD, aX, (a.Rs + b.Rs) / 2);
        if (!mid)
          break;
        if (mid->Slope == 0 || (mid->Slope > 0) == (a.Slope > 0))
          a = *mid;
        else
          b = *mid;
        if (mid->Slope == 0 || (a.Rs + b.Rs) / 2 == a.Rs || (a.Rs + b.Rs) / 2 == b.Rs)
          break;
      }
      if (Physical(a))
        return a;
    }
    low = high;
  }
  return std::nullopt;
}

// Per-cell ideality from the temperature coefficients; 1.3 without them.
double SuggestedIdealityPerCell(const TDatasheet &aD, double aDUoc, double aDIsc, double aT, double aCells)
{
  const double beta = aDUoc / aD.Uoc;
  const double alpha = aDIsc / aD.Isc;
  const double delta = (1 - beta * aT) / (50.1 - alpha * aT);
  const double perCell = delta * aD.Uoc * TModule::kQSurK / aT / aCells;
  return std::isfinite(perCell) && aDUoc < 0 ? perCell : 1.3;
}

}  // namespace

bool TModule::BoundedFit()
{
  const TDatasheet d{Uoc_Ref(), Isc_Ref(), Umpp_Ref(), Impp_Ref()};
  if (!(d.Umpp > 0 && d.Umpp < d.Uoc) || !(d.Impp > 0 && d.Impp < d.Isc))
    return false;
  const double ns = NbCell();
  const double T = TK_Ref;
  const double start = std::clamp(SuggestedIdealityPerCell(d, DUoc_SDT_Ref(), DIsc_SDT_Ref(), T, ns),
                                  kGammaLowPerCell, kGammaHighPerCell);
  // The nearest ideality to the suggested one, alternately above and below it.
  std::optional<TSolution> found;
  double perCell = start;
  const int steps = static_cast<int>((kGammaHighPerCell - kGammaLowPerCell) / kGammaStepPerCell) + 1;
  for (int k = 0; k <= steps && !found; ++k)
    for (const double sign : {1.0, -1.0}) {
      perCell = start + sign * k * kGammaStepPerCell;
      if (perCell <= kGammaLowPerCell || perCell >= kGammaHighPerCell || (k == 0 && sign < 0))
        continue;
      found = SolveAtIdeality(d, kQSurK / T / (perCell * ns));
      if (found)
        break;
    }
  if (!found)
    return false;
  try {
    FMultiModule.reset();
    FIncShunt = false;
    FIncShuntCompteur = 0;
    GAMMA = perCell * ns;
    const double x = kQSurK / T / GAMMA;
    RSerie_Ref = found->Rs;
    SetRShunt(1 / found->CondShunt);
    EXPO0 = FloatCheck::Exp(d.Uoc * x);
    EXPOCC = FloatCheck::Exp(d.Isc * RSerie_Ref * x);
    EXPOP = FloatCheck::Exp((d.Umpp + d.Impp * RSerie_Ref) * x);
    I0_Ref = found->I0Scaled / EXPO0;
    IL_Ref = I0_Ref * (EXPO0 - 1) + d.Uoc * CondShunt;
    TemperatureDerivatives();
    BandGapTerms();
    return DatasheetMismatch(kGammaLowPerCell * ns, kGammaHighPerCell * ns, d.Uoc / d.Isc).isEmpty();
  } catch (const EMathError &) {
    return false;
  }
}
