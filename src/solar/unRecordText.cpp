#include "solar/unRecordText.h"

#include "platform/Numbers.h"

#include <QString>

double RecordTextToNumber(const QVariant &aValue)
{
  if (aValue.isNull())
    return 0;
  if (aValue.typeId() != QMetaType::QString)
    return aValue.toDouble();
  return NumberOrZero(aValue.toString());
}
