#pragma once
// A demonstration database: the shipped catalogues and climate stations, and a site in
// Nice with two installations, their PVGIS estimates and three years of production, made
// up for the demonstration (the installations' names say so).

#include <QString>

// Writes the tables into aApplicationPath's "Data" from the table sources in
// aSourceData. Throws EQueltaError when a table cannot be made.
void MakeDemoDatabase(const QString &aSourceData, const QString &aApplicationPath);
