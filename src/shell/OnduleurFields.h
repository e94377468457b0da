#pragma once
// Column names of the inverter catalogue (Onduleur.cds).

#include <QString>

namespace OnduleurField {

inline const QString kID = QStringLiteral("ID");
inline const QString kPI_ID = QStringLiteral("PI_ID");
inline const QString kPI_ID_Manufacturer = QStringLiteral("PI_ID_Manufacturer");
inline const QString kPI_Grade = QStringLiteral("PI_Grade");
inline const QString kPI_Graph = QStringLiteral("PI_Graph");
inline const QString kFabricant = QStringLiteral("Fabricant");
inline const QString kModele = QStringLiteral("Modèle");
inline const QString kTransfo = QStringLiteral("Transfo");
inline const QString kNombreMPP = QStringLiteral("Nombre MPP");
inline const QString kPuissanceDCNom = QStringLiteral("Puissance DC Nom");
inline const QString kPuissanceDCMax = QStringLiteral("Puissance DC Max");
inline const QString kTensionMPPMin = QStringLiteral("Tension MPP min");
inline const QString kTensionMPPMax = QStringLiteral("Tension MPP max");
inline const QString kTensionDCNom = QStringLiteral("Tension DC Nom");
inline const QString kTensionDCMin = QStringLiteral("Tension DC Min (@ PNom)");
inline const QString kTensionDCMax = QStringLiteral("Tension DC Max");
inline const QString kCourantDCNom = QStringLiteral("Courant DC Nom");
inline const QString kCourantDCMax = QStringLiteral("Courant DC Max");
inline const QString kPuissanceACNom = QStringLiteral("Puissance AC Nom");
inline const QString kPuissanceACMax = QStringLiteral("Puissance AC Max");
inline const QString kCourantACNom = QStringLiteral("Courant AC Nom");
inline const QString kCourantACMax = QStringLiteral("Courant AC Max");
inline const QString kCosPhi = QStringLiteral("Cos phi");
inline const QString kFrequence60Hz = QStringLiteral("Fréquence 60Hz");
inline const QString kFrequence50Hz = QStringLiteral("Fréquence 50Hz");
inline const QString kDCConnecteur = QStringLiteral("DC Connecteur");
inline const QString kNombrePhase = QStringLiteral("Nombre phase");
inline const QString kTechnologie = QStringLiteral("Technologie");
inline const QString kRendementMax = QStringLiteral("Rendement Max");
inline const QString kRendementEuroEta = QStringLiteral("Rendement Euro-eta");
inline const QString kProtection = QStringLiteral("Protection");
inline const QString kLargeur = QStringLiteral("Largeur");
inline const QString kHauteur = QStringLiteral("Hauteur");
inline const QString kProfondeur = QStringLiteral("Profondeur");
inline const QString kPoids = QStringLiteral("Poids");
inline const QString kBruitFonctionnement = QStringLiteral("Bruit Fonctionnement");
inline const QString kTempMax = QStringLiteral("Temp Max (@ PNom)");
inline const QString kInterface = QStringLiteral("Interface");
inline const QString kGarantie = QStringLiteral("Garantie");
inline const QString kData = QStringLiteral("Data");

}  // namespace OnduleurField
