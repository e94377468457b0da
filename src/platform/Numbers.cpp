#include "platform/Numbers.h"

#include <QLocale>

#include <cmath>
#include <limits>

std::int64_t RoundHalfEven(double aValue)
{
  // 2^63 is the first double beyond the range; converting it would be undefined.
  constexpr double kLimit = 9223372036854775808.0;
  const double rounded = std::nearbyint(aValue);
  if (!std::isfinite(rounded) || rounded >= kLimit || rounded < -kLimit)
    return 0;
  return static_cast<std::int64_t>(rounded);
}

int RoundToInt(double aValue)
{
  const std::int64_t rounded = RoundHalfEven(aValue);
  if (rounded > std::numeric_limits<int>::max() || rounded < std::numeric_limits<int>::min())
    return 0;
  return static_cast<int>(rounded);
}

QChar DecimalSeparator()
{
  const QString point = QLocale().decimalPoint();
  return point.isEmpty() ? QChar('.') : point.front();
}

bool TryParseNumber(const QString &aText, double &aValue)
{
  QString normalised = aText;
  normalised.removeIf([](QChar c) { return c.isSpace(); });
  normalised.replace(QLatin1Char(','), QLatin1Char('.'));
  if (normalised.isEmpty())
    return false;
  bool ok = false;
  const double parsed = QLocale::c().toDouble(normalised, &ok);
  if (!ok || !std::isfinite(parsed))
    return false;
  aValue = parsed;
  return true;
}

double NumberOrZero(const QString &aText)
{
  double value = 0;
  TryParseNumber(aText, value);
  return value;
}

QString FloatToStrLocal(double aValue, int aDecimals)
{
  QString text = QString::number(aValue, 'f', aDecimals);
  if (DecimalSeparator() != QLatin1Char('.'))
    text.replace(QLatin1Char('.'), DecimalSeparator());
  return text;
}
