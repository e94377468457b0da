#include "app/widgets/PositionPanel.h"

#include "app/widgets/MathEdit.h"
#include "shell/unRoutine.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace {
// Degrees, minutes and seconds; unfilled digits show as blanks. The longitude takes
// three degree digits so that the whole globe fits; the latitude never needs more than
// two, unless a stored value beyond its range has to show whole to be refused.
constexpr int kLatitudeDigits = 2;
constexpr int kLongitudeDigits = 3;

QString DMSMask(int aDegreeDigits)
{
  return QString(aDegreeDigits, QLatin1Char('0')) + QStringLiteral("°00'00\\\"; ");
}

QLineEdit *MakeDMSEdit(int aDegreeDigits, const QString &aText, QWidget *aParent)
{
  auto *edit = new QLineEdit(aParent);
  edit->setInputMask(DMSMask(aDegreeDigits));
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

struct TDMSParts {
  int Degrees = 0;
  int Minutes = 0;
  int Seconds = 0;
  double Value() const { return Degrees + Minutes / 60.0 + Seconds / 3600.0; }
};

// The mask leaves blanks where digits are missing: a blank part is 0 of that part, so
// "43" typed alone reads 43°.
TDMSParts ReadDMS(const QLineEdit &aEdit)
{
  const QString text = aEdit.text();
  const qsizetype degreeEnd = text.indexOf(QChar(0x00B0));
  const qsizetype minuteEnd = text.indexOf(QLatin1Char('\''), degreeEnd + 1);
  const qsizetype secondEnd = text.indexOf(QLatin1Char('"'), minuteEnd + 1);
  if (degreeEnd < 0 || minuteEnd < 0 || secondEnd < 0)
    return {};
  const auto part = [&text](qsizetype aFrom, qsizetype aTo) { return text.mid(aFrom, aTo - aFrom).trimmed().toInt(); };
  return {part(0, degreeEnd), part(degreeEnd + 1, minuteEnd), part(minuteEnd + 1, secondEnd)};
}

// Shows aDegrees whole: the mask widens when the degrees need more digits than usual.
void ShowDMS(QLineEdit &aEdit, double aDegrees, int aDegreeDigits)
{
  const QString text = DegreeToDMS(aDegrees);
  const int digits = std::max(aDegreeDigits, static_cast<int>(text.indexOf(QChar(0x00B0))));
  aEdit.setInputMask(DMSMask(digits));
  aEdit.setText(text.rightJustified(text.size() - text.indexOf(QChar(0x00B0)) + digits));
}

QString PartsError(const TDMSParts &aParts, int aLimit, const QString &aName)
{
  if (aParts.Minutes > 59)
    return QStringLiteral("Les minutes de la %1 doivent être comprises entre 0 et 59.").arg(aName);
  if (aParts.Seconds > 59)
    return QStringLiteral("Les secondes de la %1 doivent être comprises entre 0 et 59.").arg(aName);
  if (aParts.Value() > aLimit)
    return QStringLiteral("La %1 doit être comprise entre 0 et %2°.").arg(aName).arg(aLimit);
  return {};
}
}  // namespace

TPositionPanel::TPositionPanel(QWidget *aParent)
    : QGroupBox(QStringLiteral("Position du site "), aParent),
      edLongitude(MakeDMSEdit(kLongitudeDigits, QStringLiteral(" 06°23'39\""), this)),
      cbEastWest(MakeHemisphere(QStringLiteral("E"), QStringLiteral("O"), this)),
      edLatitude(MakeDMSEdit(kLatitudeDigits, QStringLiteral("43°36'00\""), this)),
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
  position.Longitude = ReadDMS(*edLongitude).Value();
  if (cbEastWest->currentIndex() == 0)
    position.Longitude = -position.Longitude;
  position.Latitude = ReadDMS(*edLatitude).Value();
  if (cbNorthSouth->currentIndex() == 1)
    position.Latitude = -position.Latitude;
  position.Altitude = edAltitude->ValInt();
  return position;
}

void TPositionPanel::SetPosition(const TGPSPosition &aPosition)
{
  ShowDMS(*edLongitude, aPosition.Longitude, kLongitudeDigits);
  ShowDMS(*edLatitude, aPosition.Latitude, kLatitudeDigits);
  cbEastWest->setCurrentIndex(aPosition.Longitude > 0 ? 1 : 0);
  cbNorthSouth->setCurrentIndex(aPosition.Latitude < 0 ? 1 : 0);
  edAltitude->SetValInt(aPosition.Altitude);
}

QString TPositionPanel::PositionError() const
{
  const QString latitude = PartsError(ReadDMS(*edLatitude), 90, QStringLiteral("latitude"));
  return latitude.isEmpty() ? PartsError(ReadDMS(*edLongitude), 180, QStringLiteral("longitude")) : latitude;
}
