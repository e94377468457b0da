#include "app/widgets/GridModel.h"

#include <QFont>

namespace {
// A bold font, or none so that the view's own font applies.
QVariant BoldOrDefault(bool aBold)
{
  if (!aBold)
    return {};
  QFont font;
  font.setBold(true);
  return font;
}
}  // namespace

TGridModel::TGridModel(TClientDataSet &aTable, std::vector<TGridColumn> aColumns, QObject *aParent)
    : QAbstractTableModel(aParent), FTable(aTable), FRows(aTable), FColumns(std::move(aColumns))
{
  connect(&FRows, &QAbstractItemModel::modelAboutToBeReset, this, [this] { beginResetModel(); });
  connect(&FRows, &QAbstractItemModel::modelReset, this, [this] { endResetModel(); });
  connect(&FRows, &QAbstractItemModel::rowsAboutToBeInserted, this,
          [this](const QModelIndex &, int aFirst, int aLast) { beginInsertRows({}, aFirst, aLast); });
  connect(&FRows, &QAbstractItemModel::rowsInserted, this, [this] { endInsertRows(); });
  connect(&FRows, &QAbstractItemModel::rowsAboutToBeRemoved, this,
          [this](const QModelIndex &, int aFirst, int aLast) { beginRemoveRows({}, aFirst, aLast); });
  connect(&FRows, &QAbstractItemModel::rowsRemoved, this, [this] { endRemoveRows(); });
  connect(&FRows, &QAbstractItemModel::dataChanged, this,
          [this](const QModelIndex &aTopLeft, const QModelIndex &aBottomRight) {
            // A computed column may read any field of the row: the whole row changes.
            if (!FColumns.empty())
              emit dataChanged(index(aTopLeft.row(), 0), index(aBottomRight.row(), columnCount() - 1));
          });
  connect(&FRows, &TTableModel::currentRowChanged, this, &TGridModel::currentRowChanged);
}

int TGridModel::ColumnOfField(const QString &aFieldName) const
{
  for (size_t column = 0; column < FColumns.size(); ++column)
    if (FColumns[column].FieldName == aFieldName)
      return static_cast<int>(column);
  return -1;
}

int TGridModel::rowCount(const QModelIndex &aParent) const
{
  return aParent.isValid() ? 0 : FRows.rowCount();
}

int TGridModel::columnCount(const QModelIndex &aParent) const
{
  return aParent.isValid() ? 0 : static_cast<int>(FColumns.size());
}

QModelIndex TGridModel::Inner(const QModelIndex &aIndex) const
{
  if (!aIndex.isValid() || aIndex.column() >= columnCount())
    return {};
  const QString &field = Column(aIndex.column()).FieldName;
  return field.isEmpty() ? QModelIndex() : FRows.index(aIndex.row(), FRows.ColumnOfField(field));
}

QVariant TGridModel::data(const QModelIndex &aIndex, int aRole) const
{
  if (!aIndex.isValid() || aIndex.row() >= rowCount() || aIndex.column() >= columnCount())
    return {};
  const TGridColumn &column = Column(aIndex.column());
  switch (aRole) {
  case Qt::DisplayRole:
  case Qt::EditRole:
    if (column.Compute)
      return aIndex.row() < FTable.RecordCount() ? column.Compute(aIndex.row()) : QString();
    return FRows.data(Inner(aIndex), aRole);
  case Qt::TextAlignmentRole:
    return QVariant::fromValue(column.Alignment);
  case Qt::ForegroundRole:
    return column.Color.isValid() ? QVariant(column.Color) : QVariant();
  case Qt::FontRole:
    return BoldOrDefault(column.Bold);
  default:
    return {};
  }
}

QString TGridModel::FieldLabel(int aColumn) const
{
  const TField *field = FTable.FindField(Column(aColumn).FieldName);
  return field ? field->DisplayLabel() : QString();
}

QVariant TGridModel::headerData(int aSection, Qt::Orientation aOrientation, int aRole) const
{
  if (aOrientation != Qt::Horizontal || aSection < 0 || aSection >= columnCount())
    return QAbstractTableModel::headerData(aSection, aOrientation, aRole);
  const TGridColumn &column = Column(aSection);
  switch (aRole) {
  case Qt::DisplayRole:
    return column.Title.isEmpty() ? FieldLabel(aSection) : column.Title;
  case Qt::ToolTipRole:
    return column.Hint.isEmpty() ? FieldLabel(aSection) : column.Hint;
  case Qt::TextAlignmentRole:
    return QVariant::fromValue(column.TitleAlignment);
  case Qt::ForegroundRole:
    return column.TitleColor.isValid() ? QVariant(column.TitleColor) : QVariant();
  case Qt::FontRole:
    return BoldOrDefault(column.TitleBold);
  default:
    return {};
  }
}

Qt::ItemFlags TGridModel::flags(const QModelIndex &aIndex) const
{
  if (!aIndex.isValid() || aIndex.row() >= rowCount())
    return Qt::NoItemFlags;
  const QModelIndex inner = Inner(aIndex);
  return inner.isValid() ? FRows.flags(inner) : Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

bool TGridModel::setData(const QModelIndex &aIndex, const QVariant &aValue, int aRole)
{
  const QModelIndex inner = Inner(aIndex);
  return inner.isValid() && FRows.setData(inner, aValue, aRole);
}
