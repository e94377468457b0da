#pragma once
// The theoretical production of the installations of the data module, written into its
// results table.

#include "platform/DateUtils.h"
#include "solar/SimulationRun.h"
#include "solar/unPVSite.h"

#include <vector>

class TdtmData;

// Theoretical production of the current installation, or of all installations of its
// site when the single-site view is on, written into aData.cdsOnduleurAnalytic: one row
// per 5 minutes from 05:00 to 22:00 local time (tiDay), or one row per day (tiMonth,
// tiYear). aAngstrom is a TAngstromCoeff position; shade times are local clock times
// (0 = none). Gives the period's surplus (kWh) and production duration (hours).
// E_NoRiseSet ends a month or year run; the rows already written stay.
void FillAnalyticIrradiance(TdtmData &aData, int aAngstrom, double aRendementOnduleur, double aTemp,
                            TDateTime aDate, TDateTime aMaskMatin, TDateTime aMaskSoir,
                            TTimeInterval aTime, bool aUsePMax, double &aSurplus, double &aTimeProd);

// A run taken apart, so that its computation can go on away from the tables: the site
// models of the group, set up for the run in the list and copied, and the period.
struct TAnalyticRun {
  std::vector<TPVSite> Sites;
  TSimulationPeriod Period;

  // The pure part of the run; touches nothing but the copies. E_NoRiseSet ends a month
  // or year run with the rows already computed left in aResult.
  void Run(TSimulationResult &aResult);
};

// Sets up the site models of the group as FillAnalyticIrradiance does and copies them.
TAnalyticRun PrepareAnalyticRun(TdtmData &aData, int aAngstrom, double aRendementOnduleur, double aTemp,
                                TDateTime aDate, TDateTime aMaskMatin, TDateTime aMaskSoir,
                                TTimeInterval aTime, bool aUsePMax);
// Replaces the rows of aData.cdsOnduleurAnalytic with those of aResult.
void WriteAnalyticResult(TdtmData &aData, const TSimulationResult &aResult, double aPuissanceFond);
