// Equipment operations of the data module: evaluation of a module with an inverter and
// the import of equipment data files into the catalogues.

#include "equipment/dmDataEquipment.h"
#include "equipment/unModule.h"
#include "equipment/unOnduleur.h"
#include "platform/DelphiFormat.h"
#include "platform/Numbers.h"
#include "shell/ModuleFields.h"
#include "shell/OnduleurFields.h"
#include "shell/dmData.h"

#include <QFileInfo>
#include <QFont>
#include <QImage>

bool EvaluateModule(TdtmData &aData, QImage &aBitmap, const QFont &aFont, int aNbString, int aNbModule,
                    QString &aRapportPuissance, QString &aModuleFit)
{
  aRapportPuissance.clear();
  aModuleFit.clear();
  if (!aData.cdsModule->Active() || aData.cdsModule->IsEmpty())
    return false;
  TOnduleur onduleur;
  onduleur.SetFont(aFont);
  const bool modelled = onduleur.Module().LoadFromDB(*aData.cdsModule, true);
  aModuleFit = FitStateText(onduleur.Module());
  if (!modelled || !onduleur.LoadFromDB(*aData.cdsOnduleur))
    return false;
  onduleur.SetStringConfiguration(aNbString, aNbModule);
  onduleur.DrawOnduleur(aBitmap.width(), aBitmap.height(), 1000, aBitmap);
  const double puissance = static_cast<double>(aNbModule) *
                           static_cast<double>(RoundHalfEven(
                               aData.cdsModule->FieldByName(ModuleField::kPuissance).AsFloat())) *
                           aNbString;
  aRapportPuissance = RapportPuissanceText(onduleur, puissance);
  return true;
}

QString FitStateText(const TModule &aModule)
{
  switch (aModule.FitState()) {
  case TFitState::Fitted: return QStringLiteral("Modèle ajusté sur la fiche technique");
  case TFitState::FittedBounded: return QStringLiteral("Modèle ajusté par la méthode bornée");
  case TFitState::Failed: return aModule.FitMessage();
  case TFitState::NotFitted: break;
  }
  return {};
}

QString RapportPuissanceText(const TOnduleur &aOnduleur, double aPuissance)
{
  return FormatArgs(QStringLiteral("Rapport de puissance DC du PV sur l'onduleur : %.0f%% du nominal, %.0f%% du max."),
                    aOnduleur.GetRapportPuissance(aPuissance, true), aOnduleur.GetRapportPuissance(aPuissance, false));
}

namespace {

// The catalogue's cell code for a module read from a file: the catalogue read decides
// "amorphous" from it, so a crystalline module gets MONO, POLY or HIT and an amorphous
// one a thin-film code, whatever its free text says.
QString CellTypeCode(const TModuleData &aData)
{
  const QString type = aData.TypeSI.toUpper();
  const auto has = [&type](const char *aWord) { return type.contains(QLatin1String(aWord)); };
  if (!aData.Amorphe) {
    if (has("HIT") || has("HJT"))
      return QStringLiteral("HIT");
    if (has("POLY") || has("MULTI"))
      return QStringLiteral("POLY");
    return QStringLiteral("MONO");
  }
  for (const char *code : {"CDTE", "CIGS", "CIS"})
    if (has(code))
      return QString::fromLatin1(code);
  return QStringLiteral("ASI");
}

}  // namespace

bool ImportModule(TdtmData &aData, const QString &aFile)
{
  TModule module(true);
  if (!module.LoadFromFile(aFile, false))
    return false;
  const TModuleData &d = module.Data();
  TMyClientDataSet &t = *aData.cdsModule;
  const auto set = [&t](const QString &field, const QVariant &value) {
    t.FieldByName(field).SetAsVariant(value);
  };
  using namespace ModuleField;
  t.Append();
  // The model is named after the file, without its folder and its extension.
  set(kModele, QFileInfo(aFile).completeBaseName());
  set(kTypeModule, d.TypeSI);
  set(kTypeCellule, CellTypeCode(d));
  if (d.UMax > 0)
    set(kTensionMax, d.UMax);
  set(kNombreCellule, d.NbCell);
  set(kPuissance, d.Puissance);
  set(kTensionMPP, d.U_MPP);
  set(kCourantMPP, d.I_MPP);
  set(kTensionCO, d.U_CO);
  set(kCourantCC, d.I_CC);
  set(kChuteTension, d.T_U_CO_P);
  set(kChuteCourant, d.T_I_CC_P);
  set(kChutePuissance, d.T_P_P);
  set(kNOCT, d.NOCT);
  set(kResistanceShunt, d.R_Shunt);
  set(kLongueur_HT, d.Longueur);
  set(kLargeur_HT, d.Largeur);
  set(kEpaisseur, d.Epaisseur);
  set(kPoids, d.Poids);
  t.Post();
  return true;
}

bool ImportOnduleur(TdtmData &aData, const QString &aFile)
{
  TOnduleur onduleur;
  if (!onduleur.LoadFromFile(aFile))
    return false;
  const TOnduleurData &o = onduleur.Onduleur();
  TMyClientDataSet &t = *aData.cdsOnduleur;
  const auto set = [&t](const QString &field, const QVariant &value) {
    t.FieldByName(field).SetAsVariant(value);
  };
  using namespace OnduleurField;
  t.Append();
  // The model is named after the file up to its first "." (the whole name without one).
  set(kModele, QFileInfo(aFile).baseName());
  set(kTransfo, o.Transfo);
  set(kNombreMPP, o.Nb_MPPT);
  set(kPuissanceDCNom, o.PNominal_DC);
  set(kPuissanceDCMax, o.PMax_DC);
  set(kPuissanceACNom, o.PNominal_AC);
  set(kPuissanceACMax, o.PMax_AC);
  set(kTensionMPPMin, o.UMin_MPP);
  set(kTensionMPPMax, o.UMax_MPP);
  set(kTensionDCNom, o.UNominale);
  set(kTensionDCMax, o.UMax);
  set(kCourantDCMax, o.IMax);
  set(kRendementEuroEta, o.Rendement);
  t.Post();
  return true;
}
