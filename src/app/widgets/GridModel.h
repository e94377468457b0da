#pragma once
// The columns of a grid over a table: chosen fields in a chosen order with their own
// titles and looks, and computed columns. Rows, edits and notifications come from the
// table model underneath, which keeps no copy of the data.

#include "app/widgets/GridColumn.h"
#include "platform/TableModel.h"

#include <QAbstractTableModel>

#include <vector>

class TGridModel : public QAbstractTableModel {
  Q_OBJECT

public:
  TGridModel(TClientDataSet &aTable, std::vector<TGridColumn> aColumns, QObject *aParent = nullptr);

  TClientDataSet &Table() const { return FTable; }
  const TGridColumn &Column(int aColumn) const { return FColumns.at(static_cast<size_t>(aColumn)); }
  int ColumnOfField(const QString &aFieldName) const;

  int rowCount(const QModelIndex &aParent = {}) const override;
  int columnCount(const QModelIndex &aParent = {}) const override;
  QVariant data(const QModelIndex &aIndex, int aRole = Qt::DisplayRole) const override;
  QVariant headerData(int aSection, Qt::Orientation aOrientation,
                      int aRole = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex &aIndex) const override;
  bool setData(const QModelIndex &aIndex, const QVariant &aValue, int aRole = Qt::EditRole) override;

signals:
  // The table's current row, -1 when none.
  void currentRowChanged(int aRow);

private:
  QModelIndex Inner(const QModelIndex &aIndex) const;
  QString FieldLabel(int aColumn) const;

  TClientDataSet &FTable;
  TTableModel FRows;
  std::vector<TGridColumn> FColumns;
};
