#pragma once
// A list of the models of a catalogue table that the user can search by typing any part
// of a name. It shows the "Modèle" of each row and gives back the row's "ID".

#include <QComboBox>

class TClientDataSet;
class TTableModel;

class TCatalogueCombo : public QComboBox {
  Q_OBJECT

public:
  TCatalogueCombo(TClientDataSet &aCatalogue, const QString &aNameField, const QString &aIDField,
                  QWidget *aParent = nullptr);

  // The ID of the chosen model; -1 when the typed text names none.
  int ChosenID() const;
  // Shows the model whose ID is aID; an unknown ID leaves the list empty.
  void ChooseID(int aID);

private:
  void ShowNameColumn();

  TClientDataSet &FCatalogue;
  TTableModel *FModel;
  QString FNameField;
  QString FIDField;
};
