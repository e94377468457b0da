#pragma once
// Small stateless routines shared by several subsystems: local time offset with European
// summer time, degrees-minutes-seconds texts, tolerant number reading, file-name cleaning
// and the quadratic interpolation of monthly values.

#include "platform/DateUtils.h"
#include "platform/QueltaError.h"

#include <QString>

#include <functional>

// A text that is not a number.
class EConvertError : public EQueltaError {
public:
  using EQueltaError::EQueltaError;
};

struct TInterpPoint {
  double X = 0;  // day of the year, possibly shifted by ±365 across the year's ends
  double Y = 0;  // month number, replaced by the caller with a monthly value
};

// The operating system's standard time-zone bias in minutes (universal = local + bias).
int SystemStandardBias();
// Replaces the bias source (tests); an empty function restores the system's.
void SetStandardBiasSource(std::function<int()> aSource);

// Minutes to add to universal time to get local time at the given local date-time.
int GetTimeZoneOffset(TDateTime aDate);

double DMSToDegree(const QString &aText);
QString DegreeToDMS(double aDegrees);

// Reads a number written with either decimal separator; an empty text gives 0;
// anything else that is not a number raises EConvertError.
double StrToFloatLocal(const QString &aText);

void CleanFileName(QString &aName);

double InterpolateQuadratic(const TInterpPoint &aP1, const TInterpPoint &aP2, const TInterpPoint &aP3,
                            double aX);
void GetMonthPoints(TDateTime aDate, TInterpPoint &aP1, TInterpPoint &aP2, TInterpPoint &aP3);
