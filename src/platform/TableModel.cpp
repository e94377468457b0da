#include "platform/TableModel.h"

#include "platform/UserDialogs.h"

TTableModel::TTableModel(TClientDataSet &aDataSet, QObject *aParent)
    : QAbstractTableModel(aParent), FDataSet(&aDataSet)
{
  Reload();
  connect(&aDataSet, &TClientDataSet::aboutToReset, this, &TTableModel::TableAboutToReset);
  connect(&aDataSet, &TClientDataSet::reset, this, &TTableModel::TableReset);
  connect(&aDataSet, &TClientDataSet::rowAboutToBeInserted, this,
          [this](int row) { beginInsertRows({}, row, row); });
  connect(&aDataSet, &TClientDataSet::rowInserted, this, [this](int) {
    ++FRowCount;
    endInsertRows();
  });
  connect(&aDataSet, &TClientDataSet::rowAboutToBeRemoved, this,
          [this](int row) { beginRemoveRows({}, row, row); });
  connect(&aDataSet, &TClientDataSet::rowRemoved, this, [this](int) {
    --FRowCount;
    endRemoveRows();
  });
  connect(&aDataSet, &TClientDataSet::rowChanged, this, [this](int row) {
    if (row >= 0 && row < FRowCount && !FColumns.empty())
      emit dataChanged(index(row, 0), index(row, columnCount() - 1));
  });
  connect(&aDataSet, &TClientDataSet::currentChanged, this, &TTableModel::currentRowChanged);
  connect(&aDataSet, &QObject::destroyed, this, [this]() {
    beginResetModel();
    FDataSet = nullptr;
    Reload();
    endResetModel();
  });
}

void TTableModel::Reload()
{
  FColumns.clear();
  FRowCount = 0;
  if (!FDataSet)
    return;
  for (int field = 0; field < FDataSet->FieldCount(); ++field)
    if (FDataSet->Fields(field).Visible())
      FColumns.push_back(field);
  FRowCount = FDataSet->Active() ? FDataSet->RecordCount() : 0;
}

void TTableModel::TableAboutToReset()
{
  beginResetModel();
}

void TTableModel::TableReset()
{
  Reload();
  endResetModel();
}

int TTableModel::FieldOfColumn(int aColumn) const
{
  return aColumn >= 0 && aColumn < static_cast<int>(FColumns.size()) ? FColumns[aColumn] : -1;
}

int TTableModel::ColumnOfField(const QString &aFieldName) const
{
  if (!FDataSet)
    return -1;
  const int field = FDataSet->FieldIndex(aFieldName);
  for (int column = 0; column < static_cast<int>(FColumns.size()); ++column)
    if (FColumns[column] == field)
      return column;
  return -1;
}

int TTableModel::rowCount(const QModelIndex &aParent) const
{
  return aParent.isValid() ? 0 : FRowCount;
}

int TTableModel::columnCount(const QModelIndex &aParent) const
{
  return aParent.isValid() ? 0 : static_cast<int>(FColumns.size());
}

bool TTableModel::Valid(const QModelIndex &aIndex) const
{
  // While the table holds its notifications back, views may still ask for rows it no
  // longer has: those read as empty until the reset arrives.
  return FDataSet && aIndex.isValid() && aIndex.row() < FRowCount &&
         aIndex.row() < FDataSet->RecordCount() && FieldOfColumn(aIndex.column()) >= 0;
}

QVariant TTableModel::data(const QModelIndex &aIndex, int aRole) const
{
  if (!Valid(aIndex))
    return {};
  const int field = FieldOfColumn(aIndex.column());
  switch (aRole) {
  case Qt::DisplayRole:
    return FDataSet->DisplayTextAt(aIndex.row(), field);
  case Qt::EditRole:
    return EditValue(aIndex.row(), field);
  case Qt::TextAlignmentRole:
    return QVariant::fromValue(FDataSet->Fields(field).Alignment());
  default:
    return {};
  }
}

QVariant TTableModel::EditValue(int aRow, int aField) const
{
  // Editors get dates and times as such rather than day counts.
  const QVariant value = FDataSet->ValueAt(aRow, aField);
  if (value.isNull())
    return value;
  switch (FDataSet->Fields(aField).DataType()) {
  case TFieldType::ftDate:
    return ToQDateTime(value.toDouble()).date();
  case TFieldType::ftTime:
    return ToQDateTime(value.toDouble()).time();
  case TFieldType::ftDateTime:
    return ToQDateTime(value.toDouble());
  default:
    return value;
  }
}

QVariant TTableModel::headerData(int aSection, Qt::Orientation aOrientation, int aRole) const
{
  if (aOrientation != Qt::Horizontal || FieldOfColumn(aSection) < 0)
    return QAbstractTableModel::headerData(aSection, aOrientation, aRole);
  const TField &field = FDataSet->Fields(FieldOfColumn(aSection));
  if (aRole == Qt::DisplayRole || aRole == Qt::ToolTipRole)
    return field.DisplayLabel();
  if (aRole == Qt::TextAlignmentRole)
    return QVariant::fromValue(field.Alignment());
  return {};
}

Qt::ItemFlags TTableModel::flags(const QModelIndex &aIndex) const
{
  if (!Valid(aIndex))
    return Qt::NoItemFlags;
  Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  if (!FDataSet->Fields(FieldOfColumn(aIndex.column())).ReadOnly())
    result |= Qt::ItemIsEditable;
  return result;
}

bool TTableModel::setData(const QModelIndex &aIndex, const QVariant &aValue, int aRole)
{
  if (aRole != Qt::EditRole || !(flags(aIndex) & Qt::ItemIsEditable))
    return false;
  TField &field = FDataSet->Fields(FieldOfColumn(aIndex.column()));
  try {
    FDataSet->SetRecNo(aIndex.row() + 1);
    FDataSet->Edit();
    field.SetAsVariant(aValue);
    FDataSet->Post();
    return true;
  } catch (const EDatabaseError &error) {
    // The user typed the value: tell why it was refused, as the table says it.
    FDataSet->Cancel();
    UserDialogs().MessageDlg(error.Message(), TMsgDlgType::mtError, mbOK);
    return false;
  }
}
