#pragma once
// Yes/no values of the settings file: written "TRUE" or "FALSE"; read back accepting
// TRUE, YES, Y and FALSE, NO, N in any case, as files written by hand may hold them.

#include <QString>

#include <optional>

class QSettings;

// The value a text stands for, or nothing when it is none of the accepted spellings.
std::optional<bool> ParseSettingsBoolean(const QString &aText);
QString SettingsBooleanText(bool aValue);

// aDefault when the key is missing or holds no accepted spelling.
bool ReadSettingsBoolean(const QSettings &aSettings, const QString &aKey, bool aDefault);
void WriteSettingsBoolean(QSettings &aSettings, const QString &aKey, bool aValue);
