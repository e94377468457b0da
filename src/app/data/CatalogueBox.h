#pragma once
// One catalogue of the data page: its grid, edited in place, a filter on the model name,
// and the buttons to add, delete, edit and import an equipment data file.

#include "app/data/CatalogueColumns.h"
#include "platform/ClientDataSet.h"

#include <QGroupBox>
#include <QString>

#include <vector>

class QLineEdit;
class QPushButton;
class TDBGrid;
class TdtmData;

// What differs between the module and the inverter catalogues.
struct TCatalogueKind {
  QString Title;  // of the group box
  QString AddHint, DeleteHint, EditHint, ImportHint;
  QString DeleteQuestion;
  QString Folder;  // of the application's folder, where import starts
  QString ImportFilter;
  QString DefaultSuffix;
  QString NameField;  // the model's name, which the filter searches
  QString IDField;    // the number installations refer to
  // Why installations keep record aID from being deleted; empty when none uses it.
  QString (*InUse)(const TdtmData &aData, int aID);
  TClientDataSet *(*Table)(TdtmData &aData);
  std::vector<TCatalogueColumn> (*Columns)(const TClientDataSet &aTable);
  // Appends a record read from a data file; false when the file could not be read.
  bool (*Import)(TdtmData &aData, const QString &aFile);
};

TCatalogueKind ModuleCatalogue();
TCatalogueKind OnduleurCatalogue();

class TCatalogueBox : public QGroupBox {
  Q_OBJECT

public:
  TCatalogueBox(TdtmData &aData, TCatalogueKind aKind, QWidget *aParent = nullptr);
  ~TCatalogueBox() override;

  // A new empty record, its model name open for typing; left without a name, it goes.
  void Add();
  // Refuses a record that installations use; else asks first, and Yes deletes the
  // highlighted record. Nothing without one.
  void Delete();
  // Opens the highlighted record's cell for typing. Nothing without one.
  void Edit();
  // Asks for a data file and appends its record, shown and highlighted.
  void Import();

  QLineEdit *edFilter;
  TDBGrid *grid;
  QPushButton *bAdd;
  QPushButton *bDell;
  QPushButton *bEdit;
  QPushButton *bImport;

private:
  // Delete and edit act on the highlighted record only: without one they are disabled.
  void EnableRowButtons();
  void SizeColumns(const std::vector<TCatalogueColumn> &aColumns);
  void EditCell(int aTableRow, int aColumn);
  void DropUnnamedAddition();
  // Before the table closes: the name being typed is kept, and an addition left without
  // a name goes rather than being saved.
  void FinishAddition();

  TdtmData &FData;
  TCatalogueKind FKind;
  TClientDataSet &FTable;
  TBookmark FAdded;  // the record Add made, until its editor closes
};
