#include "equipment/EquipmentCheck.h"

#include "equipment/FloatChecks.h"
#include "equipment/dmDataEquipment.h"
#include "platform/Numbers.h"
#include "shell/DataSetGuards.h"
#include "shell/ModuleFields.h"
#include "shell/OnduleurFields.h"
#include "shell/dmData.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Margin of the search around 100 % of the inverter's maximum DC power, in %.
constexpr double kSearchMargin = 20;
constexpr int kSearchIrradiance = 1000;
constexpr std::size_t kNearestShown = 4;

// Moves a catalogue to a record for the lifetime of the object, and back afterwards.
class TCatalogueRow {
public:
  TCatalogueRow(TClientDataSet &aTable, const QString &aIDField, int aID)
      : FTable(aTable), FControls(aTable), FBookmark(aTable.GetBookmark())
  {
    FFound = FTable.Locate(aIDField, aID);
  }
  ~TCatalogueRow()
  {
    try {
      if (FTable.BookmarkValid(FBookmark))
        FTable.GotoBookmark(FBookmark);
    } catch (...) {
      // The record stays where the check left it.
    }
  }
  TCatalogueRow(const TCatalogueRow &) = delete;
  TCatalogueRow &operator=(const TCatalogueRow &) = delete;
  bool Found() const { return FFound; }

private:
  TClientDataSet &FTable;
  TControlsGuard FControls;
  TBookmark FBookmark;
  bool FFound = false;
};

void KeepSolutions(const TOnduleur &aOnduleur, int aModules, TEquipmentCheck &aCheck)
{
  std::vector<TSolution> all;
  for (int i = 0; i < aOnduleur.SolutionCount(); ++i)
    all.push_back(*aOnduleur.GetSolution(i));
  for (const TSolution &solution : all)
    if (solution.Modules == aModules)
      aCheck.Solutions.push_back(solution);
  aCheck.SolutionsExact = !aCheck.Solutions.empty();
  if (aCheck.SolutionsExact)
    return;
  std::stable_sort(all.begin(), all.end(), [aModules](const TSolution &a, const TSolution &b) {
    return std::abs(a.Modules - aModules) < std::abs(b.Modules - aModules);
  });
  all.resize(std::min(all.size(), kNearestShown));
  aCheck.Solutions = all;
}

}  // namespace

bool CheckEquipment(TdtmData &aData, int aModuleID, int aOnduleurID, int aNbModule, int aNbOnduleur,
                    const QFont &aFont, TEquipmentCheck &aCheck)
{
  if (!aData.cdsModule->Active() || !aData.cdsOnduleur->Active() || aNbModule <= 0)
    return false;
  const TCatalogueRow module(*aData.cdsModule, ModuleField::kID, aModuleID);
  const TCatalogueRow onduleur(*aData.cdsOnduleur, OnduleurField::kID, aOnduleurID);
  if (!module.Found() || !onduleur.Found())
    return false;
  TOnduleur check;
  check.SetFont(aFont);
  if (!check.LoadFromDB(*aData.cdsOnduleur))
    return false;
  if (!check.Module().LoadFromDB(*aData.cdsModule, true)) {
    aCheck.Failure = check.Module().FitMessage();
    return false;
  }
  aCheck.ModulesPerOnduleur = std::max(1, aNbModule / std::max(1, aNbOnduleur));
  check.FoundSolution(kSearchMargin, kSearchIrradiance, true);
  KeepSolutions(check, aCheck.ModulesPerOnduleur, aCheck);
  // The sizing nearest the inverter's nominal voltage is drawn; without one, a single string.
  const TSolution *best = check.GetBestSolution(aCheck.ModulesPerOnduleur);
  aCheck.Proposed = best != nullptr;
  aCheck.NbString = best ? best->NString : 1;
  aCheck.NbModuleString = best ? best->NModule : aCheck.ModulesPerOnduleur;
  check.SetStringConfiguration(aCheck.NbString, aCheck.NbModuleString);
  try {
    check.DrawOnduleur(TEquipmentCheck::kWidth, TEquipmentCheck::kHeight, kSearchIrradiance, aCheck.Diagram);
  } catch (const EMathError &) {
    return false;
  }
  const double puissance =
      static_cast<double>(aCheck.ModulesPerOnduleur) *
      static_cast<double>(RoundHalfEven(aData.cdsModule->FieldByName(ModuleField::kPuissance).AsFloat()));
  aCheck.RapportPuissance = RapportPuissanceText(check, puissance);
  return true;
}
