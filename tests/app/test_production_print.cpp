// The comparison's chart printed after the print dialog, and copied as a picture.

#include "ProductionFrameFixture.h"
#include "support/TempDir.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPrinter>
#include <QPushButton>

TEST_F(ProductionFrameTest, PrintsOnlyWhenTheDialogIsConfirmed)
{
  sources[0] = Every(100);
  Make();
  Show(true);
  TempDir folder;
  const QString file = folder.file(QStringLiteral("chart.pdf"));
  int asked = 0;
  bool confirm = false;
  frame->SetPrintDialog([&](QPrinter &aPrinter) {
    ++asked;
    aPrinter.setOutputFormat(QPrinter::PdfFormat);
    aPrinter.setOutputFileName(file);
    return confirm;
  });
  frame->bPrint->click();
  EXPECT_EQ(asked, 1);
  EXPECT_FALSE(QFileInfo::exists(file));
  confirm = true;
  frame->bPrint->click();
  EXPECT_EQ(asked, 2);
  EXPECT_GT(QFileInfo(file).size(), 1000);
}

TEST_F(ProductionFrameTest, CopiesTheChartAsAPicture)
{
  sources[0] = Every(100);
  Make();
  Show(true);
  QGuiApplication::clipboard()->clear();
  frame->bCopy->click();
  const QImage copied = QGuiApplication::clipboard()->image();
  ASSERT_FALSE(copied.isNull());
  EXPECT_EQ(copied.size(), frame->chartView->size() * frame->chartView->devicePixelRatio());
  EXPECT_EQ(frame->bCopy->toolTip(), QStringLiteral("Copie l'image du graphique dans le presse-papier"));
}
