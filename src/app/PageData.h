#pragma once
// The page "Données": the module and inverter catalogues.

#include <QWidget>

class QGroupBox;
class TDBGrid;
class TdtmData;

class TPageData : public QWidget {
  Q_OBJECT

public:
  explicit TPageData(TdtmData &aData, QWidget *aParent = nullptr);

  QGroupBox *gbModule;
  TDBGrid *gridModule;
  QGroupBox *gbOnduleur;
  TDBGrid *gridOnduleur;
};
