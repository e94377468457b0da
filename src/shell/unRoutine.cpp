#include "shell/unRoutine.h"

#include "platform/DateUtils.h"
#include "platform/DelphiFormat.h"
#include "platform/Numbers.h"

#include <QDateTime>
#include <QLocale>
#include <QTimeZone>

#include <cmath>

namespace {

std::function<int()> &BiasSource()
{
  static std::function<int()> source;
  return source;
}

int CurrentBias() { return BiasSource() ? BiasSource()() : SystemStandardBias(); }

// The last Sunday of the month at 0:00 (the month is March or October, 31 days long).
TDateTime LastSundayOf(int aYear, int aMonth)
{
  const TDateTime last = EncodeDate(aYear, aMonth, 31);
  const int weekDay = DayOfTheWeek(last);  // Monday 1 … Sunday 7
  return weekDay == 7 ? last : last - weekDay;
}

bool ReadWholeNumber(const QString &aText, int &aValue)
{
  bool ok = false;
  aValue = aText.trimmed().toInt(&ok);
  return ok;
}

int DayOf15th(int aYear, int aMonth) { return DayOfTheYear(EncodeDate(aYear, aMonth, 15)); }

}  // namespace

int SystemStandardBias()
{
  const QTimeZone zone = QTimeZone::systemTimeZone();
  return -zone.standardTimeOffset(QDateTime::currentDateTime()) / 60;
}

void SetStandardBiasSource(std::function<int()> aSource) { BiasSource() = std::move(aSource); }

int GetTimeZoneOffset(TDateTime aDate)
{
  const int bias = CurrentBias();
  const int year = DecodeDate(aDate).Year;
  if (aDate < LastSundayOf(year, 3))
    return -bias;
  if (aDate < LastSundayOf(year, 10))
    return 60 - bias;
  return -bias;
}

double DMSToDegree(const QString &aText)
{
  const qsizetype degreeEnd = aText.indexOf(QChar(0x00B0));
  if (degreeEnd < 0)
    return 0;
  const qsizetype minuteEnd = aText.indexOf(QLatin1Char('\''), degreeEnd + 1);
  if (minuteEnd < 0)
    return 0;
  const qsizetype secondEnd = aText.indexOf(QLatin1Char('"'), minuteEnd + 1);
  if (secondEnd < 0)
    return 0;
  int degrees = 0;
  int minutes = 0;
  int seconds = 0;
  if (!ReadWholeNumber(aText.left(degreeEnd), degrees) ||
      !ReadWholeNumber(aText.mid(degreeEnd + 1, minuteEnd - degreeEnd - 1), minutes) ||
      !ReadWholeNumber(aText.mid(minuteEnd + 1, secondEnd - minuteEnd - 1), seconds))
    return 0;
  return degrees + minutes / 60.0 + seconds / 3600.0;
}

QString DegreeToDMS(double aDegrees)
{
  const std::int64_t total = RoundHalfEven(std::fabs(aDegrees) * 3600.0);
  const std::int64_t seconds = total % 60;
  const std::int64_t minutes = ((total - seconds) / 60) % 60;
  const std::int64_t whole = (total - seconds - 60 * minutes) / 3600;
  return FormatArgs(QStringLiteral("%.2d°%.2d'%.2d\""), whole, minutes, seconds);
}

double StrToFloatLocal(const QString &aText)
{
  if (aText.isEmpty())
    return 0;
  QString normalised = aText;
  if (DecimalSeparator() == QLatin1Char('.'))
    normalised.replace(QLatin1Char(','), QLatin1Char('.'));
  else
    normalised.replace(QLatin1Char('.'), DecimalSeparator());
  bool ok = false;
  const double value = QLocale().toDouble(normalised.trimmed(), &ok);
  // "inf", "nan" and overflowing texts are no figure a caller can compute with.
  if (!ok || !std::isfinite(value))
    throw EConvertError(FormatArgs(QStringLiteral("'%s' n'est pas une valeur numérique correcte"), aText));
  return value;
}

void CleanFileName(QString &aName)
{
  static const QString kForbidden = QStringLiteral("/\\:=*?\"<>|");
  for (QChar &c : aName)
    if (kForbidden.contains(c))
      c = QLatin1Char('_');
}

double InterpolateQuadratic(const TInterpPoint &aP1, const TInterpPoint &aP2, const TInterpPoint &aP3,
                            double aX)
{
  const double l1 = (aX - aP2.X) * (aX - aP3.X) / ((aP1.X - aP2.X) * (aP1.X - aP3.X));
  const double l2 = (aX - aP1.X) * (aX - aP3.X) / ((aP2.X - aP1.X) * (aP2.X - aP3.X));
  const double l3 = (aX - aP1.X) * (aX - aP2.X) / ((aP3.X - aP1.X) * (aP3.X - aP2.X));
  return aP1.Y * l1 + aP2.Y * l2 + aP3.Y * l3;
}

void GetMonthPoints(TDateTime aDate, TInterpPoint &aP1, TInterpPoint &aP2, TInterpPoint &aP3)
{
  const TDateParts parts = DecodeDate(aDate);
  const int y = parts.Year;
  const int m = parts.Month;
  // The neighbouring year's point sits as many days away as that year really has.
  const auto daysIn = [](int aYear) { return IsLeapYear(aYear) ? 366 : 365; };
  aP2 = {static_cast<double>(DayOf15th(y, m)), static_cast<double>(m)};
  aP1 = m >= 2 ? TInterpPoint{static_cast<double>(DayOf15th(y, m - 1)), static_cast<double>(m - 1)}
              : TInterpPoint{static_cast<double>(DayOf15th(y - 1, 12) - daysIn(y - 1)), 12.0};
  aP3 = m <= 11 ? TInterpPoint{static_cast<double>(DayOf15th(y, m + 1)), static_cast<double>(m + 1)}
               : TInterpPoint{static_cast<double>(DayOf15th(y + 1, 1) + daysIn(y)), 1.0};
}
