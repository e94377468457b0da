#pragma once
// An installation database over a fresh Data folder with the site models installed, a
// Paris time zone, and helpers that add catalogue rows, climate stations and
// installations.

#include "shell/CalSolClimFields.h"
#include "shell/DataFields.h"
#include "shell/DataModuleFixture.h"
#include "shell/ModuleFields.h"
#include "shell/OnduleurFields.h"
#include "shell/unRoutine.h"
#include "solar/unListPVSite.h"

#include <QVariant>

class TSolarDatabase : public TTempDatabase {
public:
  TSolarDatabase()
  {
    SetStandardBiasSource([] { return -60; });  // Paris: 60 in winter, 120 in summer
    data.SetListPVSite(std::make_unique<TListPVSite>());
    data.Open();
  }
  ~TSolarDatabase() { SetStandardBiasSource({}); }
  TSolarDatabase(const TSolarDatabase &) = delete;
  TSolarDatabase &operator=(const TSolarDatabase &) = delete;

  TListPVSite &Sites() { return dynamic_cast<TListPVSite &>(*data.ListPVSite()); }

  int AddModule(double aPuissance, const QVariant &aChute, const QVariant &aNoct)
  {
    return AddRow(*data.cdsModule, {{ModuleField::kModele, QStringLiteral("M")},
                                    {ModuleField::kPuissance, aPuissance},
                                    {ModuleField::kChutePuissance, aChute},
                                    {ModuleField::kNOCT, aNoct}});
  }

  int AddInverter(const QString &aAcNom)
  {
    return AddRow(*data.cdsOnduleur, {{OnduleurField::kModele, QStringLiteral("O")},
                                      {OnduleurField::kPuissanceACNom, aAcNom}});
  }

  // A station with the given monthly humidity texts, January first.
  void AddStation(int aId, double aLatitude, double aLongitude, const QStringList &aHr)
  {
    TValues values{{CalSolClimField::kID, aId},
                   {CalSolClimField::kLatitude, aLatitude},
                   {CalSolClimField::kLongitude, aLongitude}};
    for (int month = 1; month <= 12; ++month)
      values.emplace_back(CalSolClimField::HR(month), aHr.value(month - 1));
    AddRow(*data.cdsCalSolClim, values);
  }

  // An installation at the worked site in Provence unless values say otherwise.
  int AddInstallation(int aIdSite, int aIdModule, int aNbModule, const TValues &aValues = {})
  {
    using namespace DataField;
    TValues all{{kIDSite, aIdSite},
                {kID_Module, aIdModule},
                {kNb_Module, aNbModule},
                {kLatitude, 43.6},
                {kLongitude, -6.394167},
                {kAltitude, 600},
                {kOrientation, 0},
                {kInclinaison, 20}};
    const double temperatures[12] = {6, 7, 10, 13, 17, 21, 24, 24, 20, 16, 10, 7};
    for (int month = 1; month <= 12; ++month)
      all.emplace_back(Temp(month), temperatures[month - 1]);
    all.insert(all.end(), aValues.begin(), aValues.end());
    return AddRow(*data.cdsData, all);
  }
};
