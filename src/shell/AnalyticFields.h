#pragma once
// Column names of the analytic simulation's results.

#include <QString>

namespace AnalyticField {

inline const QString kID = QStringLiteral("ID");
inline const QString kDate = QStringLiteral("Date");
inline const QString kIrradiance = QStringLiteral("Irradiance");
inline const QString kPuissanceAC = QStringLiteral("Puissance AC");
inline const QString kEnergie = QStringLiteral("Energie");
inline const QString kTempCoeff = QStringLiteral("Temp Coeff");
inline const QString kPuissanceFond = QStringLiteral("Puissance Fond");
inline const QString kSurplus = QStringLiteral("Surplus");

}  // namespace AnalyticField
