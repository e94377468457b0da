#include "shell/unFileLoader.h"

#include "platform/Numbers.h"
#include "platform/QueltaError.h"
#include "platform/UserDialogs.h"

#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>

#include <algorithm>

namespace {

int LetterValue(QChar aC) { return aC.toUpper().unicode() - 64; }

QStringList SplitCSVLine(const QString &aLine, QChar aDelimiter, QChar aQuote)
{
  QStringList row;
  QString cell;
  bool quoted = false;
  for (const QChar c : aLine) {
    if (c == aDelimiter && !quoted) {
      row << cell.trimmed();
      cell.clear();
    } else if (!aQuote.isNull() && c == aQuote) {
      quoted = !quoted;
    } else {
      cell += c;
    }
  }
  row << cell.trimmed();
  while (!row.isEmpty() && row.last().isEmpty())
    row.removeLast();
  return row;
}

QString UnquoteCell(const QString &aText)
{
  QString cell = aText.trimmed();
  if (cell.size() >= 2 && cell.front() == QLatin1Char('"') && cell.back() == QLatin1Char('"'))
    cell = cell.mid(1, cell.size() - 2).trimmed();
  return cell;
}

// The delimiter text of OpenFile: empty means ";", "#9" the tab, else its first character.
QChar DelimiterFrom(const QString &aText)
{
  if (aText.isEmpty())
    return QLatin1Char(';');
  if (aText == QLatin1String("#9"))
    return QLatin1Char('\t');
  return aText.front();
}

}  // namespace

int ColumnIndex(const QString &aColumn)
{
  if (aColumn.isEmpty())
    return 0;
  int index = LetterValue(aColumn.at(0));
  if (aColumn.size() >= 2)
    index = index * 26 + LetterValue(aColumn.at(1));
  return index;
}

TErrorLoading TFileLoader::LoadFileData(int aId, const TMapping &aMapping, TDataValue &aData,
                                        QChar aColStop)
{
  if (aMapping.size() != aData.size())
    return TErrorLoading::elData;
  QChar stop = aColStop;
  if (stop.isNull() && !aMapping.isEmpty() && !aMapping.first().isEmpty())
    stop = aMapping.first().front();
  try {
    for (qsizetype i = 0; i < aMapping.size(); ++i) {
      const QString &column = aMapping.at(i);
      if (column == QLatin1String("-") || column == QLatin1String("+"))
        continue;
      aData[i] = GetCell(column, aId);
      if (column == QString(stop) && aData.at(i).toString().isEmpty())
        return TErrorLoading::elZero;
    }
  } catch (const EQueltaError &) {
    return TErrorLoading::elFile;
  }
  return TErrorLoading::elOK;
}

bool TCSVLoader::OpenFile(const QString &aFile, const QString &aDelimiter)
{
  return LoadCSVFile(aFile, DelimiterFrom(aDelimiter));
}

bool TCSVLoader::LoadCSVFile(const QString &aFile, QChar aDelimiter)
{
  if (!QFile::exists(aFile)) {
    UserDialogs().ShowMessage(QStringLiteral("Fichier inexistant ! ..."));
    return false;
  }
  QFile file(aFile);
  if (!file.open(QIODevice::ReadOnly))
    return false;
  FFileName = aFile;
  FDelimiter = aDelimiter;
  QString text = QString::fromUtf8(file.readAll());
  // Files with carriage-return line ends may hold line feeds inside a record: those are
  // blanks, and a record line that starts with "-" begins a new record. A file without
  // any carriage return has plain line-feed ends and is read as it is.
  if (FRemapEndLine && text.contains(QLatin1Char('\r'))) {
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(QLatin1String("\r-"), QLatin1String("\r\n"));
  }
  static const QRegularExpression kLineEnd(QStringLiteral("\r\n|\r|\n"));
  FCSVFile = text.split(kLineEnd);
  if (!FCSVFile.isEmpty() && FCSVFile.last().isEmpty())
    FCSVFile.removeLast();
  BuildRows();
  return true;
}

void TCSVLoader::CloseFile(const QString &aName, bool aSave)
{
  if (!FCSVFile.isEmpty() && aSave) {
    QSaveFile file(aName.isEmpty() ? FFileName : aName);
    if (file.open(QIODevice::WriteOnly)) {
      file.write(FCSVFile.join(QLatin1String("\r\n")).toUtf8());
      file.write("\r\n");
      file.commit();
    }
  }
  FCSVFile.clear();
  FDataArray.clear();
}

void TCSVLoader::LoadFromStringList(const QStringList &aList, QChar aDelimiter)
{
  FCSVFile = aList;
  FFileName.clear();
  FDelimiter = aDelimiter;
  BuildRows();
}

void TCSVLoader::BuildRows()
{
  FDataArray.clear();
  FDataArray.reserve(FCSVFile.size());
  for (const QString &line : FCSVFile)
    FDataArray.push_back(SplitCSVLine(line, FDelimiter, FQuoteChar));
}

QString TCSVLoader::JoinRow(const QStringList &aRow) const
{
  // Without a quote character the delimiter is strict and blanks need no quoting.
  const QChar quote = FQuoteChar.isNull() ? QChar(QLatin1Char('"')) : FQuoteChar;
  const bool strict = FQuoteChar.isNull();
  QStringList cells;
  cells.reserve(aRow.size());
  for (const QString &cell : aRow) {
    const bool needsQuotes = std::any_of(cell.begin(), cell.end(), [&](QChar c) {
      return c == quote || c == FDelimiter || (!strict && c.unicode() <= ' ');
    });
    if (needsQuotes) {
      QString escaped = cell;
      escaped.replace(quote, QString(2, quote));
      cells << quote + escaped + quote;
    } else {
      cells << cell;
    }
  }
  return cells.join(FDelimiter);
}

QVariant TCSVLoader::GetCell(const QString &aCol, int aRow) const
{
  if (aRow < 1 || aRow > RowCount() || aCol.isEmpty())
    return {};
  const QStringList &row = FDataArray[static_cast<size_t>(aRow - 1)];
  const int col = ColumnIndex(aCol);
  if (col < 1 || row.size() < col)
    return {};
  return UnquoteCell(row.at(col - 1));
}

void TCSVLoader::SetCell(const QString &aCol, int aRow, const QVariant &aValue)
{
  const int col = ColumnIndex(aCol);
  if (aRow < 1 || aRow > RowCount() || col < 1)
    return;
  QStringList &row = FDataArray[static_cast<size_t>(aRow - 1)];
  while (row.size() < col)
    row << QString();
  row[col - 1] = aValue.toString();
  FCSVFile[aRow - 1] = JoinRow(row).remove(QLatin1Char('"'));
}

double TCSVLoader::GetAsDouble(const QString &aCol, int aRow) const
{
  return NumberOrZero(GetCell(aCol, aRow).toString());
}

int TCSVLoader::GetAsInteger(const QString &aCol, int aRow) const
{
  return RoundToInt(GetAsDouble(aCol, aRow));
}

QString TCSVLoader::GetLine(int aRow) const
{
  if (aRow < 1 || aRow > RowCount())
    return {};
  return JoinRow(FDataArray[static_cast<size_t>(aRow - 1)]);
}
