#pragma once
// Checked floating-point steps for the equipment models. A result that is not a finite
// number is an arithmetic failure: it is raised as EMathError instead of letting an
// infinity or a NaN travel on (no floating-point traps are relied upon).

#include "platform/QueltaError.h"

#include <QString>

#include <cmath>

class EMathError : public EQueltaError {
public:
  using EQueltaError::EQueltaError;
};

namespace FloatCheck {

inline const QString kOverflowMessage = QStringLiteral("Débordement de virgule flottante");
inline const QString kZeroDivideMessage = QStringLiteral("Division par zéro en virgule flottante");
inline const QString kInvalidMessage = QStringLiteral("Opération en virgule flottante incorrecte");
inline const QString kNoConvergenceMessage = QStringLiteral("Le calcul ne converge pas");

// The value itself when finite; otherwise the failure it stands for.
inline double Finite(double aValue)
{
  if (std::isnan(aValue))
    throw EMathError(kInvalidMessage);
  if (std::isinf(aValue))
    throw EMathError(kOverflowMessage);
  return aValue;
}

inline double Divide(double aNumerator, double aDenominator)
{
  if (aDenominator == 0.0)
    throw EMathError(aNumerator == 0.0 || std::isnan(aNumerator) ? kInvalidMessage : kZeroDivideMessage);
  return Finite(aNumerator / aDenominator);
}

inline double Exp(double aX) { return Finite(std::exp(Finite(aX))); }

inline double Power(double aBase, double aExponent)
{
  return Finite(std::pow(Finite(aBase), Finite(aExponent)));
}

}  // namespace FloatCheck
