#pragma once
// The text side of the numeric edit control: reading what the user typed, with the
// position of the first wrong character, and writing a value in one of its formats.

#include <QString>

// How a value is written when the control does not have the focus.
enum class TEditFormat { ffGeneral, ffFixed, ffNumber };

enum class TReadStatus { rsOK, rsSyntax, rsRange };

struct TNumberReading {
  TReadStatus Status = TReadStatus::rsOK;
  double Value = 0;
  // 1-based position of the first character that does not belong to the number.
  int ErrorPosition = 0;
};

// Reads the whole text as a decimal number with "." as separator: leading blanks,
// an optional sign, digits with an optional fraction, an optional exponent. A number
// beyond the range of a double (either way) is a range failure.
TNumberReading ReadDecimal(const QString &aText);

// The value in the given format with the user's decimal separator: general with
// aPrecision significant digits; fixed with aDigits decimals; number the same with
// thousands grouped. Fixed and number fall back to general when the integer part has
// more digits than aPrecision.
QString FloatToStrF(double aValue, TEditFormat aFormat, int aPrecision, int aDigits);
