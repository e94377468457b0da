#pragma once
// The dialog that enters one month of measured production of the current installation:
// a month, a year from the current one down to 2011, and the value, which replaces the
// stored one when the user saves.

#include <QDialog>

class QComboBox;
class QPushButton;
class TMathEdit;
class TdtmData;

class TFormAddProd : public QDialog {
  Q_OBJECT

public:
  static constexpr int kFirstYear = 2011;

  explicit TFormAddProd(TdtmData &aData, QWidget *aOwner = nullptr);

  // Selects the current year and month and shows the stored value.
  void Initialize();
  // The measured-production source of the selected year.
  int IDSource() const;

  QComboBox *cbMonth;
  QComboBox *cbYear;
  TMathEdit *edProd;
  QPushButton *bAnnuler;
  QPushButton *bEnregistrer;

private:
  void ShowProduction();
  void Save();

  TdtmData &FData;
  int FActualYear;
};
