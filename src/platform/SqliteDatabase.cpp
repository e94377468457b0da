#include "platform/SqliteDatabase.h"

#include <sqlite3.h>

TSqliteDatabase::TSqliteDatabase(const QString &aPath, TMode aMode) : FPath(aPath)
{
  const int flags = aMode == TMode::ReadOnly ? SQLITE_OPEN_READONLY
                                            : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
  const int code = sqlite3_open_v2(aPath.toUtf8().constData(), &FDb, flags | SQLITE_OPEN_NOMUTEX,
                                   nullptr);
  if (code != SQLITE_OK)
    Fail(QStringLiteral("ouverture"));
}

TSqliteDatabase::~TSqliteDatabase()
{
  sqlite3_close_v2(FDb);
}

void TSqliteDatabase::Close()
{
  if (FDb == nullptr)
    return;
  const int code = sqlite3_close(FDb);
  if (code != SQLITE_OK)
    Fail(QStringLiteral("fermeture"));
  FDb = nullptr;
}

void TSqliteDatabase::Fail(const QString &aContext) const
{
  const QString reason = FDb != nullptr ? QString::fromUtf8(sqlite3_errmsg(FDb))
                                        : QStringLiteral("mémoire insuffisante");
  throw ESqliteError(QStringLiteral("Fichier « %1 » : erreur SQLite (%2) : %3")
                           .arg(FPath, aContext, reason));
}

void TSqliteDatabase::Execute(const char *aSql)
{
  if (sqlite3_exec(FDb, aSql, nullptr, nullptr, nullptr) != SQLITE_OK)
    Fail(QString::fromUtf8(aSql).section(QLatin1Char(' '), 0, 1));
}

TSqliteStatement::TSqliteStatement(TSqliteDatabase &aDb, const QString &aSql) : FDb(aDb)
{
  const QByteArray text = aSql.toUtf8();
  if (sqlite3_prepare_v2(aDb.Handle(), text.constData(), static_cast<int>(text.size()), &FStmt,
                         nullptr) != SQLITE_OK)
    aDb.Fail(QStringLiteral("préparation"));
}

TSqliteStatement::~TSqliteStatement()
{
  sqlite3_finalize(FStmt);
}

void TSqliteStatement::Check(int aCode, const char *aWhat)
{
  if (aCode != SQLITE_OK)
    FDb.Fail(QString::fromLatin1(aWhat));
}

bool TSqliteStatement::Step()
{
  const int code = sqlite3_step(FStmt);
  if (code == SQLITE_ROW)
    return true;
  if (code == SQLITE_DONE)
    return false;
  FDb.Fail(QStringLiteral("lecture"));
}

void TSqliteStatement::Reset()
{
  Check(sqlite3_reset(FStmt), "reset");
}

int TSqliteStatement::ColumnCount() const
{
  return sqlite3_column_count(FStmt);
}

int TSqliteStatement::ColumnType(int aColumn) const
{
  return sqlite3_column_type(FStmt, aColumn);
}

std::int64_t TSqliteStatement::ColumnInt(int aColumn) const
{
  return sqlite3_column_int64(FStmt, aColumn);
}

double TSqliteStatement::ColumnDouble(int aColumn) const
{
  return sqlite3_column_double(FStmt, aColumn);
}

QString TSqliteStatement::ColumnText(int aColumn) const
{
  const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(FStmt, aColumn));
  return QString::fromUtf8(text, sqlite3_column_bytes(FStmt, aColumn));
}

TSqliteValue TSqliteStatement::Column(int aColumn) const
{
  return TSqliteValue(sqlite3_column_value(FStmt, aColumn));
}

int TSqliteValue::Type() const
{
  return sqlite3_value_type(FValue);
}

std::int64_t TSqliteValue::Int() const
{
  return sqlite3_value_int64(FValue);
}

double TSqliteValue::Double() const
{
  return sqlite3_value_double(FValue);
}

std::string_view TSqliteValue::Utf8() const
{
  const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(FValue));
  // Text first, then its length: the length is that of the text form.
  const auto length = static_cast<std::size_t>(sqlite3_value_bytes(FValue));
  return text == nullptr ? std::string_view() : std::string_view(text, length);
}

void TSqliteStatement::BindNull(int aParameter)
{
  Check(sqlite3_bind_null(FStmt, aParameter), "bind");
}

void TSqliteStatement::BindInt(int aParameter, std::int64_t aValue)
{
  Check(sqlite3_bind_int64(FStmt, aParameter, aValue), "bind");
}

void TSqliteStatement::BindDouble(int aParameter, double aValue)
{
  Check(sqlite3_bind_double(FStmt, aParameter, aValue), "bind");
}

void TSqliteStatement::BindText(int aParameter, const QString &aValue)
{
  const QByteArray text = aValue.toUtf8();
  Check(sqlite3_bind_text64(FStmt, aParameter, text.constData(),
                            static_cast<sqlite3_uint64>(text.size()), SQLITE_TRANSIENT,
                            SQLITE_UTF8),
        "bind");
}
