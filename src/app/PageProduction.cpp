#include "app/PageProduction.h"

#include "app/DBGrid.h"
#include "shell/dmData.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

TPageProduction::TPageProduction(TdtmData &aData, QWidget *aParent)
    : QWidget(aParent),
      pDataMonth(new QWidget),
      gridProd(new TDBGrid(*aData.cdsProd, {}, pDataMonth)),
      bImportBDPV(new QPushButton(QStringLiteral("Import BDPV"), pDataMonth)),
      bAddProd(new QPushButton(QStringLiteral("Ajouter production"), pDataMonth)),
      bExport(new QPushButton(QStringLiteral("Exporter"), pDataMonth)),
      splitter(new QSplitter(Qt::Vertical, this))
{
  for (QPushButton *button : {bImportBDPV, bAddProd, bExport})
    button->setEnabled(false);
  auto *buttons = new QVBoxLayout;
  buttons->addWidget(bImportBDPV);
  buttons->addWidget(bAddProd);
  buttons->addWidget(bExport);
  buttons->addStretch();
  auto *panel = new QHBoxLayout(pDataMonth);
  panel->addWidget(gridProd, 1);
  panel->addLayout(buttons);

  splitter->addWidget(pDataMonth);
  splitter->setChildrenCollapsible(false);
  connect(splitter, &QSplitter::splitterMoved, this, [this] {
    FDataMonthHeight = pDataMonth->height();
    emit DataMonthHeightChanged();
  });
  auto *layout = new QVBoxLayout(this);
  layout->addWidget(splitter);
}

int TPageProduction::DataMonthHeight() const
{
  return FDataMonthHeight;
}

void TPageProduction::SetDataMonthHeight(int aHeight)
{
  if (aHeight <= 0)
    return;
  FDataMonthHeight = aHeight;
  const int total = std::max(splitter->height(), aHeight + 1);
  splitter->setSizes({aHeight, total - aHeight});
}
