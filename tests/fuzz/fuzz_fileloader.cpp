// The tabular loader: the first byte picks the delimiter, the quote character and the
// end-of-line handling; the rest is the file. Every cell is read as text and number,
// one is rewritten, the records are read through a mapping and the file is saved and
// read again.

#include "FuzzSupport.h"

#include "shell/unFileLoader.h"

#include <cstdlib>

namespace {
const char *const Delimiters[] = {"", "#9", ",", "\t"};
const QChar Quotes[] = {QChar(), QLatin1Char('"'), QLatin1Char('\'')};
const QStringList Columns = {"A", "B", "E", "I", "O", "Z", "AA", "AZ", "zz", "-", "+", ""};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
  if (size == 0)
    return 0;
  const std::uint8_t choice = data[0];
  TCSVLoader loader;
  loader.SetQuoteChar(Quotes[(choice >> 2) % 3]);
  loader.SetRemapEndLine((choice & 0x40) != 0);
  const QString path = Fuzz::WriteFile(QStringLiteral("table.csv"), Fuzz::Bytes(data + 1, size - 1));
  if (!loader.OpenFile(path, QString::fromLatin1(Delimiters[choice & 3])))
    std::abort();
  const int rows = loader.RowCount();
  for (int row = 0; row <= rows + 1 && row < 200; ++row) {
    for (const QString &column : Columns) {
      (void)loader.GetCell(column, row);
      (void)loader.GetAsInteger(column, row);
    }
    (void)loader.GetLine(row);
  }
  if (rows > 0)
    loader.SetCell(Columns[choice % Columns.size()], 1 + choice % rows, QStringLiteral("a;\"b\""));
  TDataValue values(Columns.size());
  for (int row = 1; row <= rows && row < 200; ++row)
    (void)loader.LoadFileData(row, Columns, values, QChar());
  const QString copy = Fuzz::WriteFile(QStringLiteral("copy.csv"), {});
  loader.CloseFile(copy, true);
  TCSVLoader again;
  if (!again.OpenFile(copy, QString::fromLatin1(Delimiters[choice & 3])))
    std::abort();
  return 0;
}
