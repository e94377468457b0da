#pragma once
// The group "Position du site ": longitude and latitude as degrees, minutes and seconds
// with their hemispheres, the altitude, and the "GPS" search. It is read and written as
// one position; what the user types reaches an installation only when one is added or
// edited.

#include "solar/GPSPosition.h"

#include <QGroupBox>

class QComboBox;
class QLineEdit;
class QPushButton;
class TMathEdit;

class TPositionPanel : public QGroupBox {
  Q_OBJECT

public:
  explicit TPositionPanel(QWidget *aParent = nullptr);

  // Latitude north positive, longitude west positive, altitude in metres. A part left
  // blank reads as 0 of that part only.
  TGPSPosition Position() const;
  // The French message naming the first entry out of its range (latitude above 90°,
  // longitude above 180°, minutes or seconds above 59); empty when the position is sound.
  QString PositionError() const;
  void SetPosition(const TGPSPosition &aPosition);

  QLineEdit *edLongitude;
  QComboBox *cbEastWest;
  QLineEdit *edLatitude;
  QComboBox *cbNorthSouth;
  TMathEdit *edAltitude;
  QPushButton *bGPS;

signals:
  // The user left the altitude entry.
  void AltitudeLeft();
};
