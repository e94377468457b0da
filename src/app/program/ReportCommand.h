#pragma once
// The report written from the command line: no window, no question, a French message on
// the error output and a non-zero exit code when it cannot be written. The tables are
// read only; nothing of the database changes.

#include "app/program/CommandLine.h"

// Makes its own application on the offscreen platform (the charts need one), writes the
// report from the tables of aDataFolder (empty: the program's own) and returns the
// program's exit code.
int RunReportCommand(const TReportRequest &aRequest, const QString &aDataFolder, int aArgc, char **aArgv);
