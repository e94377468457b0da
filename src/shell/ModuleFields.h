#pragma once
// Column names of the module catalogue (Module.cds).

#include <QString>

namespace ModuleField {

inline const QString kID = QStringLiteral("ID");
inline const QString kPI_ID = QStringLiteral("PI_ID");
inline const QString kPI_ID_Manufacturer = QStringLiteral("PI_ID_Manufacturer");
inline const QString kFabricant = QStringLiteral("Fabricant");
inline const QString kModele = QStringLiteral("Modèle");
inline const QString kPuissance = QStringLiteral("Puissance");
inline const QString kTolerance = QStringLiteral("Tolérance");
inline const QString kTypeModule = QStringLiteral("Type Module");
inline const QString kTypeCellule = QStringLiteral("Type Cellule");
inline const QString kRendementCellule = QStringLiteral("Rendement Cellule");
inline const QString kNombreCellule = QStringLiteral("Nombre Cellule");
inline const QString kLongueur_HT = QStringLiteral("Longueur_HT");
inline const QString kLargeur_HT = QStringLiteral("Largeur_HT");
inline const QString kSurface_HT = QStringLiteral("Surface_HT");
inline const QString kLongueur = QStringLiteral("Longueur");
inline const QString kLargeur = QStringLiteral("Largeur");
inline const QString kSurface = QStringLiteral("Surface");
inline const QString kEpaisseur = QStringLiteral("Epaisseur");
inline const QString kPoids = QStringLiteral("Poids");
inline const QString kRendement = QStringLiteral("Rendement");
inline const QString kTensionMPP = QStringLiteral("Tension MPP");
inline const QString kCourantMPP = QStringLiteral("Courant MPP");
inline const QString kTensionCO = QStringLiteral("Tension CO");
inline const QString kCourantCC = QStringLiteral("Courant CC");
inline const QString kChuteTension = QStringLiteral("Chute Tension (%)");
inline const QString kChuteCourant = QStringLiteral("Chute Courant (%)");
inline const QString kChutePuissance = QStringLiteral("Chute Puissance (%)");
inline const QString kTensionMax = QStringLiteral("Tension Max");
inline const QString kNOCT = QStringLiteral("NOCT");
inline const QString kResistanceSerie = QStringLiteral("Résistance Série");
inline const QString kResistanceShunt = QStringLiteral("Résistance Shunt");
inline const QString kGarantieMaterielle = QStringLiteral("Garantie Matérielle");
inline const QString kGarantieProd_Annees1 = QStringLiteral("Garantie Prod_Années1");
inline const QString kGarantieProd_PNom1 = QStringLiteral("Garantie Prod_PNom1");
inline const QString kGarantieProd_Annees2 = QStringLiteral("Garantie Prod_Années2");
inline const QString kGarantieProd_PNom2 = QStringLiteral("Garantie Prod_PNom2");
inline const QString kData = QStringLiteral("Data");

}  // namespace ModuleField
