#pragma once
// The small square buttons beside lists ("+", "−", "…"): a bold sign and a hint.

#include <QString>

class QPushButton;
class QWidget;

QPushButton *MakeToolButton(const QString &aText, const QString &aHint, QWidget *aParent);
