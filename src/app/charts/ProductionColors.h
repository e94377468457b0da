#pragma once
// Colours of the production comparison: one per year of measured production, and one
// per estimate.

#include <QColor>

#include <vector>

inline const QColor kPVGisColor{0xFF, 0xFF, 0x00};
inline const QColor kPVGisOptColor{0xFF, 0xA5, 0x00};
inline const QColor kCalSolColor{0x80, 0x80, 0x00};
// Points of a cumulative curve made of PVGIS estimates instead of measures.
inline const QColor kSimulatedPointColor{0xFF, 0xFF, 0x00};

// The colours of years 2007 to aLastYear. Years past the fixed list (2025 on) get a
// random colour, drawn once here so that a year keeps its colour while the program runs.
class TYearColors {
public:
  explicit TYearColors(int aLastYear);
  QColor Color(int aYear) const;

private:
  std::vector<QColor> FColors;
};
