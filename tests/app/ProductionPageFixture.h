#pragma once
// The main window over installations with production rows, its production page shown.

#include "MainWindowFixture.h"
#include "app/production/PageProduction.h"
#include "app/production/fraProduction.h"
#include "production/dmDataProduction.h"
#include "shell/DataFields.h"
#include "shell/ModuleFields.h"

#include <QTabWidget>

class ProductionPageTest : public MainWindowTest {
protected:
  static TMonthData Every(int aValue)
  {
    TMonthData months{};
    months.fill(aValue);
    return months;
  }

  // An installation of twelve 250 W modules (3000 W) near Nice; it becomes current.
  static int AddInstallation(TdtmData &aData, const QString &aName)
  {
    TClientDataSet &modules = *aData.cdsModule;
    const int module = modules.Locate(ModuleField::kModele, QStringLiteral("M250"))
                           ? modules.FieldByName(ModuleField::kID).AsInteger()
                           : AddRow(modules, {{ModuleField::kModele, QStringLiteral("M250")}, {ModuleField::kPuissance, 250}});
    return AddRow(*aData.cdsData, {{DataField::kSite, aName},
                                   {DataField::kLatitude, 43.7},
                                   {DataField::kLongitude, -7.26},
                                   {DataField::kID_Module, module},
                                   {DataField::kNb_Module, 12}});
  }

  TPageProduction &Page() const { return *window->pageProduction(); }
  TFrameProduction &Frame() const { return *Page().frameProduction; }
  void ShowPage() const
  {
    window->pages()->setCurrentWidget(window->pageProduction());
    QCoreApplication::processEvents();
  }
};
