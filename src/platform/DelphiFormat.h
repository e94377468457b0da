#pragma once
// Formats like Delphi's Format: "%d", "%.2d" (zero-padded to two digits), "%f" (two
// decimals), "%.3f", "%g", "%.6g", "%e", "%s", "%%". Reals use the user's decimal
// separator unless dotDecimal is true (numbers sent to web services).

#include <QString>
#include <QVariant>
#include <QVariantList>

QString Format(const QString &aFormat, const QVariantList &aArgs, bool aDotDecimal = false);

// Convenience for the common one-argument forms.
template <typename... Args>
QString FormatArgs(const QString &aFormat, const Args &...aArgs)
{
  return Format(aFormat, QVariantList{QVariant::fromValue(aArgs)...});
}

template <typename... Args>
QString FormatDot(const QString &aFormat, const Args &...aArgs)
{
  return Format(aFormat, QVariantList{QVariant::fromValue(aArgs)...}, true);
}
