#include "app/widgets/ColumnChooser.h"

#include "platform/UserDialogs.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TColumnChooser::TColumnChooser(const QStringList &aTitles, const QList<bool> &aVisible, QWidget *aParent)
    : QDialog(aParent), FColumns(new QListWidget(this))
{
  setWindowTitle(QStringLiteral("Sélection des colonnes"));
  for (int column = 0; column < aTitles.size(); ++column) {
    auto *item = new QListWidgetItem(aTitles[column], FColumns);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    item->setCheckState(column < aVisible.size() && aVisible[column] ? Qt::Checked : Qt::Unchecked);
  }
  auto *buttons = new QDialogButtonBox(this);
  buttons->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  auto *layout = new QVBoxLayout(this);
  layout->addWidget(FColumns);
  layout->addWidget(buttons);
}

QList<bool> TColumnChooser::Visible() const
{
  QList<bool> result;
  for (int row = 0; row < FColumns->count(); ++row)
    result.append(FColumns->item(row)->checkState() == Qt::Checked);
  return result;
}

void TColumnChooser::SetVisible(int aColumn, bool aVisible)
{
  FColumns->item(aColumn)->setCheckState(aVisible ? Qt::Checked : Qt::Unchecked);
}

void TColumnChooser::accept()
{
  if (!Visible().contains(true)) {
    UserDialogs().ShowMessage(QStringLiteral("Au moins une colonne doit être visible !"));
    return;
  }
  QDialog::accept();
}
