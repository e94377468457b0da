#include "equipment/TableInterpolation.h"

#include <algorithm>
#include <cstddef>

namespace {

double Between(std::span<const double> aX, std::span<const double> aY, std::size_t aI, double aAt)
{
  if (aX[aI] == aX[aI - 1])
    return aY[aI];
  return aY[aI - 1] + (aY[aI] - aY[aI - 1]) * (aAt - aX[aI - 1]) / (aX[aI] - aX[aI - 1]);
}

}  // namespace

double Interpolate(std::span<const double> aX, std::span<const double> aY, double aAt)
{
  for (std::size_t i = 1; i < aX.size(); ++i)
    if (aX[i] > aAt)
      return Between(aX, aY, i, aAt);
  return aY.empty() ? 0 : aY.back();
}

double InverseInterpolate(std::span<const double> aX, std::span<const double> aY, double aAt)
{
  for (std::size_t i = 1; i < aY.size(); ++i)
    if (aY[i] < aAt)
      return Between(aY, aX, i, aAt);
  return aX.empty() ? 0 : aX.back();
}

TTableInterpolator::TTableInterpolator(std::span<const double> aX, std::span<const double> aY)
    : FX(aX), FY(aY), FAscending(std::is_sorted(aX.begin(), aX.end()))
{
}

double TTableInterpolator::operator()(double aAt) const
{
  if (!FAscending || FX.size() < 2)
    return Interpolate(FX, FY, aAt);
  // In ascending abscissae the first one strictly above aAt is the upper bound of aAt.
  const auto above = std::upper_bound(FX.begin() + 1, FX.end(), aAt);
  if (above == FX.end())
    return FY.back();
  return Between(FX, FY, static_cast<std::size_t>(above - FX.begin()), aAt);
}
