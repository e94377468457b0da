#pragma once
// The columns of the installation list: nine columns, the last one the yearly gain,
// computed by the program from the estimate and the price of a kWh.

#include "app/widgets/GridColumn.h"

#include <vector>

class TClientDataSet;

std::vector<TGridColumn> InstallationColumns(const TClientDataSet &aInstallations);

// "Gain EDF" of a row: the yearly estimate rounded to whole kWh times the price of a
// kWh, with two decimals and the user's decimal separator.
QString GainEDF(const TClientDataSet &aInstallations, int aRow);
