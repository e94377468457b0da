#include "platform/DateUtils.h"

#include <cmath>

namespace {
// Julian day of 30 December 1899; a constant expression, so dates encoded while other
// constants are being initialised are right too.
constexpr QDate kEpoch = QDate::fromJulianDay(2415019);
constexpr double kMillisecondsPerDay = 86400000.0;

// The whole-day part, counted toward minus infinity for times before the epoch is not
// used by the program; times are always positive day counts.
qint64 WholeDays(TDateTime aValue) { return static_cast<qint64>(std::floor(aValue)); }

qint64 MillisecondsOfDay(TDateTime aValue)
{
  const qint64 ms = std::llround((aValue - std::floor(aValue)) * kMillisecondsPerDay);
  return ms >= 86400000 ? 86399999 : ms;
}
}  // namespace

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
  const QDate date = kEpoch.addDays(WholeDays(aValue));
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

int DayOfTheYear(TDateTime aValue) { return kEpoch.addDays(WholeDays(aValue)).dayOfYear(); }

int DayOfTheWeek(TDateTime aValue) { return kEpoch.addDays(WholeDays(aValue)).dayOfWeek(); }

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
  const QDate date = kEpoch.addDays(WholeDays(aValue));
  return QDateTime(date, QTime::fromMSecsSinceStartOfDay(static_cast<int>(MillisecondsOfDay(aValue))));
}

TDateTime Now() { return ToDateTime(QDateTime::currentDateTime()); }
