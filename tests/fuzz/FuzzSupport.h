#pragma once
// What every fuzz target shares: an application object, a French locale unless the
// target picks one, and a private folder for inputs that must be read from a file.

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace Fuzz {

// Sets up Qt once (offscreen, French locale); call from LLVMFuzzerInitialize.
void Start(int *argc, char ***argv);

// Writes the bytes to a file of the private folder (the same name each time).
QString WriteFile(const QString &name, const QByteArray &bytes);

inline QByteArray Bytes(const std::uint8_t *data, std::size_t size)
{
  return QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
}

}  // namespace Fuzz
