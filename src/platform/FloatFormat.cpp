#include "platform/FloatFormat.h"

#include "platform/Numbers.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace {
bool IsPlaceholder(QChar aC)
{
  return aC == QLatin1Char('0') || aC == QLatin1Char('#') || aC == QLatin1Char('.') ||
         aC == QLatin1Char(',');
}

QString Unquoted(QString aLiteral)
{
  aLiteral.remove(QLatin1Char('"'));
  aLiteral.remove(QLatin1Char('\''));
  return aLiteral;
}

QString Grouped(const QString &aDigits)
{
  const QString separator = QLocale().groupSeparator();
  QString result;
  const int count = static_cast<int>(aDigits.size());
  for (int i = 0; i < count; ++i) {
    if (i > 0 && (count - i) % 3 == 0)
      result += separator;
    result += aDigits[i];
  }
  return result;
}
// A non-negative value with the given number of decimals, rounded the way Delphi does:
// from its 15 significant digits, halves away from zero (so 12.345 gives 12.35).
QString FixedDecimals(double aValue, int aDecimals)
{
  const QString scientific = QString::number(aValue, 'e', 14);
  const qsizetype e = scientific.indexOf(QLatin1Char('e'));
  QString digits = scientific.left(e).remove(QLatin1Char('.'));
  int integerDigits = scientific.mid(e + 1).toInt() + 1;
  const int keep = integerDigits + aDecimals;
  if (keep < 0)
    return aDecimals > 0 ? QStringLiteral("0.") + QString(aDecimals, QLatin1Char('0'))
                        : QStringLiteral("0");
  const bool roundUp = keep < digits.size() && digits[keep] >= QLatin1Char('5');
  digits.truncate(keep);
  if (roundUp) {
    int i = static_cast<int>(digits.size()) - 1;
    while (i >= 0 && digits[i] == QLatin1Char('9'))
      digits[i--] = QLatin1Char('0');
    if (i >= 0) {
      digits[i] = QChar(digits[i].unicode() + 1);
    } else {
      digits.prepend(QLatin1Char('1'));
      ++integerDigits;
    }
  }
  while (digits.size() < integerDigits + aDecimals)
    digits.append(QLatin1Char('0'));
  if (integerDigits <= 0) {
    digits.prepend(QString(-integerDigits, QLatin1Char('0')));
    integerDigits = 0;
  }
  const QString integerPart = integerDigits == 0 ? QStringLiteral("0") : digits.left(integerDigits);
  return aDecimals > 0 ? integerPart + QLatin1Char('.') + digits.mid(integerDigits) : integerPart;
}

QString WithoutTrailingZeros(QString aText)
{
  if (aText.contains(QLatin1Char('.'))) {
    while (aText.endsWith(QLatin1Char('0')))
      aText.chop(1);
    if (aText.endsWith(QLatin1Char('.')))
      aText.chop(1);
  }
  return aText;
}

QString GeneralWithDot(double aValue, int aPrecision)
{
  if (aValue == 0.0)
    return QStringLiteral("0");
  if (!std::isfinite(aValue))
    return QString::number(aValue);
  const int digits = aPrecision > 0 ? std::min(aPrecision, kMaxGeneralPrecision) : 15;
  // The decimal exponent of the value once rounded to the digits written.
  const QString scientific = QString::number(aValue, 'e', digits - 1);
  const qsizetype e = scientific.indexOf(QLatin1Char('e'));
  const int exponent = scientific.mid(e + 1).toInt();
  if (exponent + 1 > digits || std::fabs(aValue) < 0.00001)
    return WithoutTrailingZeros(scientific.left(e)) + QLatin1Char('E') + QString::number(exponent);
  const QString fixed = WithoutTrailingZeros(QString::number(aValue, 'f', std::max(digits - exponent - 1, 0)));
  return fixed == QLatin1String("-0") ? QStringLiteral("0") : fixed;
}

}  // namespace

QString FloatToStrGeneral(double aValue, int aPrecision, bool aDotDecimal)
{
  QString text = GeneralWithDot(aValue, aPrecision);
  if (!aDotDecimal && DecimalSeparator() != QLatin1Char('.'))
    text.replace(QLatin1Char('.'), DecimalSeparator());
  return text;
}

QString FormatFloat(const QString &aFormat, double aValue)
{
  const QString section = aFormat.section(QLatin1Char(';'), 0, 0);
  int first = -1;
  int last = -1;
  for (int i = 0; i < section.size(); ++i) {
    if (IsPlaceholder(section[i])) {
      if (first < 0)
        first = i;
      last = i;
    }
  }
  if (first < 0 || !std::isfinite(aValue))
    return FloatToStrGeneral(aValue);

  const QString pattern = section.mid(first, last - first + 1);
  const qsizetype point = pattern.indexOf(QLatin1Char('.'));
  const QString integerPattern = point < 0 ? pattern : pattern.left(point);
  const QString fractionPattern = point < 0 ? QString() : pattern.mid(point + 1);
  const int minIntegerDigits = static_cast<int>(integerPattern.count(QLatin1Char('0')));
  const bool grouping = integerPattern.contains(QLatin1Char(','));
  const int minDecimals = static_cast<int>(fractionPattern.count(QLatin1Char('0')));
  const int maxDecimals = minDecimals + static_cast<int>(fractionPattern.count(QLatin1Char('#')));

  const QString fixed = FixedDecimals(std::fabs(aValue), maxDecimals);
  QString integerDigits = fixed.section(QLatin1Char('.'), 0, 0);
  QString decimals = maxDecimals > 0 ? fixed.section(QLatin1Char('.'), 1, 1) : QString();
  while (decimals.size() > minDecimals && decimals.endsWith(QLatin1Char('0')))
    decimals.chop(1);
  const bool isZero = integerDigits.count(QLatin1Char('0')) == integerDigits.size() &&
                      decimals.count(QLatin1Char('0')) == decimals.size();
  if (integerDigits == QLatin1String("0") && minIntegerDigits == 0)
    integerDigits.clear();
  while (integerDigits.size() < minIntegerDigits)
    integerDigits.prepend(QLatin1Char('0'));
  if (grouping)
    integerDigits = Grouped(integerDigits);

  QString number = integerDigits;
  if (!decimals.isEmpty())
    number += DecimalSeparator() + decimals;
  if (aValue < 0 && !isZero)
    number.prepend(QLatin1Char('-'));
  return Unquoted(section.left(first)) + number + Unquoted(section.mid(last + 1));
}
