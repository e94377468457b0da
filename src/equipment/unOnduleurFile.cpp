// The inverter data file (.ond) and the reading of an inverter catalogue record.

#include "equipment/KeyValueFile.h"
#include "equipment/unOnduleur.h"
#include "platform/ClientDataSet.h"
#include "platform/DelphiFormat.h"
#include "platform/Numbers.h"
#include "platform/UserDialogs.h"
#include "shell/OnduleurFields.h"

#include <QFileInfo>
#include <QLocale>

#include <cmath>
#include <exception>

namespace {

class EOnduleurValue : public EQueltaError {
public:
  EOnduleurValue() : EQueltaError(QStringLiteral("Valeur d'onduleur incorrecte")) {}
};

// A decimal number written with the user's decimal separator only (the other
// separator, group separators and an empty text are errors).
double StrToFloatUser(const QString &aText)
{
  const QChar separator = DecimalSeparator();
  const QChar other = separator == QLatin1Char('.') ? QLatin1Char(',') : QLatin1Char('.');
  QString normalised = aText.trimmed();
  if (normalised.isEmpty() || normalised.contains(other))
    throw EOnduleurValue();
  normalised.replace(separator, QLatin1Char('.'));
  QLocale c = QLocale::c();
  c.setNumberOptions(QLocale::RejectGroupSeparator);
  bool ok = false;
  const double value = c.toDouble(normalised, &ok);
  if (!ok || !std::isfinite(value))
    throw EOnduleurValue();
  return value;
}

TOnduleurData ReadOnduleurFile(const TKeyValues &aValues)
{
  const auto real = [&aValues](const char *key) {
    return StrToFloatUser(aValues.Value(QString::fromLatin1(key)));
  };
  TOnduleurData data;
  data.Transfo = aValues.Value(QStringLiteral("Transfo")) == QLatin1String("1");
  bool ok = false;
  data.Nb_MPPT = aValues.Value(QStringLiteral("Nb_mpp")).trimmed().toInt(&ok);
  if (!ok)
    throw EOnduleurValue();
  data.UMin_MPP = real("UMin_mpp");
  data.UMax_MPP = real("UMax_mpp");
  data.UNominale = real("UNominale");
  data.UMax = real("UMax");
  data.IMax = real("IMax");
  data.PMax_DC = real("PMax_DC");
  data.PNominal_DC = real("PNominal_DC");
  data.PMax_AC = real("PMax_AC");
  data.PNominal_AC = real("PNominal_AC");
  data.Rendement = real("Rendement");
  return data;
}

TOnduleurData ReadOnduleurRecord(const TClientDataSet &aDb)
{
  const auto real = [&aDb](const QString &name) {
    const double value = aDb.FieldByName(name).AsFloat();
    if (!std::isfinite(value))
      throw EOnduleurValue();
    return value;
  };
  TOnduleurData data;
  data.Transfo = aDb.FieldByName(OnduleurField::kTransfo).AsBoolean();
  data.Nb_MPPT = aDb.FieldByName(OnduleurField::kNombreMPP).AsInteger();
  data.PNominal_DC = real(OnduleurField::kPuissanceDCNom);
  data.PMax_DC = real(OnduleurField::kPuissanceDCMax);
  data.PNominal_AC = real(OnduleurField::kPuissanceACNom);
  data.PMax_AC = real(OnduleurField::kPuissanceACMax);
  data.UMin_MPP = real(OnduleurField::kTensionMPPMin);
  data.UMax_MPP = real(OnduleurField::kTensionMPPMax);
  data.UNominale = real(OnduleurField::kTensionDCNom);
  data.UMax = real(OnduleurField::kTensionDCMax);
  data.IMax = real(OnduleurField::kCourantDCMax);
  data.Rendement = real(OnduleurField::kRendementEuroEta);
  return data;
}

}  // namespace

bool TOnduleur::LoadFromFile(const QString &aFile)
{
  if (!QFileInfo::exists(aFile)) {
    UserDialogs().ShowMessage(QStringLiteral("Le fichier est introuvable"));
    return false;
  }
  TOnduleurData data;
  try {
    data = ReadOnduleurFile(TKeyValues::FromFile(aFile));
  } catch (const EQueltaError &) {
    UserDialogs().ShowMessage(QStringLiteral("Erreur lors de la lecture du fichier"));
    return false;
  }
  SetOnduleur(data);
  return true;
}

void TOnduleur::SaveToFile(const QString &aFile) const
{
  const TOnduleurData &o = FOnduleur;
  WriteKeyValueFile(aFile, {
    o.Transfo ? QStringLiteral("Transfo=1") : QStringLiteral("Transfo=0"),
    FormatArgs(QStringLiteral("Nb_mpp=%d"), o.Nb_MPPT),
    FormatArgs(QStringLiteral("UMin_mpp=%.6g"), o.UMin_MPP),
    FormatArgs(QStringLiteral("UMax_mpp=%.6g"), o.UMax_MPP),
    FormatArgs(QStringLiteral("UNominale=%.6g"), o.UNominale),
    FormatArgs(QStringLiteral("UMax=%.6g"), o.UMax),
    FormatArgs(QStringLiteral("IMax=%.6g"), o.IMax),
    FormatArgs(QStringLiteral("PMax_DC=%.6g"), o.PMax_DC),
    FormatArgs(QStringLiteral("PNominal_DC=%.6g"), o.PNominal_DC),
    FormatArgs(QStringLiteral("PMax_AC=%.6g"), o.PMax_AC),
    FormatArgs(QStringLiteral("PNominal_AC=%.6g"), o.PNominal_AC),
    FormatArgs(QStringLiteral("Rendement=%.6g"), o.Rendement),
    QString(),
  });
}

bool TOnduleur::LoadFromDB(TClientDataSet &aDataBase)
{
  if (!aDataBase.Active() || aDataBase.IsEmpty())
    return false;
  TOnduleurData data;
  try {
    data = ReadOnduleurRecord(aDataBase);
  } catch (const EQueltaError &) {
    UserDialogs().ShowMessage(QStringLiteral("Erreur lors de la lecture de la base"));
    return false;
  }
  SetOnduleur(data);
  return true;
}
