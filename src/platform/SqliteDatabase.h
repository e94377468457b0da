#pragma once
// Thin owning wrappers over the SQLite C interface; every failure throws
// EDatabaseError with SQLite's own explanation appended.

#include "platform/Field.h"

#include <QString>

#include <cstdint>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;
struct sqlite3_value;

// A failure reported by SQLite itself.
class ESqliteError : public EDatabaseError {
public:
  using EDatabaseError::EDatabaseError;
};

class TSqliteDatabase {
public:
  enum class TMode { ReadOnly, ReadWrite };
  TSqliteDatabase(const QString &aPath, TMode aMode);
  ~TSqliteDatabase();
  TSqliteDatabase(const TSqliteDatabase &) = delete;
  TSqliteDatabase &operator=(const TSqliteDatabase &) = delete;

  void Execute(const char *aSql);
  sqlite3 *Handle() const { return FDb; }
  // Closes now so that failures to flush are reported; safe to call once.
  void Close();
  [[noreturn]] void Fail(const QString &aContext) const;

private:
  sqlite3 *FDb = nullptr;
  QString FPath;
};

// One value of the current row, valid until the next step. Our connections have no
// mutex, so SQLite lets such a value be read directly, without the checks each column
// call repeats: a table read makes one call per cell instead of two.
class TSqliteValue {
public:
  explicit TSqliteValue(sqlite3_value *aValue) : FValue(aValue) {}
  int Type() const;  // SQLITE_INTEGER, SQLITE_FLOAT, ...
  std::int64_t Int() const;
  double Double() const;
  // The UTF-8 bytes of a text value.
  std::string_view Utf8() const;

private:
  sqlite3_value *FValue;
};

class TSqliteStatement {
public:
  TSqliteStatement(TSqliteDatabase &aDb, const QString &aSql);
  ~TSqliteStatement();
  TSqliteStatement(const TSqliteStatement &) = delete;
  TSqliteStatement &operator=(const TSqliteStatement &) = delete;

  // True while a row is available.
  bool Step();
  void Reset();
  int ColumnCount() const;
  int ColumnType(int aColumn) const;  // SQLITE_INTEGER, SQLITE_FLOAT, ...
  std::int64_t ColumnInt(int aColumn) const;
  double ColumnDouble(int aColumn) const;
  QString ColumnText(int aColumn) const;
  TSqliteValue Column(int aColumn) const;

  void BindNull(int aParameter);
  void BindInt(int aParameter, std::int64_t aValue);
  void BindDouble(int aParameter, double aValue);
  void BindText(int aParameter, const QString &aValue);

private:
  void Check(int aCode, const char *aWhat);
  TSqliteDatabase &FDb;
  sqlite3_stmt *FStmt = nullptr;
};
