#pragma once
// The program's pictures, kept as vector drawings in its resources and found by name.

#include <QPixmap>
#include <QSize>
#include <QString>

// The picture named aName ("Logo") drawn at aSize, stretched to it; an empty pixmap when
// no picture has that name or it cannot be drawn.
QPixmap LoadLogo(const QString &aName, const QSize &aSize);
