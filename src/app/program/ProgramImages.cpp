#include "app/program/ProgramImages.h"

#include <QPainter>
#include <QSvgRenderer>

namespace {

// The resource that holds the picture of each name the windows ask for.
QString ResourceOf(const QString &aName)
{
  if (aName == QLatin1String("Logo"))
    return QStringLiteral(":/images/Logo.svg");
  return {};
}

}  // namespace

QPixmap LoadLogo(const QString &aName, const QSize &aSize)
{
  const QString resource = ResourceOf(aName);
  if (resource.isEmpty() || aSize.isEmpty())
    return {};
  QSvgRenderer renderer(resource);
  if (!renderer.isValid())
    return {};
  QPixmap pixmap(aSize);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  renderer.render(&painter, QRectF(QPointF(0, 0), aSize));
  return pixmap;
}
