#include "app/production/ProductionGrid.h"

#include "app/widgets/DBGrid.h"
#include "app/widgets/GridModel.h"
#include "platform/ClientDataSet.h"
#include "shell/DataSetGuards.h"
#include "shell/ProdFields.h"

#include <QHeaderView>
#include <QStringList>

#include <array>

namespace {
const std::array<QString, 12> kMonthTitles{
    QStringLiteral("Janv."), QStringLiteral("Fév."),  QStringLiteral("Mars"),  QStringLiteral("Avril"),
    QStringLiteral("Mai"),   QStringLiteral("Juin"),  QStringLiteral("Juil."), QStringLiteral("Août"),
    QStringLiteral("Sept."), QStringLiteral("Oct."),  QStringLiteral("Nov."),  QStringLiteral("Déc.")};

QString ExportValue(const QString &aValue)
{
  if (!aValue.contains(QLatin1Char(';')))
    return aValue;
  QString quoted = aValue;
  quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
  return QLatin1Char('"') + quoted + QLatin1Char('"');
}
}  // namespace

std::vector<TGridColumn> ProductionColumns()
{
  std::vector<TGridColumn> columns;
  TGridColumn source;
  source.FieldName = ProdField::kSource;
  columns.push_back(source);
  TGridColumn total;
  total.FieldName = ProdField::kTotal;
  total.Hint = QStringLiteral("Production en kWh");
  total.Alignment = Qt::AlignRight | Qt::AlignVCenter;
  total.Color = Qt::red;
  total.TitleColor = Qt::red;
  columns.push_back(total);
  for (int month = 1; month <= 12; ++month) {
    TGridColumn column;
    column.FieldName = ProdField::Mois(month);
    column.Title = kMonthTitles[static_cast<size_t>(month - 1)];
    column.Alignment = Qt::AlignRight | Qt::AlignVCenter;
    columns.push_back(column);
  }
  return columns;
}

QString GridExportText(TDBGrid &aGrid)
{
  const TGridModel &model = aGrid.GridModel();
  const QHeaderView &header = *aGrid.horizontalHeader();
  std::vector<int> shown;
  for (int visual = 0; visual < header.count(); ++visual) {
    const int column = header.logicalIndex(visual);
    if (!header.isSectionHidden(column))
      shown.push_back(column);
  }
  QStringList titles;
  for (int column : shown)
    titles << model.headerData(column, Qt::Horizontal).toString();
  QStringList lines{titles.join(QLatin1Char(';'))};

  TClientDataSet &table = aGrid.Table();
  const int current = table.RecNo();
  {
    const TControlsGuard quiet(table);
    for (table.First(); !table.Eof(); table.Next()) {
      QString line;
      for (int column : shown) {
        const QString &field = model.Column(column).FieldName;
        const TField *value = field.isEmpty() ? nullptr : table.FindField(field);
        line += (value && !value->IsNull() ? ExportValue(value->AsString()) : QString()) + QLatin1Char(';');
      }
      lines << line;
    }
    if (current > 0)
      table.SetRecNo(current);
  }
  return lines.join(QStringLiteral("\r\n"));
}
