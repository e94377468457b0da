#include "shell/dmData.h"

#include "platform/Numbers.h"
#include "shell/DataFields.h"
#include "shell/OnduleurFields.h"
#include "shell/dmDataLookups.h"

namespace {

// The inverter catalogue row of the current installation, one field of it.
QVariant OnduleurValue(TdtmData &aData, const QString &aField)
{
  if (!aData.cdsOnduleur->Active() || !aData.cdsData->Active() || aData.cdsData->IsEmpty())
    return {};
  const QVariant onduleur = aData.cdsData->FieldByName(DataField::kID_Onduleur).AsVariant();
  return aData.cdsOnduleur->Lookup(OnduleurField::kID, onduleur, aField);
}

}  // namespace

double CatalogueNumber(const QVariant &aValue)
{
  return NumberOrZero(aValue.toString());
}

double TdtmData::GetRendementOnduleur()
{
  const double efficiency = CatalogueNumber(OnduleurValue(*this, OnduleurField::kRendementEuroEta));
  return efficiency == 0.0 ? 94.0 : efficiency;
}

double TdtmData::GetPOnduleurACMax()
{
  double power = CatalogueNumber(OnduleurValue(*this, OnduleurField::kPuissanceACMax));
  if (power == 0.0)
    power = CatalogueNumber(OnduleurValue(*this, OnduleurField::kPuissanceACNom));
  if (power == 0.0)
    return 0.0;
  return power * cdsData->FieldByName(DataField::kNb_Onduleur).AsInteger() * 1000.0;
}

double TdtmData::Puissance()
{
  if (!cdsData->Active() || cdsData->IsEmpty())
    return 0.0;
  return cdsData->FieldByName(DataField::kPuissance).AsFloat();
}
