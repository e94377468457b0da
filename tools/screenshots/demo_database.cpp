// Writes the demonstration database into a folder's "Data", for trying the program or its
// package on tables with installations in them.

#include "DemoDatabase.h"
#include "platform/QueltaError.h"

#include <QCoreApplication>
#include <QDir>
#include <QStringList>

#include <cstdio>

int main(int argc, char **argv)
{
  QCoreApplication application(argc, argv);
  const QStringList arguments = QCoreApplication::arguments();
  if (arguments.size() != 3) {
    std::fputs("usage: demo_database TABLE_SOURCES FOLDER\n", stderr);
    return 2;
  }
  try {
    MakeDemoDatabase(arguments[1], QDir(arguments[2]).absolutePath() + QLatin1Char('/'));
  } catch (const EQueltaError &error) {
    std::fprintf(stderr, "%s\n", error.Message().toLocal8Bit().constData());
    return 1;
  }
  return 0;
}
