#include "app/PageData.h"

#include "app/DBGrid.h"
#include "shell/dmData.h"

#include <QGroupBox>
#include <QVBoxLayout>

TPageData::TPageData(TdtmData &aData, QWidget *aParent)
    : QWidget(aParent),
      gbModule(new QGroupBox(QStringLiteral("Données des modules "), this)),
      gridModule(new TDBGrid(*aData.cdsModule, {}, gbModule)),
      gbOnduleur(new QGroupBox(QStringLiteral("Données des onduleurs "), this)),
      gridOnduleur(new TDBGrid(*aData.cdsOnduleur, {}, gbOnduleur))
{
  (new QVBoxLayout(gbModule))->addWidget(gridModule);
  (new QVBoxLayout(gbOnduleur))->addWidget(gridOnduleur);
  auto *layout = new QVBoxLayout(this);
  layout->addWidget(gbModule, 1);
  layout->addWidget(gbOnduleur, 1);
}
