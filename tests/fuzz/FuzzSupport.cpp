/*
 * Prepares each fuzz process once: an offscreen Qt application, a French default locale and a
 * temporary folder, which must exist before WriteFile stores an input there; a folder that cannot
 * be made aborts.
 */
#include "FuzzSupport.h"

#include <QFile>
#include <QGuiApplication>
#include <QLocale>
#include <QTemporaryDir>

#include <cstdlib>
#include <memory>

namespace {
std::unique_ptr<QTemporaryDir> folder;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // Never destroyed: among the exit handlers it would outlive Qt's own statics.
  new QGuiApplication(*argc, *argv);
  QLocale::setDefault(QLocale(QStringLiteral("fr_FR")));
  folder = std::make_unique<QTemporaryDir>();
  if (!folder->isValid())
    std::abort();
  return 0;
}

namespace Fuzz {

QString WriteFile(const QString &name, const QByteArray &bytes)
{
  const QString path = folder->filePath(name);
  QFile file(path);
  // A failed open or a short write aborts, so a target never reads a partial input.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
    std::abort();
  return path;
}

}  // namespace Fuzz
