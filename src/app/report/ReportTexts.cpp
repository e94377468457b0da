#include "app/report/ReportTexts.h"

#include "platform/DelphiFormat.h"
#include "platform/Numbers.h"
#include "shell/unRoutine.h"

#include <QStringList>

#include <cmath>

namespace {
const QStringList kShortMonths = {
    QStringLiteral("janv."), QStringLiteral("févr."), QStringLiteral("mars"), QStringLiteral("avr."),
    QStringLiteral("mai"),   QStringLiteral("juin"),  QStringLiteral("juil."), QStringLiteral("août"),
    QStringLiteral("sept."), QStringLiteral("oct."),  QStringLiteral("nov."), QStringLiteral("déc.")};
const QStringList kLongMonths = {
    QStringLiteral("janvier"), QStringLiteral("février"), QStringLiteral("mars"),     QStringLiteral("avril"),
    QStringLiteral("mai"),     QStringLiteral("juin"),    QStringLiteral("juillet"),  QStringLiteral("août"),
    QStringLiteral("septembre"), QStringLiteral("octobre"), QStringLiteral("novembre"), QStringLiteral("décembre")};
}  // namespace

QString ShortMonthName(int aMonth) { return kShortMonths.value(aMonth - 1); }

QString LongDateText(const QDate &aDate)
{
  return QStringLiteral("%1 %2 %3").arg(aDate.day()).arg(kLongMonths.value(aDate.month() - 1)).arg(aDate.year());
}

QString LatitudeText(double aLatitude)
{
  return DegreeToDMS(aLatitude) + (aLatitude < 0 ? QStringLiteral(" S") : QStringLiteral(" N"));
}

QString LongitudeText(double aLongitude)
{
  // Inside the program west counts positive; east is "E", west "O" (Ouest).
  return DegreeToDMS(aLongitude) + (aLongitude > 0 ? QStringLiteral(" O") : QStringLiteral(" E"));
}

QString OrientationText(double aOrientation)
{
  const QString angle = (aOrientation > 0 ? QStringLiteral("+") : QString()) + FormatArgs(QStringLiteral("%.0f°"), aOrientation);
  if (std::fabs(aOrientation) < 0.5)
    return FormatArgs(QStringLiteral("%.0f° (plein Sud)"), 0.0);
  if (std::fabs(aOrientation + 90) < 0.5)
    return angle + QStringLiteral(" (plein Est)");
  if (std::fabs(aOrientation - 90) < 0.5)
    return angle + QStringLiteral(" (plein Ouest)");
  return angle + (aOrientation < 0 ? QStringLiteral(" (Sud vers l'Est)") : QStringLiteral(" (Sud vers l'Ouest)"));
}

QString WholeNumber(double aValue)
{
  const qint64 whole = RoundHalfEven(aValue);
  QString digits = QString::number(std::llabs(whole));
  for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
    digits.insert(at, QChar(0x00A0));  // kept on one line
  return whole < 0 ? QLatin1Char('-') + digits : digits;
}
