#pragma once
// What every fuzz target shares: an application object (offscreen), a French locale
// unless the target picks one, and a private folder for inputs that must be read from a
// file. They are set up by LLVMFuzzerInitialize, defined once here for every target.

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace Fuzz {

// Writes the bytes to a file of the private folder (the same name each time).
QString WriteFile(const QString &name, const QByteArray &bytes);

inline QByteArray Bytes(const std::uint8_t *data, std::size_t size)
{
  return QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
}

}  // namespace Fuzz
