// The main window's settings: restored when it is first shown, each written at once when
// it changes, and all written again when the window closes.

#include "app/data/PageData.h"
#include "app/estimation/PanelEstimation.h"
#include "app/installation/PageInstallation.h"
#include "app/production/PageProduction.h"
#include "app/program/frmMain.h"
#include "app/widgets/DBGrid.h"
#include "platform/ClientDataSet.h"
#include "shell/DataFields.h"
#include "shell/dmData.h"

#include <QSettings>

namespace {
const QString kSection = QStringLiteral("FormMain");
const QString kPlacement = QStringLiteral("Placement");
const QString kInstallationHeight = QStringLiteral("gbInstallation.Height");
const QString kDataMonthHeight = QStringLiteral("pDataMonth.Height");
const QString kMaskMatin = QStringLiteral("MaskMatin");
const QString kMaskSoir = QStringLiteral("MaskSoir");
const QString kLastSite = QStringLiteral("LastSite");
const QString kVersion = QStringLiteral("Version");

// Shade times used when none was ever stored: 7:00 and 18:00.
constexpr double kDefaultMaskMatin = 7.0 / 24.0;
constexpr double kDefaultMaskSoir = 18.0 / 24.0;

QString Key(const QString &aName)
{
  return kSection + QLatin1Char('/') + aName;
}

struct TGridKey {
  TDBGrid *Grid;
  QString Key;
};
}  // namespace

void TFormMain::ConnectSettings()
{
  connect(FPageInstallation, &TPageInstallation::InstallationHeightChanged, this,
          [this] { SaveStoredValue(kInstallationHeight, FPageInstallation->InstallationHeight()); });
  connect(FPageProduction, &TPageProduction::DataMonthHeightChanged, this,
          [this] { SaveStoredValue(kDataMonthHeight, FPageProduction->DataMonthHeight()); });
  TPanelEstimation *estimation = FPageInstallation->pEstimation;
  connect(estimation, &TPanelEstimation::MaskMatinChanged, this,
          [this, estimation] { SaveStoredValue(kMaskMatin, estimation->MaskMatin()); });
  connect(estimation, &TPanelEstimation::MaskSoirChanged, this,
          [this, estimation] { SaveStoredValue(kMaskSoir, estimation->MaskSoir()); });
}

void TFormMain::RestoreSettings()
{
  FRestoring = true;
  restoreGeometry(FSettings->value(Key(kPlacement)).toByteArray());
  FPageInstallation->SetInstallationHeight(FSettings->value(Key(kInstallationHeight), 0).toInt());
  FPageProduction->SetDataMonthHeight(FSettings->value(Key(kDataMonthHeight), 0).toInt());
  for (const TGridKey &grid : {TGridKey{FPageInstallation->gridData, QStringLiteral("Grids/Installations")},
                               {FPageProduction->gridProd, QStringLiteral("Grids/Production")},
                               {FPageData->gridModule, QStringLiteral("Grids/Modules")},
                               {FPageData->gridOnduleur, QStringLiteral("Grids/Onduleurs")}})
    grid.Grid->BindLayout(*FSettings, grid.Key);

  TPanelEstimation *estimation = FPageInstallation->pEstimation;
  const double maskMatin = FSettings->value(Key(kMaskMatin), 0.0).toDouble();
  estimation->SetMaskMatin(maskMatin == 0 ? kDefaultMaskMatin : maskMatin);
  const double maskSoir = FSettings->value(Key(kMaskSoir), 0.0).toDouble();
  estimation->SetMaskSoir(maskSoir == 0 ? kDefaultMaskSoir : maskSoir);
  FLastSite = FSettings->value(Key(kLastSite), 0).toInt();
  FVersion = FSettings->value(Key(kVersion), QString()).toString();
  FRestoring = false;
}

void TFormMain::SaveSettings()
{
  SavePlacement();
  SaveStoredValue(kInstallationHeight, FPageInstallation->InstallationHeight());
  SaveStoredValue(kDataMonthHeight, FPageProduction->DataMonthHeight());
  for (TDBGrid *grid : {FPageInstallation->gridData, FPageProduction->gridProd, FPageData->gridModule,
                        FPageData->gridOnduleur})
    grid->SaveLayout();
  TPanelEstimation *estimation = FPageInstallation->pEstimation;
  SaveStoredValue(kMaskMatin, estimation->MaskMatin());
  SaveStoredValue(kMaskSoir, estimation->MaskSoir());
  if (FData.cdsData->Active() && !FData.cdsData->IsEmpty())
    SaveStoredValue(kLastSite, FData.cdsData->FieldByName(DataField::kID).AsInteger());
  SaveStoredValue(kVersion, ProgramFileVersion());
}

void TFormMain::SavePlacement()
{
  if (FShown && !FRestoring) {
    FSettings->setValue(Key(kPlacement), saveGeometry());
    FSettings->sync();
  }
}

void TFormMain::SaveStoredValue(const QString &aName, const QVariant &aValue)
{
  if (FRestoring || !FShown)
    return;
  FSettings->setValue(Key(aName), aValue);
  FSettings->sync();
}

void TFormMain::moveEvent(QMoveEvent *aEvent)
{
  QMainWindow::moveEvent(aEvent);
  SavePlacement();
}

void TFormMain::resizeEvent(QResizeEvent *aEvent)
{
  QMainWindow::resizeEvent(aEvent);
  SavePlacement();
}
