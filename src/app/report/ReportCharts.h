#pragma once
// The report's charts, drawn by Qt Charts straight onto the document's painter: the
// drawing stays vector graphics in the PDF.

#include "app/report/InstallationReport.h"

class QPainter;
class QRectF;

// The months of the PVGIS estimate as bars.
void PaintPVGisChart(QPainter &aPainter, const QRectF &aRect, const TMonthFigures &aMonths);
// Running totals of each measured year against the PVGIS estimate's.
void PaintCumulativeChart(QPainter &aPainter, const QRectF &aRect, const TInstallationReport &aReport);
