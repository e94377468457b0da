#pragma once
// Column names of the productions table (Production.cds).

#include "shell/MonthFields.h"

#include <QString>

namespace ProdField {

inline const QString kID = QStringLiteral("ID");
inline const QString kID_Producteur = QStringLiteral("ID_Producteur");  // the installation's ID
inline const QString kID_Source = QStringLiteral("ID_Source");
inline const QString kSource = QStringLiteral("Source");
inline const QString kTotal = QStringLiteral("Total");

// A production row is one source's figures for one installation.
inline const QString kKey = kID_Producteur + QLatin1Char(';') + kID_Source;

// Production of month aMonth (1 to 12): "Mois01"…"Mois12".
inline QString Mois(int aMonth) { return MonthFieldName(QStringLiteral("Mois"), aMonth); }

}  // namespace ProdField
