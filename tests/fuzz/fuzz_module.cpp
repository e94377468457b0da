// The module data file with its fit: a module that reads and fits is evaluated at a few
// conditions, in a three-string array, and sized against the worked inverter.

#include "FuzzSupport.h"

#include "equipment/FloatChecks.h"
#include "equipment/WorkedExamples.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
  const QString path = Fuzz::WriteFile(QStringLiteral("module.mpv"), Fuzz::Bytes(data, size));
  TModule module(true);
  if (!module.LoadFromFile(path, true))
    return 0;
  try {
    double u = 0, i = 0, p = 0;
    for (const double t : {-10.0, 25.0, 70.0})
      module.GetmppPoint(800, t, u, i, p);
    std::vector<double> us(11), is(11);
    module.GetCaracteristique(1000, 25, us, is, p, u);
    (void)module.GetPmpp({3, 3, 2}, 1000, 25);
    TOnduleur onduleur;
    onduleur.SetOnduleur(WorkedOnduleurData());
    onduleur.SetModule(module);
    (void)onduleur.FoundSolution(20, 1000, true);
  } catch (const EMathError &) {
    // An arithmetic failure reaches the caller: an allowed end.
  }
  return 0;
}
