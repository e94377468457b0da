#include "app/widgets/OpenFileChoice.h"

#include <QFileDialog>

#include <utility>

namespace {
TOpenFileChooser &Chooser()
{
  static TOpenFileChooser chooser;
  return chooser;
}
}  // namespace

QString ChooseFileToOpen(QWidget *aParent, const TOpenFileRequest &aRequest)
{
  if (Chooser())
    return Chooser()(aRequest);
  QFileDialog dialog(aParent, aRequest.Title, aRequest.Folder, aRequest.Filter);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setDefaultSuffix(aRequest.DefaultSuffix);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
    return {};
  return dialog.selectedFiles().constFirst();
}

TOpenFileChooser SetOpenFileChooser(TOpenFileChooser aChooser)
{
  return std::exchange(Chooser(), std::move(aChooser));
}
