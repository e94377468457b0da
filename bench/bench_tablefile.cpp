// The in-memory table and its file at the size of the module catalogue:
// 16,830 rows of 37 fields (integers, reals and text, like the shipped catalogue).
#include "BenchReference.h"

#include "platform/ClientDataSet.h"
#include "shell/ModuleFields.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {
constexpr int kCatalogueRows = 16830;

std::unique_ptr<TClientDataSet> MakeCatalogue()
{
  auto table = std::make_unique<TClientDataSet>();
  table->AddFieldDef(ModuleField::kID, TFieldType::ftAutoInc).ReadOnly = false;
  table->AddFieldDef(ModuleField::kPI_ID, TFieldType::ftInteger);
  table->AddFieldDef(ModuleField::kFabricant, TFieldType::ftString, 20);
  table->AddFieldDef(ModuleField::kModele, TFieldType::ftString, 40);
  for (int i = 0; i < 27; ++i)
    table->AddFieldDef(QString("Réel %1").arg(i), TFieldType::ftFloat);
  for (int i = 0; i < 5; ++i)
    table->AddFieldDef(QString("Garantie %1").arg(i), TFieldType::ftInteger);
  table->AddFieldDef(ModuleField::kData, TFieldType::ftString, 30);
  table->CreateDataSet();
  table->DisableControls();
  for (int row = 0; row < kCatalogueRows; ++row) {
    table->Append();
    table->Fields(0).SetAsInteger(row);
    table->Fields(1).SetAsInteger(100000 + row);
    table->Fields(2).SetAsString(QString("Fabricant %1").arg(row % 700));
    table->Fields(3).SetAsString(QString("Module %1 Wc série %2").arg(row * 7919 % 16830).arg(row));
    for (int i = 0; i < 27; ++i)
      table->Fields(4 + i).SetAsFloat(row * 0.37 + i);
    for (int i = 0; i < 5; ++i)
      table->Fields(31 + i).SetAsInteger(10 + i);
    table->Fields(36).SetAsString("PVSyst");
    table->Post();
  }
  table->EnableControls();
  return table;
}

void BM_SaveCatalogue(benchmark::State &aState)
{
  QTemporaryDir dir;
  auto table = MakeCatalogue();
  for (auto _ : aState)
    table->SaveRowsToFile(dir.filePath("Module.cds"));
  ReportAgainstReference(aState);
}
BENCHMARK(BM_SaveCatalogue)->Unit(benchmark::kMillisecond);

void BM_OpenCatalogueOrderedByModel(benchmark::State &aState)
{
  QTemporaryDir dir;
  MakeCatalogue()->SaveRowsToFile(dir.filePath("Module.cds"));
  for (auto _ : aState) {
    TClientDataSet table;
    table.SetFileName(dir.filePath("Module.cds"));
    table.SetIndexFieldNames(ModuleField::kModele);
    table.Open();
    benchmark::DoNotOptimize(table.RecordCount());
  }
  ReportAgainstReference(aState);
}
BENCHMARK(BM_OpenCatalogueOrderedByModel)->Unit(benchmark::kMillisecond);

// One lookup by ID per installation after a catalogue edit: of another field (the map of
// the IDs stays), or of the ID itself (the map of the IDs is built again).
void BM_LookupById(benchmark::State &aState)
{
  auto table = MakeCatalogue();
  const int edited = aState.range(0) == 0 ? 1 : 0;
  int value = kCatalogueRows;
  for (auto _ : aState) {
    // A value no other row has, different at each edit.
    value = value == kCatalogueRows ? kCatalogueRows + 1 : kCatalogueRows;
    table->Edit();
    table->Fields(edited).SetAsInteger(value);
    table->Post();
    for (int id = 0; id < 1000; ++id)
      benchmark::DoNotOptimize(table->Lookup(ModuleField::kID, id * 13, "Réel 0"));
  }
  ReportAgainstReference(aState);
}
BENCHMARK(BM_LookupById)->Unit(benchmark::kMillisecond)->ArgName("key_edited")->Arg(0)->Arg(1);
}  // namespace

int main(int argc, char **argv) { return RunBenchmarks(argc, argv); }
