#pragma once
// Helpers shared by the two fits of the module model: the wording of an arithmetic
// failure as the reason a module cannot be modelled.

#include "equipment/FloatChecks.h"

#include <QString>

// "le calcul du modèle a échoué (Débordement de virgule flottante)".
inline QString FitFailureReason(const EMathError &aError)
{
  return QStringLiteral("le calcul du modèle a échoué (%1)").arg(aError.Message());
}
