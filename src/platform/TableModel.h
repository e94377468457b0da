#pragma once
// The model every grid binds to: one column per visible field of a table, headers from
// the display labels, cells from the display texts, edits posted through the table.
// It follows the table's notifications and keeps no copy of its data.

#include "platform/ClientDataSet.h"

#include <QAbstractTableModel>
#include <QPointer>

#include <vector>

class TTableModel : public QAbstractTableModel {
  Q_OBJECT

public:
  explicit TTableModel(TClientDataSet &aDataSet, QObject *aParent = nullptr);

  TClientDataSet *DataSet() const { return FDataSet.data(); }
  // Field shown in a column, -1 when none.
  int FieldOfColumn(int aColumn) const;
  int ColumnOfField(const QString &aFieldName) const;

  int rowCount(const QModelIndex &aParent = {}) const override;
  int columnCount(const QModelIndex &aParent = {}) const override;
  QVariant data(const QModelIndex &aIndex, int aRole = Qt::DisplayRole) const override;
  QVariant headerData(int aSection, Qt::Orientation aOrientation,
                      int aRole = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex &aIndex) const override;
  // Moves the table to the row, edits and posts; a refused value cancels, shows the
  // table's message and returns false.
  bool setData(const QModelIndex &aIndex, const QVariant &aValue, int aRole = Qt::EditRole) override;

signals:
  // The table's current row, -1 when none.
  void currentRowChanged(int aRow);

private:
  void Reload();
  void TableAboutToReset();
  void TableReset();
  bool Valid(const QModelIndex &aIndex) const;
  QVariant EditValue(int aRow, int aField) const;

  QPointer<TClientDataSet> FDataSet;
  std::vector<int> FColumns;  // field of each column
  int FRowCount = 0;          // rows as last announced to views
};
