#pragma once
// The evaluation of the current module with the current inverter: strings and modules
// per string, the inverter's diagram and the DC power ratio. It follows the user's
// choices by itself while shown; the button evaluates and says when it cannot.

#include <QFrame>
#include <QString>

class QLabel;
class QPushButton;
class QSpinBox;
class QTimer;
class TdtmData;

class TEvaluationPanel : public QFrame {
  Q_OBJECT

public:
  static constexpr int kImageWidth = 683;
  static constexpr int kImageHeight = 136;

  explicit TEvaluationPanel(TdtmData &aData, QWidget *aParent = nullptr);

  // The button's evaluation: tells the user when it cannot be done.
  void bEvaluateModuleClick();
  // Opens the inverter help of the help folder; a missing document is not reported.
  void bHelpClick();
  // The folder of the help documents, ending with the separator.
  void SetHelpFolder(const QString &aFolder) { FHelpFolder = aFolder; }
  // Evaluates now; false (image hidden) when the records cannot be evaluated or are not
  // both chosen.
  bool Evaluate();
  // Whether the catalogues show a module and an inverter highlighted: a record a filter
  // hides is not one the user chose, so without both nothing is evaluated.
  void SetChosen(bool aChosen);

  QSpinBox *seNbString;
  QSpinBox *seNbModuleString;
  QPushButton *bEvaluateModule;
  QPushButton *bHelp;
  QLabel *imOnduleur;
  QLabel *lRapportPuissance;
  QLabel *lModuleFit;  // the state of the current module's fit

protected:
  void showEvent(QShowEvent *aEvent) override;

private:
  // Evaluates once the current events are handled: a burst of changes costs one drawing.
  void RefreshLater();
  void Refresh();

  TdtmData &FData;
  QString FHelpFolder;
  QTimer *FRefresh;
  QString FFailure;  // why the last evaluation could not be made
  bool FPending = true;  // the first showing evaluates
  bool FChosen = true;
};
