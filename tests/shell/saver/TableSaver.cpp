// The kill test's child: saves the table given on the command line over and over, with
// the save numbers from the one given, and prints each number once its save is complete.

#include "saver/SavedTable.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char **argv)
{
  QCoreApplication application(argc, argv);
  if (argc != 3)
    return 2;
  const QString file = QString::fromLocal8Bit(argv[1]);
  for (int generation = QByteArray(argv[2]).toInt();; ++generation) {
    auto table = MakeSavedTable(generation);
    table->SaveToFile(file);
    std::printf("%d\n", generation);
    std::fflush(stdout);
  }
}
