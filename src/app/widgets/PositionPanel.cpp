#include "app/widgets/PositionPanel.h"

#include "app/widgets/MathEdit.h"
#include "shell/unRoutine.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
// Degrees, minutes and seconds; unfilled digits show as blanks. The longitude takes
// three degree digits so that the whole globe fits; the latitude never needs more than two.
const QString kLatitudeMask = QStringLiteral("00°00'00\\\"; ");
const QString kLongitudeMask = QStringLiteral("000°00'00\\\"; ");

QLineEdit *MakeDMSEdit(const QString &aMask, const QString &aText, QWidget *aParent)
{
  auto *edit = new QLineEdit(aParent);
  edit->setInputMask(aMask);
  edit->setText(aText);
  edit->setAlignment(Qt::AlignRight);
  edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("000°00'00\" ")) + 12);
  return edit;
}

QComboBox *MakeHemisphere(const QString &aPositive, const QString &aNegative, QWidget *aParent)
{
  auto *choice = new QComboBox(aParent);
  choice->addItems({aPositive, aNegative});
  return choice;
}

// The mask leaves blanks where digits are missing; the degrees of a longitude below 100
// start with one.
double ReadDMS(const QLineEdit &aEdit)
{
  QString text = aEdit.text();
  const qsizetype degreeEnd = text.indexOf(QChar(0x00B0));
  if (degreeEnd > 0)
    text = text.left(degreeEnd).trimmed() + text.mid(degreeEnd);
  return DMSToDegree(text);
}

QString LongitudeText(double aDegrees)
{
  const QString text = DegreeToDMS(aDegrees);
  return text.indexOf(QChar(0x00B0)) < 3 ? QLatin1Char(' ') + text : text;
}
}  // namespace

TPositionPanel::TPositionPanel(QWidget *aParent)
    : QGroupBox(QStringLiteral("Position du site "), aParent),
      edLongitude(MakeDMSEdit(kLongitudeMask, QStringLiteral(" 06°23'39\""), this)),
      cbEastWest(MakeHemisphere(QStringLiteral("E"), QStringLiteral("O"), this)),
      edLatitude(MakeDMSEdit(kLatitudeMask, QStringLiteral("43°36'00\""), this)),
      cbNorthSouth(MakeHemisphere(QStringLiteral("N"), QStringLiteral("S"), this)),
      edAltitude(new TMathEdit(this)),
      bGPS(new QPushButton(QStringLiteral("GPS"), this))
{
  edAltitude->SetEditType(TEditTypes::etInteger);
  edAltitude->SetValInt(600);
  edAltitude->setToolTip(QStringLiteral("Estimée avec la détermination des coordonnées GPS"));
  bGPS->setToolTip(QStringLiteral("Recherche de la position GPS de la ville avec GeocodeXYZ"));
  connect(edAltitude, &TMathEdit::Exited, this, &TPositionPanel::AltitudeLeft);

  auto *layout = new QGridLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("Longitude :"), this), 0, 0);
  layout->addWidget(edLongitude, 0, 1);
  layout->addWidget(cbEastWest, 0, 2);
  layout->addWidget(new QLabel(QStringLiteral("Latitude :"), this), 1, 0);
  layout->addWidget(edLatitude, 1, 1);
  layout->addWidget(cbNorthSouth, 1, 2);
  layout->addWidget(new QLabel(QStringLiteral("Altitude :"), this), 2, 0);
  layout->addWidget(edAltitude, 2, 1);
  layout->addWidget(bGPS, 2, 2);
  layout->setColumnStretch(1, 1);
}

TGPSPosition TPositionPanel::Position() const
{
  TGPSPosition position;
  position.Longitude = ReadDMS(*edLongitude);
  if (cbEastWest->currentIndex() == 0)
    position.Longitude = -position.Longitude;
  position.Latitude = ReadDMS(*edLatitude);
  if (cbNorthSouth->currentIndex() == 1)
    position.Latitude = -position.Latitude;
  position.Altitude = edAltitude->ValInt();
  return position;
}

void TPositionPanel::SetPosition(const TGPSPosition &aPosition)
{
  edLongitude->setText(LongitudeText(aPosition.Longitude));
  edLatitude->setText(DegreeToDMS(aPosition.Latitude));
  cbEastWest->setCurrentIndex(aPosition.Longitude > 0 ? 1 : 0);
  cbNorthSouth->setCurrentIndex(aPosition.Latitude < 0 ? 1 : 0);
  edAltitude->SetValInt(aPosition.Altitude);
}
