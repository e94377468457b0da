#include "app/widgets/CatalogueCombo.h"

#include "platform/ClientDataSet.h"
#include "platform/TableModel.h"

#include <QCompleter>
#include <QLineEdit>

TCatalogueCombo::TCatalogueCombo(TClientDataSet &aCatalogue, const QString &aNameField,
                                 const QString &aIDField, QWidget *aParent)
    : QComboBox(aParent),
      FCatalogue(aCatalogue),
      FModel(new TTableModel(aCatalogue, this)),
      FNameField(aNameField),
      FIDField(aIDField)
{
  setEditable(true);
  setInsertPolicy(QComboBox::NoInsert);
  setMaxVisibleItems(15);
  // Measuring every one of thousands of names would delay the first show.
  setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  setMinimumContentsLength(32);
  setModel(FModel);
  auto *search = new QCompleter(FModel, this);
  search->setFilterMode(Qt::MatchContains);
  search->setCaseSensitivity(Qt::CaseInsensitive);
  search->setCompletionMode(QCompleter::PopupCompletion);
  search->setMaxVisibleItems(15);
  setCompleter(search);
  ShowNameColumn();
  // The catalogue's fields exist once it is open.
  connect(FModel, &QAbstractItemModel::modelReset, this, &TCatalogueCombo::ShowNameColumn);
}

void TCatalogueCombo::ShowNameColumn()
{
  const int column = std::max(FModel->ColumnOfField(FNameField), 0);
  setModelColumn(column);
  completer()->setCompletionColumn(column);
}

int TCatalogueCombo::ChosenID() const
{
  const int idField = FCatalogue.FieldIndex(FIDField);
  const int nameField = FCatalogue.FieldIndex(FNameField);
  const QString typed = currentText();
  int row = currentIndex();
  // The user may have typed a name without picking it from the list.
  if (row < 0 || FCatalogue.DisplayTextAt(row, nameField) != typed)
    row = findText(typed, Qt::MatchFixedString);
  if (row < 0 || row >= FCatalogue.RecordCount())
    return -1;
  return FCatalogue.ValueAt(row, idField).toInt();
}

void TCatalogueCombo::ChooseID(int aID)
{
  const int idField = FCatalogue.FieldIndex(FIDField);
  for (int row = 0; row < FCatalogue.RecordCount(); ++row)
    if (FCatalogue.ValueAt(row, idField).toInt() == aID) {
      setCurrentIndex(row);
      return;
    }
  setCurrentIndex(-1);
  setEditText(QString());
}
