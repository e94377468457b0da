// The number readers and writers under a French and an English locale: the first byte
// picks the locale and a precision, the rest is the text read, then written back with
// the general form and with the display format the text itself makes.

#include "FuzzSupport.h"

#include "platform/FloatFormat.h"
#include "platform/Numbers.h"
#include "shell/unRoutine.h"

#include <QLocale>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
  if (size == 0)
    return 0;
  const std::uint8_t choice = data[0];
  QLocale::setDefault(QLocale(choice & 1 ? QStringLiteral("en_US") : QStringLiteral("fr_FR")));
  // A precision anywhere in the int range, the small ones most often.
  const int precision = choice & 2 ? (choice >> 2) - 8 : static_cast<int>(0x7FFFFFFFu >> (choice >> 3));
  const QString text = QString::fromUtf8(Fuzz::Bytes(data + 1, size - 1));

  double value = 0;
  if (TryParseNumber(text, value)) {
    (void)FloatToStrGeneral(value, precision);
    (void)FloatToStrGeneral(value, precision, true);
    (void)FloatToStrLocal(value, precision % 40);
    (void)RoundHalfEven(value);
    (void)RoundToInt(value);
  }
  try {
    value = StrToFloatLocal(text);
    (void)FormatFloat(text.left(24), value);
  } catch (const EConvertError &) {
    value = 0;
  }
  (void)DegreeToDMS(DMSToDegree(text));
  return 0;
}
