#include "app/widgets/GridSortFilter.h"

#include "app/widgets/GridModel.h"
#include "platform/ClientDataSet.h"

#include <algorithm>

TGridSortFilter::TGridSortFilter(TGridModel &aSource, const QString &aFilterField, QObject *aParent)
    : QSortFilterProxyModel(aParent),
      FSource(aSource),
      FFilterField(aSource.Table().FieldIndex(aFilterField))
{
  // Connected before the source is set, so the keys are marked stale before this model
  // reacts to the same change.
  const auto stale = [this] { FKeysStale = true; };
  connect(&aSource, &QAbstractItemModel::dataChanged, this, stale);
  connect(&aSource, &QAbstractItemModel::rowsInserted, this, stale);
  connect(&aSource, &QAbstractItemModel::rowsRemoved, this, stale);
  connect(&aSource, &QAbstractItemModel::modelReset, this, stale);
  connect(&aSource, &QAbstractItemModel::layoutChanged, this, stale);
  // An edited row stays where it is until the next sort or filter: the user sees it.
  setDynamicSortFilter(false);
  setSourceModel(&aSource);
}

void TGridSortFilter::SetFilterText(const QString &aText)
{
  if (aText == FFilterText)
    return;
  FFilterText = aText;
  invalidateFilter();
}

bool TGridSortFilter::filterAcceptsRow(int aSourceRow, const QModelIndex &) const
{
  if (FFilterText.isEmpty() || FFilterField < 0)
    return true;
  const TClientDataSet &table = FSource.Table();
  if (aSourceRow >= table.RecordCount())
    return true;
  return table.ValueAt(aSourceRow, FFilterField).toString().contains(FFilterText, Qt::CaseInsensitive);
}

void TGridSortFilter::sort(int aColumn, Qt::SortOrder aOrder)
{
  FKeysStale = true;
  QSortFilterProxyModel::sort(aColumn, aOrder);
  // The keys serve the sort only; they would hold a copy of a whole column.
  if (aColumn < 0)
    FKeys.clear();
}

void TGridSortFilter::ReadKeys(int aColumn) const
{
  const TClientDataSet &table = FSource.Table();
  const int rows = std::min(FSource.rowCount(), table.RecordCount());
  const TGridColumn &column = FSource.Column(aColumn);
  const int field = column.FieldName.isEmpty() ? -1 : table.FieldIndex(column.FieldName);
  FKeysNumeric = field >= 0 && table.Fields(field).DataType() != TFieldType::ftString;
  FKeys.assign(static_cast<size_t>(FSource.rowCount()), TSortKey{});
  for (int row = 0; row < rows; ++row) {
    TSortKey &key = FKeys[static_cast<size_t>(row)];
    if (field < 0) {
      key.Text = column.Compute ? column.Compute(row) : QString();
      key.Null = key.Text.isEmpty();
      continue;
    }
    const QVariant value = table.ValueAt(row, field);
    key.Null = value.isNull();
    if (key.Null)
      continue;
    if (FKeysNumeric)
      key.Number = value.toDouble();
    else
      key.Text = value.toString();
  }
  FKeysColumn = aColumn;
  FKeysStale = false;
}

bool TGridSortFilter::lessThan(const QModelIndex &aLeft, const QModelIndex &aRight) const
{
  if (FKeysStale || FKeysColumn != aLeft.column())
    ReadKeys(aLeft.column());
  const auto at = [this](const QModelIndex &aIndex) -> const TSortKey * {
    const auto row = static_cast<size_t>(aIndex.row());
    return row < FKeys.size() ? &FKeys[row] : nullptr;
  };
  const TSortKey *left = at(aLeft);
  const TSortKey *right = at(aRight);
  if (!left || !right)
    return left == nullptr && right != nullptr;
  // Empty cells first, as they are the ones to fill in.
  if (left->Null || right->Null)
    return left->Null && !right->Null;
  if (FKeysNumeric)
    return left->Number < right->Number;
  return QString::compare(left->Text, right->Text, Qt::CaseInsensitive) < 0;
}
