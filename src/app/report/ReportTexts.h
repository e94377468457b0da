#pragma once
// The report's French wording of dates, months, positions and angles, the same under
// every desktop language: the report is written for a French-speaking customer.

#include <QDate>
#include <QString>

// "janv." … "déc." for aMonth 1 to 12.
QString ShortMonthName(int aMonth);
// "12 décembre 2026".
QString LongDateText(const QDate &aDate);
// "43°42'00" N" / "7°16'12" E": longitude aLongitude counts west positive.
QString LatitudeText(double aLatitude);
QString LongitudeText(double aLongitude);
// "-90° (Est)", "0° (Sud)", "+30° (vers l'Ouest)": degrees from south, west positive.
QString OrientationText(double aOrientation);
// A whole number of kWh or W, its thousands apart by a no-break space: "4 850".
QString WholeNumber(double aValue);
