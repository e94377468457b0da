#pragma once
// The main window shown on its data page, with catalogue records to start from and the
// file dialog answered by the test.

#include "MainWindowFixture.h"
#include "app/data/CatalogueBox.h"
#include "app/data/EvaluationPanel.h"
#include "app/data/PageData.h"
#include "app/widgets/DBGrid.h"
#include "app/widgets/OpenFileChoice.h"
#include "shell/ModuleFields.h"
#include "shell/OnduleurFields.h"

#include <QTabWidget>

#include <vector>

class DataPageTest : public MainWindowTest {
protected:
  ~DataPageTest() override { SetOpenFileChooser({}); }

  static TValues Module(const QString &aName, double aPuissance, double aUco = 37.5)
  {
    using namespace ModuleField;
    return {{kModele, aName},      {kTypeCellule, QStringLiteral("MONO")}, {kNombreCellule, 60},
            {kPuissance, aPuissance}, {kTensionMPP, 30.5},                    {kCourantMPP, 8.2},
            {kTensionCO, aUco},    {kCourantCC, 8.8},                      {kChuteTension, -0.33},
            {kChuteCourant, 0.06}, {kChutePuissance, -0.43},               {kTensionMax, 1000.0}};
  }
  static TValues Onduleur(const QString &aName, double aNominalDC, double aMaxDC)
  {
    using namespace OnduleurField;
    return {{kModele, aName},         {kNombreMPP, 2},         {kPuissanceDCNom, aNominalDC},
            {kPuissanceDCMax, aMaxDC}, {kTensionMPPMin, 125.0}, {kTensionMPPMax, 440.0},
            {kTensionDCMax, 500.0},    {kCourantDCMax, 18.0}};
  }

  // Starts with these records and shows the data page.
  void StartOnDataPage(const std::vector<TValues> &aModules, const std::vector<TValues> &aOnduleurs)
  {
    Populate([&](TdtmData &aData) {
      for (const TValues &values : aModules)
        AddRow(*aData.cdsModule, values);
      for (const TValues &values : aOnduleurs)
        AddRow(*aData.cdsOnduleur, values);
    });
    Start();
    window->pages()->setCurrentWidget(window->pageData());
    QCoreApplication::processEvents();
  }

  // The file dialog answers aFile and keeps what it was asked.
  void AnswerFileDialog(const QString &aFile)
  {
    SetOpenFileChooser([this, aFile](const TOpenFileRequest &aRequest) {
      requests.push_back(aRequest);
      return aFile;
    });
  }

  TPageData &Page() const { return *window->pageData(); }
  TEvaluationPanel &Evaluation() const { return *Page().pEvaluation; }
  TClientDataSet &Modules() const { return *data->cdsModule; }
  TClientDataSet &Onduleurs() const { return *data->cdsOnduleur; }
  static QString Name(const TClientDataSet &aTable)
  {
    return aTable.FieldByName(ModuleField::kModele).AsString();
  }

  std::vector<TOpenFileRequest> requests;
};
