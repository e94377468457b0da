#include "platform/DateUtils.h"

#include <cmath>

namespace {
// Julian day of 30 December 1899; a constant expression, so dates encoded while other
// constants are being initialised are right too.
constexpr QDate kEpoch = QDate::fromJulianDay(2415019);
constexpr double kMillisecondsPerDay = 86400000.0;

// 1 January 0001 and 1 January 10000: the calendar of the program's dates.
constexpr double kFirstDay = -693593.0;
constexpr double kPastLastDay = 2958466.0;

// The day of a value, or no date beyond the calendar (a value read from a file may be
// anything, infinities included).
QDate DayOf(TDateTime aValue)
{
  if (!IsValidDateTime(aValue))
    return {};
  return kEpoch.addDays(static_cast<qint64>(std::floor(aValue)));
}

qint64 MillisecondsOfDay(TDateTime aValue)
{
  if (!std::isfinite(aValue))
    return 0;
  const qint64 ms = std::llround((aValue - std::floor(aValue)) * kMillisecondsPerDay);
  return ms >= 86400000 ? 86399999 : ms;
}
}  // namespace

bool IsValidDateTime(TDateTime aValue) { return aValue >= kFirstDay && aValue < kPastLastDay; }

bool IsLeapYear(int aYear) { return QDate::isLeapYear(aYear); }

int DaysInAMonth(int aYear, int aMonth) { return QDate(aYear, aMonth, 1).daysInMonth(); }

TDateTime EncodeDate(int aYear, int aMonth, int aDay)
{
  return static_cast<double>(kEpoch.daysTo(QDate(aYear, aMonth, aDay)));
}

TDateTime EncodeTime(int aHour, int aMinute, int aSecond, int aMilliSecond)
{
  return (((aHour * 60.0 + aMinute) * 60.0 + aSecond) * 1000.0 + aMilliSecond) / kMillisecondsPerDay;
}

TDateTime EncodeDateTime(int aYear, int aMonth, int aDay, int aHour, int aMinute, int aSecond,
                         int aMilliSecond)
{
  return EncodeDate(aYear, aMonth, aDay) + EncodeTime(aHour, aMinute, aSecond, aMilliSecond);
}

TDateParts DecodeDate(TDateTime aValue)
{
  const QDate date = DayOf(aValue);
  if (!date.isValid())
    return {};
  return {date.year(), date.month(), date.day()};
}

TTimeParts DecodeTime(TDateTime aValue)
{
  qint64 ms = MillisecondsOfDay(aValue);
  TTimeParts parts;
  parts.Hour = static_cast<int>(ms / 3600000);
  ms %= 3600000;
  parts.Minute = static_cast<int>(ms / 60000);
  ms %= 60000;
  parts.Second = static_cast<int>(ms / 1000);
  parts.MilliSecond = static_cast<int>(ms % 1000);
  return parts;
}

int DayOfTheYear(TDateTime aValue) { return DayOf(aValue).dayOfYear(); }

int DayOfTheWeek(TDateTime aValue) { return DayOf(aValue).dayOfWeek(); }

TDateTime DateOf(TDateTime aValue) { return std::floor(aValue); }

TDateTime TimeOf(TDateTime aValue) { return aValue - std::floor(aValue); }

TDateTime ToDateTime(const QDateTime &aValue)
{
  const QDate date = aValue.date();
  const QTime time = aValue.time();
  return EncodeDate(date.year(), date.month(), date.day()) +
         EncodeTime(time.hour(), time.minute(), time.second(), time.msec());
}

QDateTime ToQDateTime(TDateTime aValue)
{
  const QDate date = DayOf(aValue);
  if (!date.isValid())
    return {};
  return QDateTime(date, QTime::fromMSecsSinceStartOfDay(static_cast<int>(MillisecondsOfDay(aValue))));
}

TDateTime Now() { return ToDateTime(QDateTime::currentDateTime()); }
