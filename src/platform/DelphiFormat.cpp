#include "platform/DelphiFormat.h"

#include "platform/FloatFormat.h"
#include "platform/Numbers.h"

#include <cstdlib>
#include <stdexcept>

namespace {

struct Conversion {
  bool leftAlign = false;
  int width = -1;
  int precision = -1;
  QChar type;
};

QString ApplyDecimal(QString aText, bool aDotDecimal)
{
  if (!aDotDecimal && DecimalSeparator() != QLatin1Char('.'))
    aText.replace(QLatin1Char('.'), DecimalSeparator());
  return aText;
}

QString FormatInteger(const QVariant &aArg, const Conversion &aConversion)
{
  const qlonglong value = aArg.toLongLong();
  QString digits = QString::number(value < 0 ? -value : value);
  if (aConversion.precision > digits.size())
    digits = QString(aConversion.precision - digits.size(), QLatin1Char('0')) + digits;
  return value < 0 ? QLatin1Char('-') + digits : digits;
}

// "d.dddE+ddd": the exponent always signed, with at least three digits.
QString ExponentNotation(double aValue, int aPrecision)
{
  const QString text = QString::number(aValue, 'E', qMax(aPrecision - 1, 0));
  const qsizetype e = text.indexOf(QLatin1Char('E'));
  const int exponent = text.mid(e + 1).toInt();
  return text.left(e) + QLatin1Char('E') + (exponent < 0 ? QLatin1Char('-') : QLatin1Char('+')) +
         QString::number(std::abs(exponent)).rightJustified(3, QLatin1Char('0'));
}

QString FormatReal(const QVariant &aArg, const Conversion &aConversion, bool aDotDecimal)
{
  const double value = aArg.toDouble();
  const QChar type = aConversion.type.toLower();
  QString text;
  if (type == QLatin1Char('f') || type == QLatin1Char('n'))
    text = QString::number(value, 'f', aConversion.precision < 0 ? 2 : aConversion.precision);
  else if (type == QLatin1Char('e'))
    text = ExponentNotation(value, aConversion.precision < 0 ? 15 : aConversion.precision);
  else
    return FloatToStrGeneral(value, aConversion.precision < 0 ? 15 : aConversion.precision, aDotDecimal);
  return ApplyDecimal(text, aDotDecimal);
}

QString FormatString(const QVariant &aArg, const Conversion &aConversion)
{
  const QString text = aArg.toString();
  return aConversion.precision >= 0 ? text.left(aConversion.precision) : text;
}

}  // namespace

QString Format(const QString &aFormat, const QVariantList &aArgs, bool aDotDecimal)
{
  QString out;
  int next = 0;
  for (int i = 0; i < aFormat.size(); ++i) {
    const QChar c = aFormat.at(i);
    if (c != QLatin1Char('%')) {
      out += c;
      continue;
    }
    if (++i >= aFormat.size())
      throw std::invalid_argument("Format: trailing %");
    if (aFormat.at(i) == QLatin1Char('%')) {
      out += QLatin1Char('%');
      continue;
    }
    Conversion conversion;
    if (aFormat.at(i) == QLatin1Char('-')) {
      conversion.leftAlign = true;
      ++i;
    }
    int width = 0;
    bool hasWidth = false;
    while (i < aFormat.size() && aFormat.at(i).isDigit()) {
      width = width * 10 + aFormat.at(i).digitValue();
      hasWidth = true;
      ++i;
    }
    if (hasWidth)
      conversion.width = width;
    if (i < aFormat.size() && aFormat.at(i) == QLatin1Char('.')) {
      ++i;
      int precision = 0;
      while (i < aFormat.size() && aFormat.at(i).isDigit())
        precision = precision * 10 + aFormat.at(i++).digitValue();
      conversion.precision = precision;
    }
    if (i >= aFormat.size())
      throw std::invalid_argument("Format: incomplete specifier");
    conversion.type = aFormat.at(i);
    if (next >= aArgs.size())
      throw std::invalid_argument("Format: missing argument");
    const QVariant &arg = aArgs.at(next++);
    QString field;
    switch (conversion.type.toLower().unicode()) {
    case 'd':
    case 'u':
      field = FormatInteger(arg, conversion);
      break;
    case 'x':
      field = QString::number(arg.toLongLong(), 16).toUpper();
      break;
    case 'f':
    case 'n':
    case 'e':
    case 'g':
      field = FormatReal(arg, conversion, aDotDecimal);
      break;
    case 's':
      field = FormatString(arg, conversion);
      break;
    default:
      throw std::invalid_argument("Format: unknown conversion");
    }
    if (conversion.width > field.size()) {
      const QString pad(conversion.width - field.size(), QLatin1Char(' '));
      field = conversion.leftAlign ? field + pad : pad + field;
    }
    out += field;
  }
  return out;
}
