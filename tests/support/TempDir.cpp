#include "support/TempDir.h"

#include <QFile>

#include <stdexcept>

TempDir::TempDir()
{
  if (!dir.isValid())
    throw std::runtime_error("cannot create a temporary folder");
}

QString TempDir::write(const QString &aName, const QByteArray &aBytes) const
{
  const QString path = file(aName);
  QFile out(path);
  if (!out.open(QIODevice::WriteOnly) || out.write(aBytes) != aBytes.size())
    throw std::runtime_error("cannot write a test file");
  return path;
}
