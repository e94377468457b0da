#include "app/program/Program.h"

#include "app/installation/frmAddSite.h"
#include "app/program/ProgramPlaces.h"
#include "app/program/frmMain.h"
#include "shell/dmData.h"
#include "solar/unListPVSite.h"
#include "web/dmCustomHTTPS.h"

TProgram::TProgram(const QString &aApplicationPath, const THTTPSContext &aHTTPSContext)
    : TProgram(PortableProgramPlaces(aApplicationPath), aHTTPSContext)
{
}

TProgram::TProgram(const TProgramPlaces &aPlaces, const THTTPSContext &aHTTPSContext)
    : FData(std::make_unique<TdtmData>())
{
  FData->SetListPVSite(std::make_unique<TListPVSite>());
  FWindow = std::make_unique<TFormMain>(*FData, aPlaces, aHTTPSContext);
  FAddSite = new TFormAddSite(*FData, FWindow.get());
  FWindow->SetFormAddSite(FAddSite);
  FHTTPS = std::make_unique<TCustomHTTPS>(aHTTPSContext);
  FWindow->SetHTTPS(FHTTPS.get());
}

// The window goes before the data module its grids read.
TProgram::~TProgram()
{
  FHTTPS.reset();
  FWindow.reset();
}
