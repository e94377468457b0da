#include "equipment/GaussJordan.h"

#include "equipment/FloatChecks.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr double kDeterminantLimit = 1e30;

void SwapRows(TSolverMatrix &aA, int aN, int aR1, int aR2)
{
  for (int c = 1; c <= aN + 1; ++c)
    std::swap(aA(aR1, c), aA(aR2, c));
}

void SwapColumns(TSolverMatrix &aA, int aN, int aC1, int aC2)
{
  for (int r = 1; r <= aN; ++r)
    std::swap(aA(r, aC1), aA(r, aC2));
}

}  // namespace

bool GaussJordan(TSolverMatrix &aA, int aN, double &aDeterminant)
{
  std::array<int, TSolverMatrix::kMaxEquations + 1> pivotRow{};
  std::array<int, TSolverMatrix::kMaxEquations + 1> pivotColumn{};
  // The determinant only tells a singular system; it is kept within the limit as it
  // grows so that large pivots cannot overflow it.
  double det = 1.0;
  bool singular = false;
  int k = 0;
  while (!singular && k < aN) {
    ++k;
    int pr = k;
    int pc = k;
    double pivot = aA(k, k);
    for (int r = k; r <= aN; ++r)
      for (int c = k; c <= aN; ++c)
        if (std::fabs(aA(r, c)) > std::fabs(pivot)) {
          pivot = aA(r, c);
          pr = r;
          pc = c;
        }
    pivotRow[k] = pr;
    pivotColumn[k] = pc;
    FloatCheck::Finite(pivot);
    det = std::clamp(det * pivot, -kDeterminantLimit, kDeterminantLimit);
    if (pivot == 0.0) {
      singular = true;
      det = 0.0;
      break;
    }
    if (pr > k) {
      SwapRows(aA, aN, k, pr);
      det = -det;
    }
    if (pc > k) {
      SwapColumns(aA, aN, k, pc);
      det = -det;
    }
    for (int j = 1; j <= aN; ++j) {
      if (j == k)
        continue;
      const double f = -aA(j, k) / pivot;
      aA(j, k) = f;
      for (int c = 1; c <= aN + 1; ++c)
        if (c != k)
          aA(j, c) = FloatCheck::Finite(aA(j, c) + f * aA(k, c));
    }
    for (int c = 1; c <= aN + 1; ++c)
      if (c != k)
        aA(k, c) = FloatCheck::Finite(aA(k, c) / pivot);
    aA(k, k) = FloatCheck::Finite(1.0 / pivot);
  }
  for (int step = k - 1; step >= 1; --step) {
    if (pivotColumn[step] > step)
      SwapRows(aA, aN, step, pivotColumn[step]);
    if (pivotRow[step] > step)
      SwapColumns(aA, aN, step, pivotRow[step]);
  }
  aDeterminant = det;
  return !singular;
}
