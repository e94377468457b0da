#pragma once
// The program's command line: --help and --version answer on the terminal and end the
// program before any window or table is opened; --report asks for the report of an
// installation, written without a window.

#include <QString>

#include <optional>

struct TReportRequest {
  int ID = 0;           // the installation
  QString Output;       // the PDF file to write
  QString DataFolder;   // the folder of the tables; empty: "Data" beside the program
};

// Parses the arguments; prints the usage or the version and exits when asked, or when an
// option is unknown or incomplete. Returns the report asked for, if any; otherwise the
// program goes on and opens its window.
std::optional<TReportRequest> ProcessCommandLine(int aArgc, char **aArgv);
