#pragma once
// Equipment work over the catalogues of the data module: the evaluation of the current
// module with the current inverter, and the import of equipment data files.

#include <QString>

class QFont;
class QImage;
class TModule;
class TOnduleur;
class TdtmData;

// Draws the diagram of the current inverter with the current module (aNbString strings
// of aNbModule modules) into aBitmap and gives the DC power ratio text; false when the
// records cannot be read or the module cannot be modelled. aModuleFit receives the
// state of the current module's fit (FitStateText), empty without a module record.
bool EvaluateModule(TdtmData &aData, QImage &aBitmap, const QFont &aFont, int aNbString, int aNbModule,
                    QString &aRapportPuissance, QString &aModuleFit);
// "Modèle ajusté sur la fiche technique", "Modèle ajusté par la méthode bornée", or the
// reason the module cannot be modelled; empty before any fit.
QString FitStateText(const TModule &aModule);
// "Rapport de puissance DC du PV sur l'onduleur : …" for an array of aPuissance W.
QString RapportPuissanceText(const TOnduleur &aOnduleur, double aPuissance);
// Append a catalogue record read from a module (.mpv) or inverter (.ond) data file;
// false when the file could not be read (the reader has shown why).
bool ImportModule(TdtmData &aData, const QString &aFile);
bool ImportOnduleur(TdtmData &aData, const QString &aFile);
