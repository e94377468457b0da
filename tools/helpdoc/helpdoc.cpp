// Makes a help document: simple HTML in, an A4 PDF out, with the page number in the
// footer of every page. The document's <title> becomes the PDF's title.
//   helpdoc <source.html> <output.pdf>

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextDocument>

#include <cstdio>

namespace {

constexpr int kResolution = 300;          // dots per inch of the PDF's drawing surface
constexpr double kMarginMillimetres = 20;
constexpr double kFooterMillimetres = 10;  // kept free at the bottom for the page number
constexpr double kBodyPoints = 10.5;

int Dots(double aMillimetres)
{
  return qRound(aMillimetres / 25.4 * kResolution);
}

bool ReadText(const QString &aFile, QString &aText)
{
  QFile file(aFile);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
    return false;
  aText = QString::fromUtf8(file.readAll());
  return true;
}

void DrawFooter(QPainter &aPainter, const QRect &aFooter, int aPage, int aPageCount)
{
  aPainter.save();
  aPainter.setPen(QColor(0x55, 0x55, 0x55));
  QFont font = aPainter.font();
  font.setPointSizeF(9);
  aPainter.setFont(font);
  aPainter.drawLine(aFooter.topLeft(), aFooter.topRight());
  aPainter.drawText(aFooter, Qt::AlignCenter, QStringLiteral("Page %1 / %2").arg(aPage).arg(aPageCount));
  aPainter.restore();
}

// Lays the document out on pages of the writer's size (less the footer) and draws
// each page in turn.
bool Print(QTextDocument &aDocument, QPdfWriter &aWriter)
{
  QPainter painter;
  if (!painter.begin(&aWriter))
    return false;
  const QRect page = aWriter.pageLayout().paintRectPixels(kResolution);
  const int footerHeight = Dots(kFooterMillimetres);
  const QSizeF body(page.width(), page.height() - footerHeight);
  aDocument.setPageSize(body);
  const int pageCount = aDocument.pageCount();
  for (int index = 0; index < pageCount; ++index) {
    if (index > 0)
      aWriter.newPage();
    painter.save();
    const QRectF clip(0, index * body.height(), body.width(), body.height());
    painter.translate(0, -clip.top());
    aDocument.drawContents(&painter, clip);
    painter.restore();
    const QRect footer(0, page.height() - footerHeight / 2, page.width(), footerHeight / 2);
    DrawFooter(painter, footer, index + 1, pageCount);
  }
  return painter.end();
}

}  // namespace

int main(int argc, char **argv)
{
  QGuiApplication application(argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage: helpdoc <source.html> <output.pdf>\n");
    return 2;
  }
  const QString source = QString::fromLocal8Bit(argv[1]);
  const QString output = QString::fromLocal8Bit(argv[2]);
  QString html;
  if (!ReadText(source, html)) {
    std::fprintf(stderr, "helpdoc: cannot read %s\n", argv[1]);
    return 1;
  }

  QPdfWriter writer(output);
  writer.setResolution(kResolution);
  writer.setCreator(QStringLiteral("QUELTA Prod"));
  writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                   QMarginsF(kMarginMillimetres, kMarginMillimetres, kMarginMillimetres,
                                             kMarginMillimetres - kFooterMillimetres / 2),
                                   QPageLayout::Millimeter));

  QTextDocument document;
  // Fonts are measured on the PDF's own surface, so that the layout matches the pages.
  document.documentLayout()->setPaintDevice(&writer);
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPointSizeF(kBodyPoints);
  document.setDefaultFont(font);
  document.setHtml(html);
  writer.setTitle(document.metaInformation(QTextDocument::DocumentTitle));
  if (!Print(document, writer)) {
    std::fprintf(stderr, "helpdoc: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
