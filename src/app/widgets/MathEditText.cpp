#include "app/widgets/MathEditText.h"

#include "platform/FloatFormat.h"

#include <charconv>
#include <cmath>
#include <string>

namespace {
bool IsDigit(QChar aC) { return aC >= QLatin1Char('0') && aC <= QLatin1Char('9'); }

bool IsSign(QChar aC) { return aC == QLatin1Char('+') || aC == QLatin1Char('-'); }

// Moves aPos past the digits found there; tells whether there was one.
bool SkipDigits(const QString &aText, qsizetype &aPos)
{
  const qsizetype start = aPos;
  while (aPos < aText.size() && IsDigit(aText[aPos]))
    ++aPos;
  return aPos > start;
}

TNumberReading SyntaxError(qsizetype aPos)
{
  TNumberReading reading;
  reading.Status = TReadStatus::rsSyntax;
  reading.ErrorPosition = static_cast<int>(aPos) + 1;
  return reading;
}
}  // namespace

TNumberReading ReadDecimal(const QString &aText)
{
  qsizetype pos = 0;
  while (pos < aText.size() && aText[pos] == QLatin1Char(' '))
    ++pos;
  const qsizetype start = pos;
  if (pos < aText.size() && IsSign(aText[pos]))
    ++pos;
  const qsizetype mantissa = pos;
  bool hasDigits = SkipDigits(aText, pos);
  if (pos < aText.size() && aText[pos] == QLatin1Char('.')) {
    ++pos;
    hasDigits = SkipDigits(aText, pos) || hasDigits;
  }
  if (!hasDigits)
    return SyntaxError(mantissa);
  if (pos < aText.size() && (aText[pos] == QLatin1Char('e') || aText[pos] == QLatin1Char('E'))) {
    ++pos;
    if (pos < aText.size() && IsSign(aText[pos]))
      ++pos;
    if (!SkipDigits(aText, pos))
      return SyntaxError(pos);
  }
  if (pos < aText.size())
    return SyntaxError(pos);

  // Only ASCII is left; from_chars reads neither a "+" sign nor the user's locale.
  std::string number = aText.mid(start).toStdString();
  if (number.front() == '+')
    number.erase(0, 1);
  TNumberReading reading;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), reading.Value);
  if (error == std::errc::result_out_of_range || !std::isfinite(reading.Value)) {
    reading.Status = TReadStatus::rsRange;
    reading.Value = 0;
  }
  return reading;
}

QString FloatToStrF(double aValue, TEditFormat aFormat, int aPrecision, int aDigits)
{
  const bool fitsFixed = std::isfinite(aValue) && aPrecision > 0 && aPrecision <= kMaxGeneralPrecision &&
                         std::fabs(aValue) < std::pow(10.0, aPrecision);
  if (aFormat == TEditFormat::ffGeneral || !fitsFixed)
    return FloatToStrGeneral(aValue, aPrecision);
  const QString decimals = aDigits > 0 ? QStringLiteral(".") + QString(aDigits, QLatin1Char('0')) : QString();
  const QString integer = aFormat == TEditFormat::ffNumber ? QStringLiteral("#,##0") : QStringLiteral("0");
  return FormatFloat(integer + decimals, aValue);
}
