#pragma once
// The check of an installation's equipment for a document: the inverter's diagram kept
// as drawing commands (so that a printed page gets vectors), the DC power ratio text and
// the string sizings the search finds for the installation's modules per inverter.

#include "equipment/unOnduleur.h"

#include <QPicture>
#include <QString>

#include <vector>

class QFont;
class TdtmData;

struct TEquipmentCheck {
  int ModulesPerOnduleur = 0;
  int NbString = 0;          // the configuration drawn: strings in parallel…
  int NbModuleString = 0;    // …of this many modules in series
  bool Proposed = false;     // the configuration drawn is one of the search's
  QPicture Diagram;          // kWidth × kHeight
  QString RapportPuissance;
  // The search's sizings for exactly ModulesPerOnduleur modules; when there is none,
  // the ones nearest to that count.
  std::vector<TSolution> Solutions;
  bool SolutionsExact = false;
  // Why the check could not be made when the module cannot be modelled ("Le module ne
  // peut pas être modélisé : …"); empty otherwise.
  QString Failure;

  static constexpr int kWidth = 683;
  static constexpr int kHeight = 136;
};

// Checks catalogue module aModuleID with catalogue inverter aOnduleurID for aNbModule
// modules shared by aNbOnduleur inverters. False when a record is missing or the module
// cannot be modelled (aCheck.Failure then says why). The catalogues' current rows are
// left where they were.
bool CheckEquipment(TdtmData &aData, int aModuleID, int aOnduleurID, int aNbModule, int aNbOnduleur,
                    const QFont &aFont, TEquipmentCheck &aCheck);
