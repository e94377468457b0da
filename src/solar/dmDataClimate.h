#pragma once
// The climate stations of the data module.

#include "platform/DateUtils.h"

class TdtmData;
struct TGPSPosition;

// "ID" of the climate station nearest to aPosition (plain squared difference of
// degrees); 1 when none lies within about 31.6 degrees.
int FindNearestClimateStation(TdtmData &aData, const TGPSPosition &aPosition);
// Relative humidity (%) of station aCalSolID interpolated at aDate; 0 without station.
double GetClimateHR(TdtmData &aData, int aCalSolID, TDateTime aDate);
