#pragma once
// The page "Données": the module and inverter catalogues, and the evaluation of the
// current module with the current inverter.

#include <QWidget>

class TCatalogueBox;
class TDBGrid;
class TEvaluationPanel;
class TdtmData;

class TPageData : public QWidget {
  Q_OBJECT

public:
  explicit TPageData(TdtmData &aData, QWidget *aParent = nullptr);

  TCatalogueBox *gbModule;
  TDBGrid *gridModule;
  TCatalogueBox *gbOnduleur;
  TDBGrid *gridOnduleur;
  TEvaluationPanel *pEvaluation;
};
