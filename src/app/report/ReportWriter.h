#pragma once
// The installation report as an A4 portrait PDF: the parts of TInstallationReport that
// hold data, in order, with vector charts and diagram, page numbers and a footer.

#include <QString>

class QFont;
class QIODevice;
struct TInstallationReport;

// Writes the document into aDevice, open for writing.
void WriteInstallationReport(const TInstallationReport &aReport, QIODevice &aDevice);
// Writes the document into aFileName, which is replaced in one step; false with the
// reason, in French, in aError.
bool WriteInstallationReport(const TInstallationReport &aReport, const QString &aFileName, QString &aError);

// The font of the inverter diagram as the report prints it.
QFont ReportDiagramFont();
