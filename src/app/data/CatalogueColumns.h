#pragma once
// The columns the data page shows of the module and inverter catalogues, with their
// titles; a title's hint is the field's display label.

#include "app/widgets/GridColumn.h"

#include <vector>

class TClientDataSet;

struct TCatalogueColumn {
  TGridColumn Column;
  int Chars;  // width of the column's usual content, in characters
};

std::vector<TCatalogueColumn> ModuleCatalogueColumns(const TClientDataSet &aModule);
std::vector<TCatalogueColumn> OnduleurCatalogueColumns(const TClientDataSet &aOnduleur);
