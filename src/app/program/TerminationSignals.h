#pragma once
// When the system asks the program to end (SIGTERM, SIGINT, SIGHUP: a logout, `kill`, the
// terminal closed), its windows close the usual way, so the settings and the tables are
// saved as on a close by the user.

// Call once, after the application object exists.
void CloseWindowsOnTerminationSignals();
