#pragma once
// In-memory module and inverter catalogues with the fields the equipment reads.

#include "platform/ClientDataSet.h"
#include "shell/ModuleFields.h"
#include "shell/OnduleurFields.h"

#include <QVariant>

#include <memory>
#include <utility>
#include <vector>

using TFieldValues = std::vector<std::pair<QString, QVariant>>;

inline std::unique_ptr<TClientDataSet> MakeModuleTable()
{
  using namespace ModuleField;
  auto t = std::make_unique<TClientDataSet>();
  t->SetName(QStringLiteral("Module"));
  t->AddFieldDef(kModele, TFieldType::ftString, 40);
  t->AddFieldDef(kTypeModule, TFieldType::ftString, 30);
  t->AddFieldDef(kTypeCellule, TFieldType::ftString, 20);
  t->AddFieldDef(kNombreCellule, TFieldType::ftInteger);
  for (const QString &name : {kPuissance, kLongueur_HT, kLargeur_HT, kEpaisseur, kPoids, kTensionMPP, kCourantMPP,
                              kTensionCO, kCourantCC, kChuteTension, kChuteCourant, kChutePuissance, kTensionMax,
                              kNOCT, kResistanceShunt})
    t->AddFieldDef(name, TFieldType::ftFloat);
  t->CreateDataSet();
  return t;
}

inline std::unique_ptr<TClientDataSet> MakeOnduleurTable()
{
  using namespace OnduleurField;
  auto t = std::make_unique<TClientDataSet>();
  t->SetName(QStringLiteral("Onduleur"));
  t->AddFieldDef(kModele, TFieldType::ftString, 50);
  t->AddFieldDef(kTransfo, TFieldType::ftBoolean);
  t->AddFieldDef(kNombreMPP, TFieldType::ftInteger);
  for (const QString &name : {kPuissanceDCNom, kPuissanceDCMax, kTensionMPPMin, kTensionMPPMax, kTensionDCNom,
                              kTensionDCMax, kCourantDCMax, kPuissanceACNom, kPuissanceACMax, kRendementEuroEta})
    t->AddFieldDef(name, TFieldType::ftFloat);
  t->CreateDataSet();
  return t;
}

inline void AppendRecord(TClientDataSet &aT, const TFieldValues &aValues)
{
  aT.Append();
  for (const auto &[name, value] : aValues)
    aT.FieldByName(name).SetAsVariant(value);
  aT.Post();
}

// The worked module as a catalogue record.
inline TFieldValues WorkedModuleRecord()
{
  using namespace ModuleField;
  return {{kModele, QStringLiteral("Worked-250")},
          {kTypeCellule, QStringLiteral("MONO")},
          {kNombreCellule, 60},
          {kPuissance, 250.1},
          {kTensionMPP, 30.5},
          {kCourantMPP, 8.2},
          {kTensionCO, 37.5},
          {kCourantCC, 8.8},
          {kChuteTension, -0.33},
          {kChuteCourant, 0.06},
          {kChutePuissance, -0.43},
          {kTensionMax, 1000.0}};
}
