#include "solar/unAngstrom.h"

#include <algorithm>
#include <array>

namespace {

struct TSkyColour {
  double Beta;
  const char *LongText;
  const char *ShortText;
};

constexpr std::array<TSkyColour, kAngstromCoeffCount> kColours = {{
    {0.01, "Bleu profond (B = 0,01)", "Bleu profond"},
    {0.02, "Bleu foncé (B = 0,02)", "Bleu foncé"},
    {0.035, "Bleu pur (B = 0,035)", "Bleu pur"},
    {0.05, "Bleu (B = 0,05)", "Bleu"},
    {0.07, "Bleu délavé (B = 0,07)", "Bleu délavé"},
    {0.15, "Bleu laiteux (B = 0,15)", "Bleu laiteux"},
    {0.25, "Bleu voilé (B = 0,25)", "Bleu voilé"},
    {0.5, "Bleu blanc (B = 0,5)", "Bleu blanc"},
}};

const TSkyColour &Colour(TAngstromCoeff aColour) { return kColours[static_cast<std::size_t>(aColour)]; }

}  // namespace

double AngstromBeta(TAngstromCoeff aColour) { return Colour(aColour).Beta; }

QString AngstromLongText(TAngstromCoeff aColour) { return QString::fromUtf8(Colour(aColour).LongText); }

QString AngstromShortText(TAngstromCoeff aColour) { return QString::fromUtf8(Colour(aColour).ShortText); }

TAngstromCoeff AngstromFromIndex(int aIndex)
{
  return static_cast<TAngstromCoeff>(std::clamp(aIndex, 0, kAngstromCoeffCount - 1));
}
