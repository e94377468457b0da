#pragma once
// An installation worth a report: Nice, 12 modules of 250 W with an inverter they fit,
// its PVGIS estimate and two years of measured production; and the report's text as
// pdftotext extracts it.

#include "MainWindowFixture.h"
#include "production/dmDataProduction.h"
#include "shell/CalSolClimFields.h"
#include "shell/DataFields.h"
#include "shell/ModuleFields.h"
#include "shell/OnduleurFields.h"

#include <QProcess>
#include <QStandardPaths>

#include <optional>

// The text of a PDF file, pages apart by form feeds; blanks that must not break become
// plain spaces. Nothing when pdftotext is missing or fails.
inline std::optional<QString> PdfText(const QString &aFile)
{
  const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
  if (tool.isEmpty())
    return std::nullopt;
  QProcess process;
  process.start(tool, {QStringLiteral("-enc"), QStringLiteral("UTF-8"), aFile, QStringLiteral("-")});
  if (!process.waitForFinished(30000) || process.exitCode() != 0)
    return std::nullopt;
  return QString::fromUtf8(process.readAllStandardOutput()).replace(QChar(0x00A0), QLatin1Char(' '));
}

inline bool HasPdfText() { return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty(); }

struct ReportDatabase {
  using TValues = TProgramUnderTest::TValues;
  static constexpr TMonthData kPVGis = {160, 200, 300, 350, 400, 420, 450, 410, 330, 250, 170, 150};  // 3 590
  static constexpr int kPVGisYear = 3590;
  static constexpr TMonthData k2022 = {150, 210, 290, 360, 420, 400, 470, 400, 320, 240, 160, 140};  // 3 560
  static constexpr TMonthData k2023 = {170, 190, 310, 330, 0, 0, 0, 0, 0, 0, 0, 0};                 // 1 000

  struct TContent {
    bool PVGis = true;
    bool Productions = true;
  };

  static TValues Module()
  {
    using namespace ModuleField;
    return {{kModele, QStringLiteral("M250")}, {kTypeCellule, QStringLiteral("MONO")}, {kNombreCellule, 60},
            {kPuissance, 250.0},               {kTensionMPP, 30.5},                     {kCourantMPP, 8.2},
            {kTensionCO, 37.5},                {kCourantCC, 8.8},                       {kChuteTension, -0.33},
            {kChuteCourant, 0.06},             {kChutePuissance, -0.43},                {kTensionMax, 1000.0},
            {kNOCT, 45.0}};
  }
  static TValues Onduleur()
  {
    using namespace OnduleurField;
    return {{kModele, QStringLiteral("O3")},     {kNombreMPP, 2},          {kPuissanceDCNom, 3.0},
            {kPuissanceDCMax, 3.3},               {kTensionMPPMin, 125.0}, {kTensionMPPMax, 440.0},
            {kTensionDCMax, 500.0},               {kCourantDCMax, 18.0},   {kPuissanceACNom, 3.0},
            {kRendementEuroEta, 96.5}};
  }

  // Adds an installation of site aSite to the tables of aData; gives its ID.
  static int AddInstallation(TdtmData &aData, int aSite, const TContent &aContent)
  {
    const QVariant module = aData.cdsModule->Lookup(ModuleField::kModele, QStringLiteral("M250"), ModuleField::kID);
    const QVariant onduleur = aData.cdsOnduleur->Lookup(OnduleurField::kModele, QStringLiteral("O3"), OnduleurField::kID);
    TValues installation{{DataField::kSite, QStringLiteral("Nice")},
                         {DataField::kIDSite, aSite},
                         {DataField::kID_Module, module},
                         {DataField::kNb_Module, 12},
                         {DataField::kID_Onduleur, onduleur},
                         {DataField::kNb_Onduleur, 1},
                         {DataField::kCalSolID, 3},
                         {DataField::kLatitude, 43.7},
                         {DataField::kLongitude, -7.27},
                         {DataField::kAltitude, 10},
                         {DataField::kOrientation, -20},
                         {DataField::kInclinaison, 30},
                         {DataField::kPrix_kWh, 0.13},
                         {DataField::kPuissance_Fond, 150},
                         {DataField::kProduction, aContent.PVGis ? kPVGisYear : 0}};
    const double temperatures[12] = {9, 10, 12, 14, 18, 22, 25, 25, 22, 18, 13, 10};
    for (int month = 1; month <= 12; ++month)
      installation.emplace_back(DataField::Temp(month), temperatures[month - 1]);
    const int id = TProgramUnderTest::AddRow(*aData.cdsData, installation);
    if (aContent.PVGis)
      SetProduction(aData, 0, kPVGis);
    if (aContent.Productions) {
      SetProduction(aData, YearToIDSource(2022), k2022);
      SetProduction(aData, YearToIDSource(2023), k2023);
    }
    return id;
  }

  // The catalogues, the climate station and aCount installations of one site, in the
  // tables of aProgram; gives the installations' IDs.
  static std::vector<int> MakeDatabase(TProgramUnderTest &aProgram, const TContent &aContent, int aCount = 1)
  {
    std::vector<int> ids;
    aProgram.Populate([&](TdtmData &aData) {
      TProgramUnderTest::AddRow(*aData.cdsModule, Module());
      TProgramUnderTest::AddRow(*aData.cdsOnduleur, Onduleur());
      TValues station{{CalSolClimField::kID, 3}, {CalSolClimField::kLatitude, 43.7}, {CalSolClimField::kLongitude, -7.3}};
      for (int month = 1; month <= 12; ++month)
        station.emplace_back(CalSolClimField::HR(month), QStringLiteral("70"));
      TProgramUnderTest::AddRow(*aData.cdsCalSolClim, station);
      for (int i = 0; i < aCount; ++i)
        ids.push_back(AddInstallation(aData, 1, aContent));
    });
    return ids;
  }
};
