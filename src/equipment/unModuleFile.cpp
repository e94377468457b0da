// The module data file (.mpv) and the reading of a module catalogue record.

#include "equipment/KeyValueFile.h"
#include "equipment/unModule.h"
#include "platform/ClientDataSet.h"
#include "platform/DelphiFormat.h"
#include "platform/UserDialogs.h"
#include "shell/ModuleFields.h"
#include "shell/unRoutine.h"

#include <QFileInfo>

#include <cmath>
#include <exception>
#include <limits>

namespace {

const QString kDegreeKey = QStringLiteral("NOCT(°C)");
constexpr std::int32_t kDefaultNOCT = 48;

// Raised for a value that cannot be taken; the reader turns it into its message.
class EModuleValue : public EQueltaError {
public:
  EModuleValue() : EQueltaError(QStringLiteral("Valeur de module incorrecte")) {}
};

double ReadReal(const TKeyValues &aValues, const QString &aKey)
{
  const double value = StrToFloatLocal(aValues.Value(aKey));
  if (!std::isfinite(value))
    throw EModuleValue();
  return value;
}

std::int32_t ToInt32(double aValue)
{
  const double rounded = std::nearbyint(aValue);
  if (!std::isfinite(rounded) || rounded < std::numeric_limits<std::int32_t>::min() ||
      rounded > std::numeric_limits<std::int32_t>::max())
    throw EModuleValue();
  return static_cast<std::int32_t>(rounded);
}

TModuleData ReadModuleFile(const TKeyValues &aValues)
{
  TModuleData data;
  data.Amorphe = aValues.Value(QStringLiteral("Amorphe")) == QLatin1String("OUI");
  data.TypeSI = aValues.Value(QStringLiteral("TypeSI"));
  bool ok = false;
  data.NbCell = aValues.Value(QStringLiteral("NbCell")).trimmed().toInt(&ok);
  if (!ok)
    throw EModuleValue();
  data.Puissance = ReadReal(aValues, QStringLiteral("Pmpp(W)"));
  data.U_MPP = ReadReal(aValues, QStringLiteral("Umpp(V)"));
  data.I_MPP = ReadReal(aValues, QStringLiteral("Impp(A)"));
  if (data.Puissance == 0)
    data.Puissance = data.U_MPP * data.I_MPP;
  data.U_CO = ReadReal(aValues, QStringLiteral("Uco(V)"));
  data.I_CC = ReadReal(aValues, QStringLiteral("Icc(A)"));
  data.T_U_CO_P = ReadReal(aValues, QStringLiteral("TempUco(%)"));
  data.T_U_CO = data.T_U_CO_P * data.U_CO / 100;
  data.T_I_CC_P = ReadReal(aValues, QStringLiteral("TempIcc(%)"));
  data.T_I_CC = data.T_I_CC_P * data.I_CC / 100;
  data.T_P_P = ReadReal(aValues, QStringLiteral("TempPmpp(%)"));
  data.T_P = data.T_P_P * data.U_MPP * data.I_MPP / 100;
  data.R_Shunt = ReadReal(aValues, QStringLiteral("RShunt(ohm)"));
  data.NOCT = ToInt32(ReadReal(aValues, kDegreeKey));
  if (data.NOCT == 0)
    data.NOCT = kDefaultNOCT;
  data.Longueur = ReadReal(aValues, QStringLiteral("Longueur(mm)"));
  data.Largeur = ReadReal(aValues, QStringLiteral("Largeur(mm)"));
  data.Epaisseur = ReadReal(aValues, QStringLiteral("Epaisseur(mm)"));
  data.Poids = ReadReal(aValues, QStringLiteral("Poids(kg)"));
  // Not written by this program, but kept when a file gives it: the sizing needs it.
  data.UMax = ReadReal(aValues, QStringLiteral("UMax(V)"));
  data.T_Real = true;
  return data;
}

struct TDefaultCoefficients {
  double Voltage;
  double Current;
  double Power;
};

TDefaultCoefficients DefaultCoefficients(const QString &aCellType)
{
  if (aCellType == QLatin1String("MONO"))
    return {-0.36, 0.03, -0.47};
  if (aCellType == QLatin1String("POLY"))
    return {-0.33, 0.07, -0.42};
  return {-0.32, 0.25, -0.25};
}

// Cells in series from the open-circuit voltage (about 0.6 V a cell), preferring a count
// that fills a rectangle of 4, 5 or 6 rows.
std::int32_t EstimateCellCount(double aUoc)
{
  const std::int32_t v = ToInt32(aUoc / 0.6);
  for (std::int32_t a = 4; a <= 6; ++a) {
    std::int32_t found = 0;
    for (std::int32_t b = 2; b <= 30; ++b)
      if (std::abs(static_cast<std::int64_t>(a) * b - v) < 2)
        found = a * b;
    if (found != 0)
      return found;
  }
  return v;
}

double Coefficient(double aGiven, double aByDefault, bool &aReal)
{
  if (aGiven != 0)
    return aGiven;
  aReal = false;
  return aByDefault;
}

TModuleData ReadModuleRecord(const TClientDataSet &aDb)
{
  const auto real = [&aDb](const QString &name) {
    const double value = aDb.FieldByName(name).AsFloat();
    if (!std::isfinite(value))
      throw EModuleValue();
    return value;
  };
  TModuleData data;
  data.TypeSI = aDb.FieldByName(ModuleField::kTypeCellule).AsString();
  const QString cellType = data.TypeSI.toUpper();
  data.Amorphe = cellType != QLatin1String("MONO") && cellType != QLatin1String("POLY") &&
                 cellType != QLatin1String("HIT");
  data.NbCell = aDb.FieldByName(ModuleField::kNombreCellule).AsInteger();
  data.Puissance = real(ModuleField::kPuissance);
  data.U_MPP = real(ModuleField::kTensionMPP);
  data.I_MPP = real(ModuleField::kCourantMPP);
  data.U_CO = real(ModuleField::kTensionCO);
  data.I_CC = real(ModuleField::kCourantCC);
  data.R_Shunt = real(ModuleField::kResistanceShunt);
  data.UMax = real(ModuleField::kTensionMax);
  data.NOCT = ToInt32(real(ModuleField::kNOCT));
  if (data.NOCT == 0)
    data.NOCT = kDefaultNOCT;
  data.Longueur = real(ModuleField::kLongueur_HT);
  data.Largeur = real(ModuleField::kLargeur_HT);
  data.Epaisseur = real(ModuleField::kEpaisseur);
  data.Poids = real(ModuleField::kPoids);
  const TDefaultCoefficients defaults = DefaultCoefficients(cellType);
  data.T_Real = true;
  data.T_U_CO_P = Coefficient(real(ModuleField::kChuteTension), defaults.Voltage, data.T_Real);
  data.T_I_CC_P = Coefficient(real(ModuleField::kChuteCourant), defaults.Current, data.T_Real);
  data.T_P_P = Coefficient(real(ModuleField::kChutePuissance), defaults.Power, data.T_Real);
  data.T_U_CO = data.T_U_CO_P * data.U_CO / 100;
  data.T_I_CC = data.T_I_CC_P * data.I_CC / 100;
  data.T_P = data.T_P_P * data.U_MPP * data.I_MPP / 100;
  if (data.NbCell == 0 && !data.Amorphe)
    data.NbCell = EstimateCellCount(data.U_CO);
  return data;
}

}  // namespace

bool TModule::LoadFromFile(const QString &aFile, bool aInitialize)
{
  if (!QFileInfo::exists(aFile)) {
    UserDialogs().ShowMessage(QStringLiteral("Le fichier module est introuvable"));
    return false;
  }
  TModuleData data;
  try {
    data = ReadModuleFile(TKeyValues::FromFile(aFile));
  } catch (const EQueltaError &) {
    UserDialogs().ShowMessage(QStringLiteral("Erreur lors de la lecture du fichier module"));
    return false;
  }
  SetData(data);
  return aInitialize ? Initialize() : true;
}

void TModule::SaveToFile(const QString &aFile, bool aCleanFileName) const
{
  QString file = aFile;
  if (aCleanFileName) {
    // Only the name is cleaned: the folder separators of the path must stay.
    const QFileInfo info(aFile);
    QString name = info.fileName();
    CleanFileName(name);
    file = info.path() + QLatin1Char('/') + name;
  }
  const TModuleData &d = FData;
  WriteKeyValueFile(file, {
    d.Amorphe ? QStringLiteral("Amorphe=OUI") : QStringLiteral("Amorphe=NON"),
    FormatArgs(QStringLiteral("TypeSI=%s"), d.TypeSI),
    FormatArgs(QStringLiteral("NbCell=%d"), d.NbCell),
    FormatArgs(QStringLiteral("Pmpp(W)=%.6g"), d.Puissance),
    FormatArgs(QStringLiteral("Umpp(V)=%.6g"), d.U_MPP),
    FormatArgs(QStringLiteral("Impp(A)=%.6g"), d.I_MPP),
    FormatArgs(QStringLiteral("Uco(V)=%.6g"), d.U_CO),
    FormatArgs(QStringLiteral("Icc(A)=%.6g"), d.I_CC),
    FormatArgs(QStringLiteral("TempUco(%%)=%.6g"), d.T_U_CO_P),
    FormatArgs(QStringLiteral("TempIcc(%%)=%.6g"), d.T_I_CC_P),
    FormatArgs(QStringLiteral("TempPmpp(%%)=%.6g"), d.T_P_P),
    FormatArgs(QStringLiteral("RShunt(ohm)=%.6g"), d.R_Shunt),
    FormatArgs(QStringLiteral("NOCT(°C)=%d"), d.NOCT),
    FormatArgs(QStringLiteral("Longueur(mm)=%.6g"), d.Longueur),
    FormatArgs(QStringLiteral("Largeur(mm)=%.6g"), d.Largeur),
    FormatArgs(QStringLiteral("Epaisseur(mm)=%.6g"), d.Epaisseur),
    FormatArgs(QStringLiteral("Poids(kg)=%.6g"), d.Poids),
  });
}

bool TModule::LoadFromDB(TClientDataSet &aDataBase, bool aInitialize)
{
  if (!aDataBase.Active() || aDataBase.IsEmpty())
    return false;
  TModuleData data;
  try {
    data = ReadModuleRecord(aDataBase);
  } catch (const EQueltaError &) {
    UserDialogs().ShowMessage(QStringLiteral("Erreur lors de la lecture de la base"));
    return false;
  }
  SetData(data);
  return aInitialize ? Initialize() : true;
}
