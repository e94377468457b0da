#pragma once
// The table that the kill test's child saves over and over: catalogue-sized (more rows
// than the inverter catalogue), every row stamped with the number of the save, so a
// reader can tell a whole save from a torn one.

#include "shell/MyClientDataSet.h"

#include <memory>

inline constexpr int kSavedTableRows = 2000;

inline std::unique_ptr<TMyClientDataSet> MakeSavedTable(int aGeneration)
{
  auto table = std::make_unique<TMyClientDataSet>();
  table->AddFieldDef(QStringLiteral("ID"), TFieldType::ftInteger);
  table->AddFieldDef(QStringLiteral("Generation"), TFieldType::ftInteger);
  table->AddFieldDef(QStringLiteral("Modèle"), TFieldType::ftString, 40);
  table->AddFieldDef(QStringLiteral("Puissance"), TFieldType::ftFloat);
  table->AddFieldDef(QStringLiteral("Tension MPP"), TFieldType::ftFloat);
  table->AddFieldDef(QStringLiteral("Date"), TFieldType::ftDateTime);
  table->CreateDataSet();
  for (int id = 1; id <= kSavedTableRows; ++id) {
    table->Append();
    table->Fields(0).SetAsInteger(id);
    table->Fields(1).SetAsInteger(aGeneration);
    table->Fields(2).SetAsString(QStringLiteral("Module %1 de la série %2").arg(id).arg(aGeneration));
    table->Fields(3).SetAsFloat(200 + id * 0.01);
    table->Fields(4).SetAsFloat(30.5);
    table->Fields(5).SetAsFloat(45000 + aGeneration);
    table->Post();
  }
  table->SetBackup(true);
  return table;
}
