#include "app/report/ReportAction.h"

#include "app/report/InstallationReport.h"
#include "app/report/ReportWriter.h"
#include "platform/QueltaError.h"
#include "platform/UserDialogs.h"
#include "shell/DataFields.h"
#include "shell/dmData.h"
#include "shell/unRoutine.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QFont>
#include <QUrl>

namespace {
const QString kFilter = QStringLiteral("Document PDF (*.pdf)");

QString DefaultSaveFileQuery(QWidget *aParent, const QString &aFileName, const QString &aFilter)
{
  return QFileDialog::getSaveFileName(aParent, QStringLiteral("Rapport PDF"), aFileName, aFilter);
}
}  // namespace

TReportAction::TReportAction(TdtmData &aData, QWidget *aWindow)
    : QObject(aWindow), FData(aData), FWindow(aWindow), FSaveFileQuery(DefaultSaveFileQuery)
{
}

void TReportAction::Run()
{
  if (!FData.cdsData->Active() || FData.cdsData->IsEmpty())
    return;
  QString proposed = QStringLiteral("Rapport %1.pdf").arg(FData.cdsData->FieldByName(DataField::kSite).AsString());
  CleanFileName(proposed);
  // The installation the user chose, whatever moves the cursor while the file is asked.
  const int chosen = FData.cdsData->FieldByName(DataField::kID).AsInteger();
  QString fileName = FSaveFileQuery(FWindow, proposed, kFilter);
  if (fileName.isEmpty())
    return;
  if (FData.cdsData->FieldByName(DataField::kID).AsInteger() != chosen &&
      !FData.cdsData->Locate(DataField::kID, chosen)) {
    UserDialogs().MessageDlg(QStringLiteral("L'installation n'existe plus : le rapport n'est pas écrit."),
                             TMsgDlgType::mtError, mbOK);
    return;
  }
  if (!fileName.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
    fileName += QStringLiteral(".pdf");
  QString error;
  bool written = false;
  try {
    TBusyCursor busy;
    const TInstallationReport report = GatherInstallationReport(FData, QDate::currentDate(), ReportDiagramFont());
    written = WriteInstallationReport(report, fileName, error);
  } catch (const EQueltaError &failure) {
    error = failure.Message();
  }
  if (!written) {
    UserDialogs().MessageDlg(error, TMsgDlgType::mtError, mbOK);
    return;
  }
  if (UserDialogs().MessageDlg(
          QStringLiteral("Le rapport est enregistré dans « %1 ».\nVoulez-vous l'ouvrir ?").arg(fileName),
          TMsgDlgType::mtConfirmation, mbYes | mbNo) == TModalResult::mrYes)
    QDesktopServices::openUrl(QUrl::fromLocalFile(fileName));
}
