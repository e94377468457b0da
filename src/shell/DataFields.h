#pragma once
// Column names of the installations table (Data.cds).

#include "shell/MonthFields.h"

#include <QString>

namespace DataField {

inline const QString kID = QStringLiteral("ID");
inline const QString kIDSite = QStringLiteral("IDSite");
inline const QString kSite = QStringLiteral("Site");
inline const QString kBDPV_User = QStringLiteral("BDPV_User");
inline const QString kBDPV_IDPrimary = QStringLiteral("BDPV_IDPrimary");
inline const QString kID_Module = QStringLiteral("ID_Module");
inline const QString kModule = QStringLiteral("Module");  // lookup into the module catalogue
inline const QString kPuissance = QStringLiteral("Puissance");
inline const QString kNb_Module = QStringLiteral("Nb_Module");
inline const QString kID_Onduleur = QStringLiteral("ID_Onduleur");
inline const QString kOnduleur = QStringLiteral("Onduleur");  // lookup into the inverter catalogue
inline const QString kNb_Onduleur = QStringLiteral("Nb_Onduleur");
inline const QString kLatitude = QStringLiteral("Latitude");
inline const QString kLongitude = QStringLiteral("Longitude");
inline const QString kAltitude = QStringLiteral("Altitude");
inline const QString kOrientation = QStringLiteral("Orientation");
inline const QString kInclinaison = QStringLiteral("Inclinaison");
inline const QString kCalSolID = QStringLiteral("CalSolID");
inline const QString kProduction = QStringLiteral("Production");
inline const QString kPrix_kWh = QStringLiteral("Prix_kWh");
inline const QString kPuissance_Fond = QStringLiteral("Puissance_Fond");

// Mean temperature of month aMonth (1 to 12): "Temp01"…"Temp12".
inline QString Temp(int aMonth) { return MonthFieldName(QStringLiteral("Temp"), aMonth); }

}  // namespace DataField
