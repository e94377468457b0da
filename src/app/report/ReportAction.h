#pragma once
// The button "Rapport PDF": asks where to write the report of the current installation
// (or of its site in the single-site view), writes it, then offers to open it.

#include <QObject>
#include <QString>

#include <functional>

class QWidget;
class TdtmData;

class TReportAction : public QObject {
  Q_OBJECT

public:
  // The save dialog: returns the chosen file, empty when cancelled.
  using TSaveFileQuery = std::function<QString(QWidget *aParent, const QString &aFileName, const QString &aFilter)>;

  TReportAction(TdtmData &aData, QWidget *aWindow);

  void SetSaveFileQuery(TSaveFileQuery aQuery) { FSaveFileQuery = std::move(aQuery); }
  // The whole action: file, report, offer to open it.
  void Run();

private:
  TdtmData &FData;
  QWidget *FWindow;
  TSaveFileQuery FSaveFileQuery;
};
