#pragma once
// A fresh folder per test, removed afterwards.

#include <QString>
#include <QTemporaryDir>

class TempDir {
public:
  TempDir();
  QString path() const { return dir.path(); }
  // Path of a file inside the folder.
  QString file(const QString &aName) const { return dir.filePath(aName); }
  // Writes bytes to a file inside the folder and returns its path.
  QString write(const QString &aName, const QByteArray &aBytes) const;

private:
  QTemporaryDir dir;
};
