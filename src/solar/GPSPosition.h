#pragma once
// A site and its plane, copied by value.

#include "solar/unAngstrom.h"

#include <QString>

struct TGPSPosition {
  QString Name;
  double Latitude = 0;   // degrees, north positive
  double Longitude = 0;  // degrees, west positive
  int Altitude = 0;      // metres
  int Orientation = 0;   // azimuth of the plane's normal, degrees: South 0, East −90, West +90
  int Inclinaison = 0;   // tilt from horizontal, degrees
  TAngstromCoeff Angstrom = TAngstromCoeff::acBleuProfond;
};
