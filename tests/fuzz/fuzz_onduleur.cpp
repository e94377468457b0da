// The inverter data file: an inverter that reads is sized with the worked module and
// its diagram is drawn.

#include "FuzzSupport.h"

#include "equipment/FloatChecks.h"
#include "equipment/WorkedExamples.h"

#include <QImage>

#include <memory>

namespace {
// Fitted once, on the first input.
const TModule &Worked()
{
  static const std::unique_ptr<TModule> module = [] {
    auto m = std::make_unique<TModule>(true);
    FitWorkedModule(*m);
    return m;
  }();
  return *module;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
  const QString path = Fuzz::WriteFile(QStringLiteral("onduleur.ond"), Fuzz::Bytes(data, size));
  TOnduleur onduleur;
  if (!onduleur.LoadFromFile(path))
    return 0;
  onduleur.SetModule(Worked());
  try {
    if (onduleur.FoundSolution(20, 1000, true) > 0) {
      (void)onduleur.GetBestSolution(8);
      onduleur.SetStringConfiguration(1, onduleur.ModuleMin());
      QImage diagram;
      onduleur.DrawOnduleur(160, 60, 1000, diagram);
    }
  } catch (const EMathError &) {
    // An arithmetic failure reaches the caller: an allowed end.
  }
  return 0;
}
