#include "platform/Numbers.h"
#include "shell/CalSolClimFields.h"
#include "shell/DataFields.h"
#include "shell/ModuleFields.h"
#include "shell/dmData.h"
#include "solar/dmDataPVSite.h"
#include "solar/unRecordText.h"

namespace {

// The NOCT assumed when the module's is unknown, as the estimation method announces.
constexpr double kUnknownNoct = 45.0;

QVariant LookupText(const TClientDataSet &aTable, const QString &aKeyField, const QVariant &aKey,
                    const QString &aField)
{
  if (!aTable.Active() || aTable.FindField(aField) == nullptr)
    return {};
  return aTable.Lookup(aKeyField, aKey, aField);
}

TPVSite::TMonthValues MonthValues(const std::function<double(const QString &)> &aValue,
                                  QString (*aName)(int))
{
  TPVSite::TMonthValues values{};
  for (int month = 1; month <= 12; ++month)
    values[static_cast<std::size_t>(month - 1)] = static_cast<int>(RoundHalfEven(aValue(aName(month))));
  return values;
}

}  // namespace

void LoadPVSiteFromRecord(TPVSite &aSite, const TRecordField &aRecord,
                          const TClientDataSet &aModule, const TClientDataSet &aClimate)
{
  TGPSPosition position;
  position.Latitude = aRecord(DataField::kLatitude).toDouble();
  position.Longitude = aRecord(DataField::kLongitude).toDouble();
  position.Altitude = aRecord(DataField::kAltitude).toInt();
  position.Orientation = aRecord(DataField::kOrientation).toInt();
  position.Inclinaison = aRecord(DataField::kInclinaison).toInt();
  aSite.SetPosition(position);
  aSite.SetPuissance(aRecord(DataField::kPuissance).toDouble());

  const QVariant module = aRecord(DataField::kID_Module);
  aSite.SetTempCoeffPuissance(
      RecordTextToNumber(LookupText(aModule, ModuleField::kID, module, ModuleField::kChutePuissance)));
  const double noct = RecordTextToNumber(LookupText(aModule, ModuleField::kID, module, ModuleField::kNOCT));
  aSite.SetNoct(noct == 0 ? kUnknownNoct : noct);

  aSite.SetArrayTemperature(
      MonthValues([&](const QString &field) { return aRecord(field).toDouble(); }, DataField::Temp));
  const QVariant station = aRecord(DataField::kCalSolID);
  aSite.SetArrayHR(MonthValues(
      [&](const QString &field) {
        return RecordTextToNumber(LookupText(aClimate, CalSolClimField::kID, station, field));
      },
      CalSolClimField::HR));
}
