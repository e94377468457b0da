#pragma once
// A data module over a fresh Data folder holding the program's tables, empty, with
// helpers that add catalogue rows and installations.

#include "shell/ModuleFields.h"
#include "shell/ShippedTables.h"
#include "shell/dmData.h"
#include "support/TempDir.h"

#include <QDir>
#include <QVariant>

#include <utility>
#include <vector>

class TTempDatabase {
public:
  using TValues = std::vector<std::pair<QString, QVariant>>;

  TempDir dir;
  TdtmData data;
  std::vector<bool> updates;  // UpdateData calls, with their aScroll

  TTempDatabase()
  {
    MakeEmptyTables(DataFolder());
    data.SetApplicationPath(dir.path() + QLatin1Char('/'));
    data.OnVersion = [] { return ProgramFileVersion(); };
    data.OnUpdateData = [this](bool aScroll) { updates.push_back(aScroll); };
  }

  QString DataFolder() const { return dir.file(QStringLiteral("Data")); }
  QString DataFile(const QString &aName) const { return QDir(DataFolder()).filePath(aName); }

  // Appends a row with the given values and returns its ID.
  static int AddRow(TClientDataSet &aTable, const TValues &aValues)
  {
    aTable.Append();
    for (const auto &[field, value] : aValues)
      aTable.FieldByName(field).SetAsVariant(value);
    aTable.Post();
    return aTable.FieldByName(QStringLiteral("ID")).AsInteger();
  }

  int AddModule(double aPuissance)
  {
    return AddRow(*data.cdsModule, {{ModuleField::kModele, QStringLiteral("M%1").arg(aPuissance)},
                                    {ModuleField::kPuissance, aPuissance}});
  }

  int AddInstallation(const TValues &aValues) { return AddRow(*data.cdsData, aValues); }
};
