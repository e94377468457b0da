#pragma once
// The installation dialog: the fields of the installation being added or edited. It is
// created once at start-up, hidden, and reused. Its values go to the row only when the
// user confirms, and a value the table refuses keeps the dialog open with the row in
// editing, so nothing typed is lost.

#include <QDialog>

#include <functional>
#include <vector>

class QCheckBox;
class QLineEdit;
class QPushButton;
class TCatalogueCombo;
class TdtmData;

class TFormAddSite : public QDialog {
  Q_OBJECT

public:
  explicit TFormAddSite(TdtmData &aData, QWidget *aParent = nullptr);

  // Fills the controls from the current installation row.
  void LoadFromRow();
  // Writes the controls into the current installation row, which is being edited.
  // Throws the table's error for a value it refuses.
  void StoreToRow();

  // Run when the user confirms: stores the row and posts it. An EQueltaError it throws
  // is shown and the dialog stays open.
  std::function<void()> OnConfirm;

  void accept() override;

  QLineEdit *edSite;
  QLineEdit *edOrientation;
  QLineEdit *edInclinaison;
  TCatalogueCombo *cbModule;
  TCatalogueCombo *cbOnduleur;
  QLineEdit *edNbModule;
  QLineEdit *edNbOnduleur;
  QLineEdit *edPrix;
  QLineEdit *edPuissanceFond;
  QCheckBox *cbPVGis;
  QPushButton *bAnnuler;
  QPushButton *bOK;

private:
  // A text control and the field it edits.
  struct TBoundEdit {
    QLineEdit *Edit;
    QString Field;
  };
  std::vector<TBoundEdit> BoundEdits() const;
  // Throws, naming the angle and with aEdit focused, when the row's aField is outside
  // aLowest..aHighest degrees.
  void CheckAngle(QLineEdit &aEdit, const QString &aField, int aLowest, int aHighest, const QString &aName) const;

  TdtmData &FData;
};
