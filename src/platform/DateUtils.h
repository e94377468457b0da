#pragma once
// Date-times as day counts since 30 December 1899; the fraction is the time of day.

#include <QDateTime>

using TDateTime = double;

inline constexpr double kMinutesPerDay = 1440.0;
inline constexpr double kHoursPerDay = 24.0;

// t moved by a number of minutes (negative: earlier).
constexpr TDateTime IncMinute(TDateTime aT, double aMinutes) { return aT + aMinutes / kMinutesPerDay; }

struct TDateParts {
  int Year = 0;
  int Month = 0;
  int Day = 0;
};

struct TTimeParts {
  int Hour = 0;
  int Minute = 0;
  int Second = 0;
  int MilliSecond = 0;
};

bool IsLeapYear(int aYear);
int DaysInAMonth(int aYear, int aMonth);
TDateTime EncodeDate(int aYear, int aMonth, int aDay);
TDateTime EncodeTime(int aHour, int aMinute, int aSecond, int aMilliSecond = 0);
TDateTime EncodeDateTime(int aYear, int aMonth, int aDay, int aHour, int aMinute, int aSecond,
                         int aMilliSecond = 0);
// A value from 1 January 0001 up to the end of 31 December 9999. Every conversion below
// takes any value: one outside that range (or no number) has no date, so it decodes as
// all zeros, has day 0 of the year and of the week, and converts to an invalid QDateTime.
bool IsValidDateTime(TDateTime aValue);
TDateParts DecodeDate(TDateTime aValue);
TTimeParts DecodeTime(TDateTime aValue);
// 1 for 1 January.
int DayOfTheYear(TDateTime aValue);
// ISO numbering: Monday 1 … Sunday 7.
int DayOfTheWeek(TDateTime aValue);
TDateTime DateOf(TDateTime aValue);
TDateTime TimeOf(TDateTime aValue);
TDateTime ToDateTime(const QDateTime &aValue);
QDateTime ToQDateTime(TDateTime aValue);
TDateTime Now();
