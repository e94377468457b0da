#pragma once
// The choice of a file to open, through the desktop's dialog or, in tests, a stand-in
// that answers without showing anything.

#include <QString>

#include <functional>

class QWidget;

struct TOpenFileRequest {
  QString Title;
  QString Folder;
  // Dialog filters: "Fichier données module (*.mpv);;Tous les fichiers (*.*)".
  QString Filter;
  // Added to a typed name that has no extension.
  QString DefaultSuffix;
};

using TOpenFileChooser = std::function<QString(const TOpenFileRequest &aRequest)>;

// The chosen file; empty when the user gave up.
QString ChooseFileToOpen(QWidget *aParent, const TOpenFileRequest &aRequest);
// Replaces the dialog (an empty function brings it back); returns the one replaced.
TOpenFileChooser SetOpenFileChooser(TOpenFileChooser aChooser);
