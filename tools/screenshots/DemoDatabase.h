#pragma once
// A demonstration database: the shipped catalogues and climate stations, and a site in
// Nice with two installations, their PVGIS estimates and two years of measured production.

#include <QString>

// Writes the tables into aApplicationPath's "Data" from the table sources in
// aSourceData. Throws EQueltaError when a table cannot be made.
void MakeDemoDatabase(const QString &aSourceData, const QString &aApplicationPath);
