#pragma once
// The program's command line: --help and --version answer on the terminal and end the
// program before any window or table is opened; --report asks for the report of an
// installation, written without a window; --data-folder names the folder of the tables,
// for the window as for the report.

#include <QString>

#include <optional>

struct TReportRequest {
  int ID = 0;       // the installation
  QString Output;   // the PDF file to write
};

struct TCommandLine {
  std::optional<TReportRequest> Report;  // none: the program opens its window
  QString DataFolder;  // the folder of the tables; empty: the program's own (ProgramPlaces.h)
};

// Parses the arguments; prints the usage or the version and exits when asked, or when an
// option is unknown or incomplete.
TCommandLine ProcessCommandLine(int aArgc, char **aArgv);
