#pragma once
// The production records: one row of twelve monthly figures per installation and source.

#include "platform/DateUtils.h"

#include <QString>

#include <array>

class TdtmData;

// Twelve monthly production figures, January first.
using TMonthData = std::array<int, 12>;
enum class TPVGisData { pvgisProd, pvgisTemp };

// Source numbers of the production rows: 0 the PVGIS estimate, 2 PVGIS at optimal
// angles, 4 CalSol, 2·Y − 4004 the production measured in year Y (from 2007) and
// 2·Y − 4003 the SoDa estimate of year Y.
int YearToIDSource(int aYear);
int IDSourceToYear(int aIDSource);
// "PVGis" for source 0, else "P. " followed by the source's year.
QString SourceName(int aIDSource);

// The largest energy a month may hold, in kWh: far above any small installation, and
// twelve of them still sum within an integer.
constexpr int kMaxMonthProduction = 10'000'000;

// The production records of the current installation (aData.cdsData), one row per
// source in aData.cdsProd. Months run from 1 to 12; another month, or an energy outside
// 0 to kMaxMonthProduction kWh, raises EDatabaseError and writes nothing.
// Writing a month or a year saves the production table.
void SetProduction(TdtmData &aData, int aIDSource, int aMonth, int aProd);
// A year whose twelve months are all 0 writes nothing.
void SetProduction(TdtmData &aData, int aIDSource, const TMonthData &aMonths);
// False when the installation has no row of that source.
bool GetProduction(TdtmData &aData, int aIDSource, int aMonth, int &aProd);
bool GetProduction(TdtmData &aData, int aIDSource, TMonthData &aMonths);
// The PVGIS yearly production (kWh) times the price of a kWh.
double GetProductionTotal(TdtmData &aData);
// The PVGIS monthly production (kWh) or the monthly temperature (°C) of the current
// installation, interpolated at aDate through the three nearest mid-months.
double GetPVGisData(TdtmData &aData, TDateTime aDate, TPVGisData aKind);
// PVGIS production of a day and of a month (kWh), summed over the single-site view.
double GetProdDayPVGis(TdtmData &aData, TDateTime aDate);
double GetProdMonthPVGis(TdtmData &aData, int aMonth);
