#pragma once
// Sorting and filtering of a grid's rows without touching its table: other windows list
// the same table in its own order and with all its rows. Sort keys are read once per
// sort, so a catalogue of many thousand rows sorts at the speed of the sort itself.

#include <QSortFilterProxyModel>
#include <QString>

#include <vector>

class TGridModel;

class TGridSortFilter : public QSortFilterProxyModel {
  Q_OBJECT

public:
  // Rows are kept when the field aFilterField of the table contains the filter text.
  TGridSortFilter(TGridModel &aSource, const QString &aFilterField, QObject *aParent = nullptr);

  // Case-insensitive; empty keeps every row.
  void SetFilterText(const QString &aText);

  void sort(int aColumn, Qt::SortOrder aOrder = Qt::AscendingOrder) override;

protected:
  bool filterAcceptsRow(int aSourceRow, const QModelIndex &aSourceParent) const override;
  bool lessThan(const QModelIndex &aLeft, const QModelIndex &aRight) const override;

private:
  struct TSortKey {
    bool Null = true;
    double Number = 0;
    QString Text;
  };
  void ReadKeys(int aColumn) const;

  TGridModel &FSource;
  int FFilterField;
  QString FFilterText;
  // Keys of the sort column by source row; read again after any change of the rows.
  mutable std::vector<TSortKey> FKeys;
  mutable int FKeysColumn = -1;
  mutable bool FKeysNumeric = false;
  mutable bool FKeysStale = true;
};
