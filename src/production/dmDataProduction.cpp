#include "production/dmDataProduction.h"

#include "platform/DelphiFormat.h"
#include "platform/Numbers.h"
#include "shell/DataFields.h"
#include "shell/DataSetGuards.h"
#include "shell/ProdFields.h"
#include "shell/dmData.h"
#include "shell/unRoutine.h"

#include <algorithm>
#include <limits>

namespace {

const int kPVGisSource = 0;

void CheckMonth(int aMonth)
{
  if (aMonth < 1 || aMonth > 12)
    throw EDatabaseError(FormatArgs(QStringLiteral("Mois invalide : %d"), aMonth));
}

void CheckMonthProduction(int aProd)
{
  if (aProd < 0 || aProd > kMaxMonthProduction)
    throw EDatabaseError(FormatArgs(QStringLiteral("Production mensuelle invalide : %d kWh (de 0 à %d kWh)"),
                                    aProd, kMaxMonthProduction));
}

// Summed again from the months rather than updated: an older file may hold any total,
// and any month, so the sum is taken wide and kept within an integer.
int MonthsTotal(const TClientDataSet &aProd)
{
  qint64 total = 0;
  for (int month = 1; month <= 12; ++month)
    total += aProd.FieldByName(ProdField::Mois(month)).AsInteger();
  return static_cast<int>(std::clamp<qint64>(total, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

int YearToIDSource(int aYear) { return 2 * aYear - 4004; }

int IDSourceToYear(int aIDSource)
{
  return aIDSource % 2 == 0 ? 2007 + (aIDSource - 10) / 2 : 2007 + (aIDSource - 11) / 2;
}

QString SourceName(int aIDSource)
{
  if (aIDSource == kPVGisSource)
    return QStringLiteral("PVGis");
  return FormatArgs(QStringLiteral("P. %d"), IDSourceToYear(aIDSource));
}

namespace {

// Moves the production table to the row of source aIDSource of the current installation;
// with aCreate, opens that row for editing, appending it when missing.
bool LocateProduction(TdtmData &aData, int aIDSource, bool aCreate)
{
  // The production table follows the current installation only while notifications run.
  const TControlsResumed resumed(*aData.cdsData);
  const int id = aData.cdsData->FieldByName(DataField::kID).AsInteger();
  const bool found =
      aData.cdsProd->Locate(ProdField::kKey, QVariantList{id, aIDSource});
  if (!aCreate)
    return found;
  if (found) {
    aData.cdsProd->Edit();
  } else {
    aData.cdsProd->Append();
    try {
      aData.cdsProd->FieldByName(ProdField::kID_Producteur).SetAsInteger(id);
      aData.cdsProd->FieldByName(ProdField::kID_Source).SetAsInteger(aIDSource);
      aData.cdsProd->FieldByName(ProdField::kSource).SetAsString(SourceName(aIDSource));
    } catch (...) {
      // A key the table refuses must not leave a half-made row to be posted by the next move.
      aData.cdsProd->Cancel();
      throw;
    }
  }
  return true;
}

}  // namespace

void SetProduction(TdtmData &aData, int aIDSource, int aMonth, int aProd)
{
  CheckMonth(aMonth);
  CheckMonthProduction(aProd);
  LocateProduction(aData, aIDSource, true);
  aData.cdsProd->FieldByName(ProdField::Mois(aMonth)).SetAsInteger(aProd);
  aData.cdsProd->FieldByName(ProdField::kTotal).SetAsInteger(MonthsTotal(*aData.cdsProd));
  aData.cdsProd->Post();
  aData.cdsProd->SaveToFile(QString(), TDataPacketFormat::dfBinary, true);
}

void SetProduction(TdtmData &aData, int aIDSource, const TMonthData &aMonths)
{
  int sum = 0;
  for (const int value : aMonths) {
    CheckMonthProduction(value);
    sum += value;
  }
  // A year without data leaves no empty row behind.
  if (sum == 0)
    return;
  LocateProduction(aData, aIDSource, true);
  for (int month = 1; month <= 12; ++month)
    aData.cdsProd->FieldByName(ProdField::Mois(month)).SetAsInteger(aMonths[month - 1]);
  aData.cdsProd->FieldByName(ProdField::kTotal).SetAsInteger(sum);
  aData.cdsProd->Post();
  aData.cdsProd->SaveToFile(QString(), TDataPacketFormat::dfBinary, true);
}

bool GetProduction(TdtmData &aData, int aIDSource, int aMonth, int &aProd)
{
  CheckMonth(aMonth);
  if (!LocateProduction(aData, aIDSource, false))
    return false;
  aProd = aData.cdsProd->FieldByName(ProdField::Mois(aMonth)).AsInteger();
  return true;
}

bool GetProduction(TdtmData &aData, int aIDSource, TMonthData &aMonths)
{
  if (!LocateProduction(aData, aIDSource, false))
    return false;
  for (int month = 1; month <= 12; ++month)
    aMonths[month - 1] = aData.cdsProd->FieldByName(ProdField::Mois(month)).AsInteger();
  return true;
}

double GetProductionTotal(TdtmData &aData)
{
  const double production = aData.cdsData->FieldByName(DataField::kProduction).AsFloat();
  const double price = aData.cdsData->FieldByName(DataField::kPrix_kWh).AsFloat();
  return static_cast<double>(RoundHalfEven(production)) * price;
}

double GetPVGisData(TdtmData &aData, TDateTime aDate, TPVGisData aKind)
{
  TInterpPoint points[3];
  GetMonthPoints(aDate, points[0], points[1], points[2]);
  if (aKind == TPVGisData::pvgisTemp) {
    for (TInterpPoint &point : points)
      point.Y = aData.cdsData->FieldByName(DataField::Temp(static_cast<int>(point.Y))).AsFloat();
  } else {
    if (!LocateProduction(aData, kPVGisSource, false))
      return 0.0;
    for (TInterpPoint &point : points)
      point.Y = aData.cdsProd->FieldByName(ProdField::Mois(static_cast<int>(point.Y))).AsInteger();
  }
  return InterpolateQuadratic(points[0], points[1], points[2], DayOfTheYear(aDate));
}

double GetProdDayPVGis(TdtmData &aData, TDateTime aDate)
{
  return aData.SumOverSite([&aData, aDate] { return GetPVGisData(aData, aDate, TPVGisData::pvgisProd); });
}

double GetProdMonthPVGis(TdtmData &aData, int aMonth)
{
  CheckMonth(aMonth);
  return aData.SumOverSite([&aData, aMonth] {
    return LocateProduction(aData, kPVGisSource, false)
               ? aData.cdsProd->FieldByName(ProdField::Mois(aMonth)).AsInteger()
               : 0.0;
  });
}
