#pragma once
// The dialog that enters one month of measured production of one installation:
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

  // aInstallationID: the installation the user chose; the values are read and written on
  // it whatever row is current when the user saves.
  TFormAddProd(TdtmData &aData, int aInstallationID, QWidget *aOwner = nullptr);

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
  // Makes the chosen installation current; false when it is gone.
  bool OnInstallation();
  void ShowProduction();
  void Save();

  TdtmData &FData;
  int FInstallationID;
  int FActualYear;
};
