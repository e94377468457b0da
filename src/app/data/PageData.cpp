#include "app/data/PageData.h"

#include "app/data/CatalogueBox.h"
#include "app/data/EvaluationPanel.h"
#include "app/widgets/DBGrid.h"

#include <QVBoxLayout>

TPageData::TPageData(TdtmData &aData, QWidget *aParent)
    : QWidget(aParent),
      gbModule(new TCatalogueBox(aData, ModuleCatalogue(), this)),
      gridModule(gbModule->grid),
      gbOnduleur(new TCatalogueBox(aData, OnduleurCatalogue(), this)),
      gridOnduleur(gbOnduleur->grid),
      pEvaluation(new TEvaluationPanel(aData, this))
{
  const auto followChoice = [this] {
    pEvaluation->SetChosen(gridModule->HighlightedTableRow() >= 0 && gridOnduleur->HighlightedTableRow() >= 0);
  };
  for (TDBGrid *grid : {gridModule, gridOnduleur})
    connect(grid, &TDBGrid::HighlightChanged, this, followChoice);
  followChoice();

  auto *layout = new QVBoxLayout(this);
  layout->addWidget(gbModule, 3);
  layout->addWidget(gbOnduleur, 2);
  layout->addWidget(pEvaluation);
}
