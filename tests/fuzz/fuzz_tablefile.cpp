// The table file reader. An input that starts like a SQLite file is read as the file
// itself; any other input describes the field definitions and cells of a table file
// that is written with SQLite directly, so every stored value a reader may meet (huge
// precisions and sizes, infinite dates, wrong storage classes) is reached at once.
// Whatever reads, is shown, saved and read back.

#include "FuzzSupport.h"

#include "platform/ClientDataSet.h"
#include "platform/TableFile.h"

#include <QFile>

#include <fuzzer/FuzzedDataProvider.h>
#include <sqlite3.h>

#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

namespace {

const char *const TypeNames[] = {"AutoInc", "Integer", "Smallint", "Word",   "Byte", "Float",
                                 "Boolean", "String",  "Date",     "Time",   "DateTime", "Blob"};

void Check(int code)
{
  if (code != SQLITE_OK && code != SQLITE_DONE && code != SQLITE_ROW)
    std::abort();
}

double SomeReal(FuzzedDataProvider &input)
{
  switch (input.ConsumeIntegralInRange(0, 3)) {
  case 0: return input.ConsumeFloatingPoint<double>();
  case 1: return std::numeric_limits<double>::infinity();
  case 2: return -std::numeric_limits<double>::infinity();
  default: {
    const auto bits = input.ConsumeIntegral<std::uint64_t>();
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
  }
  }
}

void BindCell(FuzzedDataProvider &input, sqlite3_stmt *statement, int parameter)
{
  switch (input.ConsumeIntegralInRange(0, 3)) {
  case 0: Check(sqlite3_bind_null(statement, parameter)); break;
  case 1: Check(sqlite3_bind_int64(statement, parameter, input.ConsumeIntegral<std::int64_t>())); break;
  case 2: Check(sqlite3_bind_double(statement, parameter, SomeReal(input))); break;
  default: {
    const std::string text = input.ConsumeRandomLengthString(40);
    Check(sqlite3_bind_text(statement, parameter, text.c_str(), static_cast<int>(text.size()),
                            SQLITE_TRANSIENT));
  }
  }
}

void Execute(sqlite3 *db, const std::string &sql) { Check(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr)); }

QString DescribedTable(FuzzedDataProvider &input)
{
  const QString path = Fuzz::WriteFile(QStringLiteral("described.cds"), {});
  sqlite3 *db = nullptr;
  Check(sqlite3_open(QFile::encodeName(path).constData(), &db));
  Execute(db, "PRAGMA journal_mode=OFF; PRAGMA application_id=1364476465; PRAGMA user_version=1;");
  Execute(db, "CREATE TABLE fields(position INTEGER PRIMARY KEY, name TEXT NOT NULL, type TEXT NOT "
              "NULL, size INTEGER NOT NULL, label TEXT NOT NULL, format TEXT NOT NULL, precision "
              "INTEGER NOT NULL, alignment INTEGER NOT NULL, read_only INTEGER NOT NULL, visible "
              "INTEGER NOT NULL)");
  const int count = input.ConsumeIntegralInRange(1, 6);
  std::string columns;
  std::string marks;
  sqlite3_stmt *field = nullptr;
  Check(sqlite3_prepare_v2(db, "INSERT INTO fields VALUES(?,?,?,?,?,?,?,?,?,?)", -1, &field, nullptr));
  for (int i = 0; i < count; ++i) {
    columns += (i > 0 ? ",f" : "f") + std::to_string(i);
    marks += i > 0 ? ",?" : "?";
    const std::string name = "F" + std::to_string(i);
    const char *type = input.PickValueInArray(TypeNames);
    const std::string format = input.ConsumeRandomLengthString(12);
    Check(sqlite3_bind_int(field, 1, i));
    Check(sqlite3_bind_text(field, 2, name.c_str(), -1, SQLITE_TRANSIENT));
    Check(sqlite3_bind_text(field, 3, type, -1, SQLITE_STATIC));
    Check(sqlite3_bind_int64(field, 4, input.ConsumeIntegralInRange<std::int64_t>(-1, 70000)));
    Check(sqlite3_bind_text(field, 5, name.c_str(), -1, SQLITE_TRANSIENT));
    Check(sqlite3_bind_text(field, 6, format.c_str(), -1, SQLITE_TRANSIENT));
    Check(sqlite3_bind_int64(field, 7, input.ConsumeIntegral<std::int64_t>()));
    Check(sqlite3_bind_int64(field, 8, input.ConsumeIntegral<std::int32_t>()));
    Check(sqlite3_bind_int(field, 9, input.ConsumeBool()));
    Check(sqlite3_bind_int(field, 10, input.ConsumeBool()));
    Check(sqlite3_step(field));
    Check(sqlite3_reset(field));
  }
  Check(sqlite3_finalize(field));
  Execute(db, "CREATE TABLE rows(" + columns + ")");
  sqlite3_stmt *row = nullptr;
  Check(sqlite3_prepare_v2(db, ("INSERT INTO rows VALUES(" + marks + ")").c_str(), -1, &row, nullptr));
  const int rows = input.ConsumeIntegralInRange(0, 4);
  for (int r = 0; r < rows; ++r) {
    for (int i = 0; i < count; ++i)
      BindCell(input, row, i + 1);
    Check(sqlite3_step(row));
    Check(sqlite3_reset(row));
  }
  Check(sqlite3_finalize(row));
  Check(sqlite3_close(db));
  return path;
}

void ShowEveryCell(TClientDataSet &table)
{
  for (table.First(); !table.Eof(); table.Next())
    for (int i = 0; i < table.FieldCount(); ++i) {
      (void)table.Fields(i).DisplayText();
      (void)table.Fields(i).AsString();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
  const QByteArray bytes = Fuzz::Bytes(data, size);
  QString path;
  if (bytes.startsWith("SQLite format 3")) {
    path = Fuzz::WriteFile(QStringLiteral("raw.cds"), bytes);
  } else {
    FuzzedDataProvider input(data, size);
    path = DescribedTable(input);
  }
  TClientDataSet table;
  try {
    table.LoadRowsFromFile(path);
  } catch (const EDatabaseError &) {
    return 0;  // refused: the expected end for most inputs
  }
  ShowEveryCell(table);
  const QString copy = Fuzz::WriteFile(QStringLiteral("copy.cds"), {});
  table.SaveRowsToFile(copy);
  TClientDataSet reread;
  reread.LoadRowsFromFile(copy);
  if (reread.RecordCount() != table.RecordCount())
    std::abort();
  ShowEveryCell(reread);
  return 0;
}
