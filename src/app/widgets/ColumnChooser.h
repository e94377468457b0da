#pragma once
// The dialog where the user picks the columns a grid shows. It refuses to close on OK
// while no column is ticked.

#include <QDialog>
#include <QList>
#include <QStringList>

class QListWidget;

class TColumnChooser : public QDialog {
  Q_OBJECT

public:
  TColumnChooser(const QStringList &aTitles, const QList<bool> &aVisible, QWidget *aParent = nullptr);

  QList<bool> Visible() const;
  void SetVisible(int aColumn, bool aVisible);

  void accept() override;

private:
  QListWidget *FColumns;
};
