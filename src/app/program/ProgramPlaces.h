#pragma once
// Where the program keeps its files. Unpacked into a folder of its own, with a writable
// "Data" beside the executable, it keeps everything there (portable use). Installed, in a
// folder the user cannot write (/usr/bin), it keeps each user's settings and tables in the
// user's own folders and reads its help and shipped tables from its shared folder.

#include <QString>
#include <QStringList>

// The folders the desktop gives this user and the program. Every folder ends with '/'.
struct TDesktopFolders {
  QString Config;  // the user's configuration, e.g. ~/.config/
  QString Data;    // the user's data, e.g. ~/.local/share/
  QString Shared;  // the installed program's shared files, e.g. /usr/share/quelta-prod/
};

// Every folder ends with '/'.
struct TProgramPlaces {
  bool Portable = true;
  QString UserFolder;     // the program's own folder: "temp", "Module", "Onduleur", exports
  QString SettingsFile;   // "QUELTA_Prod.ini"
  QString DataFolder;     // the tables
  QString HelpFolder;     // "QUELTA_Prod.pdf", "AideOnduleur.pdf"
  QString ShippedTables;  // the tables a first start copies; empty in portable use
};

// Everything in aFolder: settings, tables in its "Data", help documents.
TProgramPlaces PortableProgramPlaces(const QString &aFolder);

// This user's folders, and the shared folder of a program installed in aExecutableFolder
// (its "../share/quelta-prod/").
TDesktopFolders UserDesktopFolders(const QString &aExecutableFolder);

// The places of a program whose executable is in aExecutableFolder. A non-empty
// aDataFolder (the command line's --data-folder) holds the tables whatever the layout.
TProgramPlaces DecideProgramPlaces(const QString &aExecutableFolder, const QString &aDataFolder,
                                   const TDesktopFolders &aDesktop);

// Makes the folders the places need and copies the shipped tables that the data folder
// lacks; an existing file is never overwritten. Returns the French text of each failure.
QStringList PrepareProgramPlaces(const TProgramPlaces &aPlaces);
