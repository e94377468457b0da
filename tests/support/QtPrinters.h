#pragma once
// Readable GoogleTest failure output for Qt values.

#include <QString>
#include <QVariant>

#include <ostream>

inline void PrintTo(const QString &aText, std::ostream *aOs) { *aOs << '"' << aText.toStdString() << '"'; }
inline void PrintTo(const QVariant &aValue, std::ostream *aOs)
{
  *aOs << "QVariant(" << aValue.typeName() << ", " << aValue.toString().toStdString() << ')';
}
