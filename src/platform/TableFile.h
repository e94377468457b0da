#pragma once
// The table file: one SQLite database holding the field definitions (with the display
// options worth keeping) and all rows. A save writes "<target>.tmp-XXXXXX" in the same
// folder and renames it over the target, so a crash never leaves a half-written table;
// the temporaries such a crash leaves are removed when the table is next read or saved.
// Beside the rows the file keeps the highest auto-increment number ever handed out, so
// that the numbers of deleted rows are not handed out again after a restart.

#include "platform/Field.h"
#include "platform/TableRecord.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

struct TTableContent {
  std::vector<TFieldDef> Fields;                // data fields, in file order
  std::vector<std::unique_ptr<TRecord>> Rows;  // Values by position in Fields; Id left 0
  std::optional<int> LastAutoValue;             // none in files written before it was kept
};

// Reads and checks a whole table file; anything but a sound table throws EDatabaseError.
TTableContent ReadTableFile(const QString &aPath);

// One stored column: its definition and where its value sits in a record.
struct TTableColumn {
  const TFieldDef *Def = nullptr;
  int ValueIndex = 0;
};

// Writes every row; throws EDatabaseError and leaves an existing target untouched on failure.
void WriteTableFile(const QString &aPath, const std::vector<TTableColumn> &aColumns,
                    const std::vector<std::unique_ptr<TRecord>> &aRows,
                    std::optional<int> aLastAutoValue = std::nullopt);

// Keeps a copy of the file aPath under aName in the same folder or, when another file
// has that name, under aName with "-2", "-3"… before its extension; a copy of the same
// content that an interrupted run already made is used again. The copy appears whole or
// not at all and never replaces a file. Returns the path of the copy; throws
// EDatabaseError when none could be made.
QString KeepFileCopy(const QString &aPath, const QString &aName);
