#pragma once
// The program's command line: --help and --version answer on the terminal and end the
// program before any window or table is opened.

// Parses the arguments; prints the usage or the version and exits when asked, or when an
// option is unknown. Returns when the program should go on and open its window.
void ProcessCommandLine(int aArgc, char **aArgv);
