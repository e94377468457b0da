#pragma once
// Names of the monthly columns: a stem followed by the month on two digits ("Temp01").

#include "platform/DelphiFormat.h"

#include <QString>

inline QString MonthFieldName(const QString &aStem, int aMonth)
{
  return FormatArgs(aStem + QStringLiteral("%.2d"), aMonth);
}
