#pragma once
// Column names of the climate stations table (CalSolClim.cds).

#include "shell/MonthFields.h"

#include <QString>

namespace CalSolClimField {

inline const QString kID = QStringLiteral("ID");
inline const QString kNom = QStringLiteral("Nom");
inline const QString kPays = QStringLiteral("Pays");
inline const QString kLatitude = QStringLiteral("Latitude");
inline const QString kLongitude = QStringLiteral("Longitude");
inline const QString kAltitude = QStringLiteral("Altitude");

// Relative humidity of month aMonth (1 to 12): "HR01"…"HR12".
inline QString HR(int aMonth) { return MonthFieldName(QStringLiteral("HR"), aMonth); }

}  // namespace CalSolClimField
