#pragma once
// A grid bound to a table: its current row follows the table's cursor and moves it, the
// user picks, resizes and reorders its columns, and that layout is kept in the settings.

#include "app/GridColumn.h"

#include <QString>
#include <QTableView>

#include <vector>

class QSettings;
class TClientDataSet;
class TGridModel;

class TDBGrid : public QTableView {
  Q_OBJECT

public:
  // Without columns, every visible field of the table in its order.
  TDBGrid(TClientDataSet &aTable, std::vector<TGridColumn> aColumns = {}, QWidget *aParent = nullptr);

  TGridModel &GridModel() const { return *FModel; }
  TClientDataSet &Table() const;

  // Restores the layout stored under aKey, then writes it there at once on every change.
  void BindLayout(QSettings &aSettings, const QString &aKey);
  // Writes the layout now (also done on every change once bound).
  void SaveLayout();
  // The column chooser; returns true when the user confirmed a choice.
  bool ChooseColumns();

  // Rows in the info-background colour every other line, as the installation list has.
  void UseInfoAlternateRows();
  // Every other row in aColor.
  void UseAlternateRowColor(const QColor &aColor);
  // From now on no cell can be edited from the grid.
  void MakeReadOnly();
  // Height of the rows and of the title row, in pixels.
  void SetRowHeight(int aHeight);

private:
  void FollowTableCursor(int aRow);
  void MoveTableCursor(const QModelIndex &aCurrent);

  TGridModel *FModel;
  QSettings *FSettings = nullptr;
  QString FLayoutKey;
  bool FRestoring = false;
};
