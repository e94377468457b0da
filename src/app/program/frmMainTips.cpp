// The start-up tips: asked for when the window is first shown, held back while the
// tables open, shown once at the next activation of the window.

#include "app/program/SettingsBooleans.h"
#include "app/program/TipsDialog.h"
#include "app/program/frmMain.h"

#include <QSettings>

void TFormMain::AskForTips()
{
  FCanShow = ReadSettingsBoolean(*FSettings, TTipsDialog::kShowAtStartUpKey, true);
}

void TFormMain::ShowTipsWhenAsked()
{
  if (!FCanShow || FDataOpening)
    return;
  FCanShow = false;
  auto *tips = new TTipsDialog(*FSettings, this);
  tips->setAttribute(Qt::WA_DeleteOnClose);
  tips->open();
}
