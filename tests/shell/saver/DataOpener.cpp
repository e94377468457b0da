// The killed-rebuild test's child: opens the database of the folder given as the program
// does after a version change (the settings holding the version given), which rebuilds
// the installation file. It says when it starts opening and when it is done.

#include "shell/dmData.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char **argv)
{
  QCoreApplication application(argc, argv);
  if (argc != 3)
    return 2;
  TdtmData data;
  data.SetDataFolder(QString::fromLocal8Bit(argv[1]));
  const QString storedVersion = QString::fromLocal8Bit(argv[2]);
  data.OnVersion = [storedVersion] { return storedVersion; };
  std::printf("ouverture\n");
  std::fflush(stdout);
  data.Open();
  data.Close();
  std::printf("fin\n");
  std::fflush(stdout);
  return 0;
}
