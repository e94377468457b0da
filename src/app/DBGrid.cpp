#include "app/DBGrid.h"

#include "app/ColumnChooser.h"
#include "app/GridModel.h"
#include "platform/ClientDataSet.h"

#include <QHeaderView>
#include <QSettings>

namespace {
std::vector<TGridColumn> EveryVisibleField(const TClientDataSet &aTable)
{
  std::vector<TGridColumn> columns;
  for (int field = 0; field < aTable.FieldCount(); ++field) {
    const TField &each = aTable.Fields(field);
    if (!each.Visible())
      continue;
    TGridColumn column;
    column.FieldName = each.FieldName();
    column.Alignment = CellAlignment(each);
    column.TitleAlignment = column.Alignment;
    columns.push_back(column);
  }
  return columns;
}
}  // namespace

TDBGrid::TDBGrid(TClientDataSet &aTable, std::vector<TGridColumn> aColumns, QWidget *aParent)
    : QTableView(aParent),
      FModel(new TGridModel(aTable, aColumns.empty() ? EveryVisibleField(aTable) : std::move(aColumns), this))
{
  setModel(FModel);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setAlternatingRowColors(true);
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  horizontalHeader()->setSectionsMovable(true);
  horizontalHeader()->setHighlightSections(false);
  horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
  horizontalHeader()->setToolTip(QStringLiteral("Clic droit : sélection des colonnes"));
  connect(horizontalHeader(), &QWidget::customContextMenuRequested, this, [this] { ChooseColumns(); });
  connect(FModel, &TGridModel::currentRowChanged, this, &TDBGrid::FollowTableCursor);
  connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, &TDBGrid::MoveTableCursor);
  for (const auto signal : {&QHeaderView::sectionMoved, &QHeaderView::sectionResized})
    connect(horizontalHeader(), signal, this, [this] { SaveLayout(); });
  FollowTableCursor(aTable.CurrentRow());
}

TClientDataSet &TDBGrid::Table() const
{
  return FModel->Table();
}

void TDBGrid::UseInfoAlternateRows()
{
  QPalette colours = palette();
  colours.setColor(QPalette::AlternateBase, colours.color(QPalette::ToolTipBase));
  setPalette(colours);
}

void TDBGrid::UseAlternateRowColor(const QColor &aColor)
{
  QPalette colours = palette();
  colours.setColor(QPalette::AlternateBase, aColor);
  setPalette(colours);
}

void TDBGrid::MakeReadOnly()
{
  setEditTriggers(QAbstractItemView::NoEditTriggers);
}

void TDBGrid::SetRowHeight(int aHeight)
{
  verticalHeader()->setMinimumSectionSize(std::min(aHeight, verticalHeader()->minimumSectionSize()));
  verticalHeader()->setDefaultSectionSize(aHeight);
  horizontalHeader()->setFixedHeight(aHeight);
}

void TDBGrid::FollowTableCursor(int aRow)
{
  if (aRow < 0 || aRow >= FModel->rowCount() || currentIndex().row() == aRow)
    return;
  const int column = std::max(currentIndex().column(), 0);
  selectionModel()->setCurrentIndex(FModel->index(aRow, column),
                                    QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void TDBGrid::MoveTableCursor(const QModelIndex &aCurrent)
{
  TClientDataSet &table = Table();
  // While a row is being edited the table keeps it current; the grid follows the table.
  if (aCurrent.isValid() && table.Active() && table.State() == TDataSetState::dsBrowse &&
      aCurrent.row() + 1 != table.RecNo())
    table.SetRecNo(aCurrent.row() + 1);
}

void TDBGrid::BindLayout(QSettings &aSettings, const QString &aKey)
{
  FSettings = &aSettings;
  FLayoutKey = aKey;
  const QByteArray stored = QByteArray::fromBase64(aSettings.value(aKey).toByteArray());
  if (!stored.isEmpty()) {
    FRestoring = true;
    horizontalHeader()->restoreState(stored);
    FRestoring = false;
  }
}

void TDBGrid::SaveLayout()
{
  if (!FSettings || FRestoring)
    return;
  FSettings->setValue(FLayoutKey, horizontalHeader()->saveState().toBase64());
  FSettings->sync();
}

bool TDBGrid::ChooseColumns()
{
  QStringList titles;
  QList<bool> visible;
  for (int column = 0; column < FModel->columnCount(); ++column) {
    titles.append(FModel->headerData(column, Qt::Horizontal).toString());
    visible.append(!isColumnHidden(column));
  }
  TColumnChooser chooser(titles, visible, this);
  if (chooser.exec() != QDialog::Accepted)
    return false;
  const QList<bool> chosen = chooser.Visible();
  for (int column = 0; column < chosen.size(); ++column)
    setColumnHidden(column, !chosen[column]);
  SaveLayout();
  return true;
}
