#include "app/charts/ProductionColors.h"

#include <QRandomGenerator>

#include <array>

namespace {
constexpr int kFirstYear = 2007;
const std::array<QColor, 18> kFixedColors{{
    QColor(0x80, 0x00, 0x00), QColor(0x00, 0x00, 0xFF), QColor(0x00, 0xFF, 0x00), QColor(0x80, 0x80, 0x00),
    QColor(0xFF, 0x00, 0x00), QColor(0x80, 0x00, 0x80), QColor(0x00, 0x80, 0x00), QColor(0x00, 0xFF, 0xFF),
    QColor(0xFF, 0x00, 0xFF), QColor(0xFF, 0xA5, 0x00), QColor(0x8B, 0x00, 0x00), QColor(0xC0, 0xDC, 0xC0),
    QColor(0x00, 0x80, 0x80), QColor(0x7C, 0xFC, 0x00), QColor(0xFF, 0x63, 0x47), QColor(0xC7, 0x15, 0x85),
    QColor(0xFF, 0xD7, 0x00), QColor(0xA5, 0x2A, 0x2A),
}};
}  // namespace

TYearColors::TYearColors(int aLastYear)
{
  for (int year = kFirstYear; year <= aLastYear; ++year) {
    const auto index = static_cast<size_t>(year - kFirstYear);
    if (index < kFixedColors.size()) {
      FColors.push_back(kFixedColors[index]);
      continue;
    }
    QRandomGenerator &random = *QRandomGenerator::global();
    const int red = random.bounded(256);
    const int green = random.bounded(256);
    const int blue = random.bounded(256);
    FColors.emplace_back(red, green, blue);
  }
}

QColor TYearColors::Color(int aYear) const
{
  const int index = aYear - kFirstYear;
  return index >= 0 && index < static_cast<int>(FColors.size()) ? FColors[static_cast<size_t>(index)] : QColor();
}
