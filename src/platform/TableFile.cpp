#include "platform/TableFile.h"

#include "platform/DateUtils.h"
#include "platform/FloatFormat.h"
#include "platform/SqliteDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryFile>

#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <limits>

namespace {
// Marks our table files, so a foreign SQLite database is refused at once.
constexpr int kApplicationId = 0x51544231;  // "QTB1"
constexpr int kFormatVersion = 1;
// A save writes "<table>.tmp-XXXXXX" first.
const QString kTemporarySuffix = QStringLiteral(".tmp-");
constexpr qsizetype kTemporaryRandomLength = 6;
// The table of numbers kept beside the rows, and the name of the highest auto-increment
// number ever handed out. Readers before it ignore the table.
constexpr char kCountersTable[] = "counters";
constexpr char kLastAutoValue[] = "last_auto_value";
// Numbered names tried for a kept copy before giving up.
constexpr int kMaxCopyNumber = 1000;

constexpr TFieldType kAllTypes[] = {
    TFieldType::ftAutoInc, TFieldType::ftInteger, TFieldType::ftSmallint, TFieldType::ftWord,
    TFieldType::ftByte,    TFieldType::ftFloat,   TFieldType::ftBoolean,  TFieldType::ftString,
    TFieldType::ftDate,    TFieldType::ftTime,    TFieldType::ftDateTime};

bool FieldTypeFromName(const QString &aName, TFieldType &aType)
{
  for (TFieldType candidate : kAllTypes) {
    if (FieldTypeName(candidate) == aName) {
      aType = candidate;
      return true;
    }
  }
  return false;
}

EDatabaseError Invalid(const QString &aPath, const QString &aReason)
{
  return EDatabaseError(QStringLiteral("Le fichier « %1 » n'est pas une table valide : %2")
                            .arg(QFileInfo(aPath).fileName(), aReason));
}

quint32 BigEndian(const QByteArray &aBytes, int aOffset, int aWidth)
{
  quint32 value = 0;
  for (int i = 0; i < aWidth; ++i)
    value = (value << 8) | static_cast<unsigned char>(aBytes[aOffset + i]);
  return value;
}

// SQLite reads missing pages of a cut file as zeros, which may go unnoticed; the
// header records the database size, so compare it with the file's.
void CheckHeader(const QString &aPath)
{
  QFile file(aPath);
  if (!file.open(QIODevice::ReadOnly))
    throw EDatabaseError(QStringLiteral("Impossible de lire le fichier « %1 » : %2")
                             .arg(QFileInfo(aPath).fileName(), file.errorString()));
  const QByteArray header = file.read(100);
  if (header.size() < 100 || !header.startsWith(QByteArrayLiteral("SQLite format 3\0")))
    throw Invalid(aPath, QStringLiteral("ce n'est pas un fichier de table"));
  quint32 pageSize = BigEndian(header, 16, 2);
  if (pageSize == 1)
    pageSize = 65536;
  const quint32 pageCount = BigEndian(header, 28, 4);
  const bool countValid = BigEndian(header, 24, 4) == BigEndian(header, 92, 4);
  if (countValid && pageCount > 0 &&
      static_cast<qint64>(pageSize) * pageCount > file.size())
    throw Invalid(aPath, QStringLiteral("fichier tronqué"));
}

// A save killed before its rename leaves its temporary behind. The program has a single
// user and writes a table from one place at a time, so any temporary of the table that
// exists when it is opened or saved is such a leftover.
void RemoveStaleTemporaries(const QString &aPath)
{
  const QFileInfo info(aPath);
  const QString prefix = info.fileName() + kTemporarySuffix;
  const QDir folder = info.dir();
  for (const QString &name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
    if (name.size() == prefix.size() + kTemporaryRandomLength && name.startsWith(prefix))
      QFile::remove(folder.filePath(name));
  }
}

int PragmaInt(TSqliteDatabase &aDb, const char *aPragma)
{
  TSqliteStatement statement(aDb, QString::fromLatin1(aPragma));
  return statement.Step() ? static_cast<int>(statement.ColumnInt(0)) : 0;
}

std::optional<int> ReadLastAutoValue(const QString &aPath, TSqliteDatabase &aDb)
{
  TSqliteStatement exists(
      aDb, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type='table' AND name='%1'")
               .arg(QLatin1String(kCountersTable)));
  if (!exists.Step() || exists.ColumnInt(0) == 0)
    return std::nullopt;
  TSqliteStatement select(aDb, QStringLiteral("SELECT value FROM %1 WHERE name='%2'")
                                   .arg(QLatin1String(kCountersTable), QLatin1String(kLastAutoValue)));
  if (!select.Step())
    return std::nullopt;
  const qint64 value = select.ColumnInt(0);
  if (select.ColumnType(0) != SQLITE_INTEGER || value < std::numeric_limits<qint32>::min() ||
      value > std::numeric_limits<qint32>::max())
    throw Invalid(aPath, QStringLiteral("dernier numéro attribué incorrect"));
  return static_cast<int>(value);
}

std::vector<TFieldDef> ReadFields(const QString &aPath, TSqliteDatabase &aDb)
{
  TSqliteStatement statement(
      aDb, QStringLiteral("SELECT position, name, type, size, label, format, precision, "
                         "alignment, read_only, visible FROM fields ORDER BY position"));
  std::vector<TFieldDef> fields;
  QSet<QString> names;
  while (statement.Step()) {
    TFieldDef def;
    def.Name = statement.ColumnText(1);
    if (statement.ColumnInt(0) != static_cast<qint64>(fields.size()) || def.Name.isEmpty() ||
        names.contains(def.Name.toLower()))
      throw Invalid(aPath, QStringLiteral("définition de champ incorrecte"));
    names.insert(def.Name.toLower());
    if (!FieldTypeFromName(statement.ColumnText(2), def.DataType))
      throw Invalid(aPath, QStringLiteral("type inconnu pour le champ « %1 »").arg(def.Name));
    const qint64 size = statement.ColumnInt(3);
    if (size < 0 || size > 65535)
      throw Invalid(aPath, QStringLiteral("taille incorrecte pour le champ « %1 »").arg(def.Name));
    def.Size = static_cast<int>(size);
    def.DisplayLabel = statement.ColumnText(4);
    def.DisplayFormat = statement.ColumnText(5);
    const qint64 precision = statement.ColumnInt(6);
    if (precision < 0 || precision > kMaxGeneralPrecision)
      throw Invalid(aPath, QStringLiteral("précision incorrecte pour le champ « %1 »").arg(def.Name));
    def.Precision = static_cast<int>(precision);
    def.Alignment = Qt::Alignment(static_cast<int>(statement.ColumnInt(7)));
    def.ReadOnly = statement.ColumnInt(8) != 0;
    def.Visible = statement.ColumnInt(9) != 0;
    fields.push_back(std::move(def));
  }
  if (fields.empty())
    throw Invalid(aPath, QStringLiteral("aucun champ"));
  return fields;
}

// The last text read in a column. Catalogues repeat a text down a column (maker, cell
// type…): rows then share one string instead of each holding a copy of it.
struct TLastText {
  std::string Utf8;
  QString Text;
};

QVariant ReadCell(const QString &path, const TSqliteValue &aValue, const TFieldDef &aDef,
                  TLastText &aLast)
{
  const int storage = aValue.Type();
  if (storage == SQLITE_NULL)
    return {};
  const auto wrong = [&]() {
    return Invalid(path, QStringLiteral("valeur incorrecte dans le champ « %1 »").arg(aDef.Name));
  };
  switch (aDef.DataType) {
  case TFieldType::ftString: {
    if (storage != SQLITE_TEXT)
      throw wrong();
    const std::string_view utf8 = aValue.Utf8();
    if (aLast.Text.isNull() || utf8 != aLast.Utf8) {
      aLast.Utf8.assign(utf8);
      aLast.Text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
      if (aDef.Size > 0 && aLast.Text.size() > aDef.Size)
        aLast.Text.truncate(aDef.Size);
    }
    return QVariant(aLast.Text);
  }
  case TFieldType::ftFloat:
    if (storage != SQLITE_FLOAT && storage != SQLITE_INTEGER)
      throw wrong();
    return QVariant(aValue.Double());
  case TFieldType::ftDate:
  case TFieldType::ftTime:
  case TFieldType::ftDateTime: {
    if (storage != SQLITE_FLOAT && storage != SQLITE_INTEGER)
      throw wrong();
    // A day count beyond the calendar is no date at all.
    const double days = aValue.Double();
    return IsValidDateTime(days) ? QVariant(days) : QVariant();
  }
  case TFieldType::ftBoolean: {
    const qint64 flag = aValue.Int();
    if (storage != SQLITE_INTEGER || (flag != 0 && flag != 1))
      throw wrong();
    return QVariant(flag != 0);
  }
  default: {
    if (storage != SQLITE_INTEGER)
      throw wrong();
    const qint64 number = aValue.Int();
    if (number < std::numeric_limits<qint32>::min() || number > std::numeric_limits<qint32>::max())
      throw wrong();
    return QVariant(static_cast<int>(number));
  }
  }
}

void WriteCell(TSqliteStatement &aStatement, int aParameter, const TFieldDef &aDef,
               const QVariant &aValue)
{
  if (aValue.isNull()) {
    aStatement.BindNull(aParameter);
    return;
  }
  switch (aDef.DataType) {
  case TFieldType::ftString:
    aStatement.BindText(aParameter, aValue.toString());
    break;
  case TFieldType::ftFloat:
  case TFieldType::ftDate:
  case TFieldType::ftTime:
  case TFieldType::ftDateTime:
    aStatement.BindDouble(aParameter, aValue.toDouble());
    break;
  case TFieldType::ftBoolean:
    aStatement.BindInt(aParameter, aValue.toBool() ? 1 : 0);
    break;
  default:
    aStatement.BindInt(aParameter, aValue.toLongLong());
    break;
  }
}

QString RowsTableSql(int aColumnCount)
{
  QStringList columns;
  for (int i = 0; i < aColumnCount; ++i)
    columns << QStringLiteral("f%1").arg(i);
  return QStringLiteral("CREATE TABLE rows(%1)").arg(columns.join(QLatin1Char(',')));
}

void WriteDatabase(const QString &aPath, const std::vector<TTableColumn> &aColumns,
                   const std::vector<std::unique_ptr<TRecord>> &aRows, std::optional<int> aLastAutoValue)
{
  TSqliteDatabase db(aPath, TSqliteDatabase::TMode::ReadWrite);
  // The file is private until renamed into place: no journal is needed.
  db.Execute("PRAGMA journal_mode=OFF");
  db.Execute("PRAGMA synchronous=FULL");
  db.Execute(QStringLiteral("PRAGMA application_id=%1").arg(kApplicationId).toLatin1().constData());
  db.Execute(QStringLiteral("PRAGMA user_version=%1").arg(kFormatVersion).toLatin1().constData());
  db.Execute("BEGIN");
  db.Execute("CREATE TABLE fields(position INTEGER PRIMARY KEY, name TEXT NOT NULL, "
             "type TEXT NOT NULL, size INTEGER NOT NULL, label TEXT NOT NULL, "
             "format TEXT NOT NULL, precision INTEGER NOT NULL, alignment INTEGER NOT NULL, "
             "read_only INTEGER NOT NULL, visible INTEGER NOT NULL)");
  const int count = static_cast<int>(aColumns.size());
  db.Execute(RowsTableSql(count).toLatin1().constData());
  {
    TSqliteStatement insertField(db, QStringLiteral("INSERT INTO fields VALUES(?,?,?,?,?,?,?,?,?,?)"));
    for (int i = 0; i < count; ++i) {
      const TFieldDef &def = *aColumns[i].Def;
      insertField.BindInt(1, i);
      insertField.BindText(2, def.Name);
      insertField.BindText(3, FieldTypeName(def.DataType));
      insertField.BindInt(4, def.Size);
      insertField.BindText(5, def.DisplayLabel);
      insertField.BindText(6, def.DisplayFormat);
      insertField.BindInt(7, def.Precision);
      insertField.BindInt(8, static_cast<int>(def.Alignment));
      insertField.BindInt(9, def.ReadOnly ? 1 : 0);
      insertField.BindInt(10, def.Visible ? 1 : 0);
      insertField.Step();
      insertField.Reset();
    }
    QStringList marks;
    for (int i = 0; i < count; ++i)
      marks << QStringLiteral("?");
    TSqliteStatement insertRow(
        db, QStringLiteral("INSERT INTO rows VALUES(%1)").arg(marks.join(QLatin1Char(','))));
    for (const auto &row : aRows) {
      for (int i = 0; i < count; ++i)
        WriteCell(insertRow, i + 1, *aColumns[i].Def, row->Values[aColumns[i].ValueIndex]);
      insertRow.Step();
      insertRow.Reset();
    }
    if (aLastAutoValue) {
      db.Execute(QStringLiteral("CREATE TABLE %1(name TEXT PRIMARY KEY, value INTEGER NOT NULL)")
                     .arg(QLatin1String(kCountersTable))
                     .toLatin1()
                     .constData());
      TSqliteStatement insertCounter(
          db, QStringLiteral("INSERT INTO %1 VALUES('%2',?)").arg(QLatin1String(kCountersTable), QLatin1String(kLastAutoValue)));
      insertCounter.BindInt(1, *aLastAutoValue);
      insertCounter.Step();
    }
  }
  db.Execute("COMMIT");
  db.Close();
}

// Makes the temporary "<aPath>.tmp-XXXXXX" beside aPath, kept once closed: a crash
// leaves nothing the next open or save of the table does not remove.
template <typename TFailure>
void OpenTemporaryOf(const QString &aPath, QTemporaryFile &aTemporary, const TFailure &aFailed)
{
  aTemporary.setFileTemplate(aPath + kTemporarySuffix + QString(kTemporaryRandomLength, QLatin1Char('X')));
  aTemporary.setAutoRemove(false);
  if (!aTemporary.open())
    throw aFailed(aTemporary.errorString());
  aTemporary.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                            QFileDevice::ReadOther);
}

std::filesystem::path FileSystemPath(const QString &aPath)
{
  return std::filesystem::path(QFile::encodeName(aPath).toStdString());
}

// "Data.v3.3.cds", "Data.v3.3-2.cds", "Data.v3.3-3.cds"…
QString NumberedName(const QString &aName, int aNumber)
{
  if (aNumber == 1)
    return aName;
  const qsizetype dot = aName.lastIndexOf(QLatin1Char('.'));
  const QString number = QStringLiteral("-%1").arg(aNumber);
  return dot > 0 ? aName.left(dot) + number + aName.mid(dot) : aName + number;
}

// Writes aContent to the temporary of aPath, then renames it to aCopy unless a file took
// that name meanwhile.
template <typename TFailure>
void WriteCopy(const QString &aPath, const QByteArray &aContent, const QString &aCopy, const TFailure &aFailed)
{
  QString temporaryPath;
  {
    QTemporaryFile temporary;
    OpenTemporaryOf(aPath, temporary, aFailed);
    temporaryPath = temporary.fileName();
    if (temporary.write(aContent) != aContent.size() || !temporary.flush()) {
      const QString reason = temporary.errorString();
      temporary.close();
      QFile::remove(temporaryPath);
      throw aFailed(reason);
    }
  }
  std::error_code code;
  if (std::filesystem::exists(FileSystemPath(aCopy), code))
    code = std::make_error_code(std::errc::file_exists);
  else
    std::filesystem::rename(FileSystemPath(temporaryPath), FileSystemPath(aCopy), code);
  if (code) {
    QFile::remove(temporaryPath);
    throw aFailed(QString::fromStdString(code.message()));
  }
}

bool HasContent(const QString &aPath, const QByteArray &aContent)
{
  QFile file(aPath);
  return file.size() == aContent.size() && file.open(QIODevice::ReadOnly) && file.readAll() == aContent;
}
}  // namespace

TTableContent ReadTableFile(const QString &aPath)
{
  RemoveStaleTemporaries(aPath);
  const QFileInfo info(aPath);
  if (!info.exists() || !info.isFile())
    throw EDatabaseError(QStringLiteral("Aucune donnée à ouvrir : le fichier « %1 » est introuvable")
                             .arg(info.fileName()));
  if (info.size() == 0)
    throw Invalid(aPath, QStringLiteral("fichier vide"));
  CheckHeader(aPath);
  try {
    TSqliteDatabase db(aPath, TSqliteDatabase::TMode::ReadOnly);
    if (PragmaInt(db, "PRAGMA application_id") != kApplicationId)
      throw Invalid(aPath, QStringLiteral("ce n'est pas un fichier de table"));
    if (PragmaInt(db, "PRAGMA user_version") != kFormatVersion)
      throw Invalid(aPath, QStringLiteral("version de format inconnue"));
    // One pass in row order needs only the pages on the way down to the current row;
    // a small cache spares allocating and filling the default two megabytes.
    db.Execute("PRAGMA cache_size=16");
    TTableContent content;
    content.Fields = ReadFields(aPath, db);
    content.LastAutoValue = ReadLastAutoValue(aPath, db);
    const int count = static_cast<int>(content.Fields.size());
    TSqliteStatement select(db, QStringLiteral("SELECT * FROM rows ORDER BY rowid"));
    if (select.ColumnCount() != count)
      throw Invalid(aPath, QStringLiteral("nombre de colonnes incorrect"));
    std::vector<TLastText> lastTexts(static_cast<std::size_t>(count));
    while (select.Step()) {
      auto record = std::make_unique<TRecord>();
      record->Values.reserve(count);
      for (int i = 0; i < count; ++i)
        record->Values.push_back(ReadCell(aPath, select.Column(i), content.Fields[i], lastTexts[i]));
      content.Rows.push_back(std::move(record));
    }
    return content;
  } catch (const ESqliteError &error) {
    throw Invalid(aPath, error.Message());
  }
}

void WriteTableFile(const QString &aPath, const std::vector<TTableColumn> &aColumns,
                    const std::vector<std::unique_ptr<TRecord>> &aRows, std::optional<int> aLastAutoValue)
{
  const auto failed = [&](const QString &reason) {
    return EDatabaseError(QStringLiteral("Impossible d'écrire le fichier « %1 » : %2")
                              .arg(QFileInfo(aPath).fileName(), reason));
  };
  RemoveStaleTemporaries(aPath);
  QString temporaryPath;
  {
    QTemporaryFile temporary;
    OpenTemporaryOf(aPath, temporary, failed);
    temporaryPath = temporary.fileName();
  }
  try {
    WriteDatabase(temporaryPath, aColumns, aRows, aLastAutoValue);
  } catch (const EDatabaseError &error) {
    QFile::remove(temporaryPath);
    throw failed(error.Message());
  }
  std::error_code code;
  std::filesystem::rename(QFile::encodeName(temporaryPath).constData(),
                          QFile::encodeName(aPath).constData(), code);
  if (code) {
    QFile::remove(temporaryPath);
    throw failed(QString::fromStdString(code.message()));
  }
}

QString KeepFileCopy(const QString &aPath, const QString &aName)
{
  const auto failed = [&](const QString &reason) {
    return EDatabaseError(QStringLiteral("Impossible de conserver une copie du fichier « %1 » : %2")
                              .arg(QFileInfo(aPath).fileName(), reason));
  };
  QFile source(aPath);
  if (!source.open(QIODevice::ReadOnly))
    throw failed(source.errorString());
  const QByteArray content = source.readAll();
  if (source.error() != QFileDevice::NoError)
    throw failed(source.errorString());
  source.close();
  const QDir folder = QFileInfo(aPath).dir();
  for (int number = 1; number <= kMaxCopyNumber; ++number) {
    const QString copy = folder.filePath(NumberedName(aName, number));
    const QFileInfo taken(copy);
    if (!taken.exists() && !taken.isSymLink()) {
      WriteCopy(aPath, content, copy, failed);
      return copy;
    }
    if (HasContent(copy, content))
      return copy;
  }
  throw failed(QStringLiteral("aucun nom libre"));
}
