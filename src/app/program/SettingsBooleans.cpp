#include "app/program/SettingsBooleans.h"

#include <QSettings>

std::optional<bool> ParseSettingsBoolean(const QString &aText)
{
  const QString text = aText.trimmed().toUpper();
  if (text == QLatin1String("TRUE") || text == QLatin1String("YES") || text == QLatin1String("Y"))
    return true;
  if (text == QLatin1String("FALSE") || text == QLatin1String("NO") || text == QLatin1String("N"))
    return false;
  return std::nullopt;
}

QString SettingsBooleanText(bool aValue)
{
  return aValue ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
}

bool ReadSettingsBoolean(const QSettings &aSettings, const QString &aKey, bool aDefault)
{
  const QVariant value = aSettings.value(aKey);
  if (!value.isValid())
    return aDefault;
  return ParseSettingsBoolean(value.toString()).value_or(aDefault);
}

void WriteSettingsBoolean(QSettings &aSettings, const QString &aKey, bool aValue)
{
  aSettings.setValue(aKey, SettingsBooleanText(aValue));
}
