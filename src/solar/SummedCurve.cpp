#include "solar/SummedCurve.h"

#include <algorithm>
#include <limits>

TCurveSum SumOnOneGrid(const std::vector<TSampledCurve> &aCurves, double aPuissanceFond,
                       double aEnergyPerStep, double aStepHours)
{
  constexpr double kNone = std::numeric_limits<double>::infinity();
  // Sample k of a curve holds from edge k to edge k + 1, edge j lying at First + j − ½;
  // next[c] is the first edge of curve c not yet passed.
  const auto edge = [](const TSampledCurve &aCurve, int aEdge) { return aCurve.First + (aEdge - 0.5); };
  std::vector<int> next(aCurves.size(), 0);
  double from = kNone;
  for (const TSampledCurve &curve : aCurves)
    if (curve.Samples > 0)
      from = std::min(from, edge(curve, 0));

  TCurveSum sum;
  for (;;) {
    // The piece from `from` to the nearest edge ahead, over which every curve is constant.
    double to = kNone;
    double power = 0;
    for (std::size_t c = 0; c < aCurves.size(); ++c) {
      const TSampledCurve &curve = aCurves[c];
      int &edgeAhead = next[c];
      while (edgeAhead <= curve.Samples && edge(curve, edgeAhead) <= from)
        ++edgeAhead;
      if (edgeAhead > curve.Samples)
        continue;
      to = std::min(to, edge(curve, edgeAhead));
      if (edgeAhead > 0)
        power += curve.Power[edgeAhead - 1];
    }
    if (to == kNone)
      return sum;
    const double steps = to - from;
    if (power > aPuissanceFond)
      sum.Surplus += (power - aPuissanceFond) * aEnergyPerStep * steps;
    if (power > 0)
      sum.Hours += steps * aStepHours;
    from = to;
  }
}
