#pragma once
// Date-times as day counts since 30 December 1899; the fraction is the time of day.

#include <QDateTime>

using TDateTime = double;

inline constexpr double kMinutesPerDay = 1440.0;
inline constexpr double kHoursPerDay = 24.0;

// t moved by a number of minutes (negative: earlier).
constexpr TDateTime IncMinute(TDateTime t, double minutes) { return t + minutes / kMinutesPerDay; }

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

bool IsLeapYear(int year);
int DaysInAMonth(int year, int month);
TDateTime EncodeDate(int year, int month, int day);
TDateTime EncodeTime(int hour, int minute, int second, int milliSecond = 0);
TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second,
                         int milliSecond = 0);
// A value from 1 January 0001 up to the end of 31 December 9999. Every conversion below
// takes any value: one outside that range (or no number) has no date, so it decodes as
// all zeros, has day 0 of the year and of the week, and converts to an invalid QDateTime.
bool IsValidDateTime(TDateTime value);
TDateParts DecodeDate(TDateTime value);
TTimeParts DecodeTime(TDateTime value);
// 1 for 1 January.
int DayOfTheYear(TDateTime value);
// ISO numbering: Monday 1 … Sunday 7.
int DayOfTheWeek(TDateTime value);
TDateTime DateOf(TDateTime value);
TDateTime TimeOf(TDateTime value);
TDateTime ToDateTime(const QDateTime &value);
QDateTime ToQDateTime(TDateTime value);
TDateTime Now();
