#include "app/PanelEstimation.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QTimeEdit>

#include <cmath>

namespace {
constexpr double kMSecsPerDay = kMinutesPerDay * 60000.0;

QTimeEdit *MakeShadeTime(QWidget *aParent)
{
  auto *edit = new QTimeEdit(aParent);
  edit->setDisplayFormat(QStringLiteral("HH:mm"));
  edit->setEnabled(false);
  return edit;
}

TDateTime DayFraction(const QTime &aTime)
{
  return aTime.msecsSinceStartOfDay() / kMSecsPerDay;
}

QTime TimeOfDayFraction(TDateTime aTime)
{
  const double fraction = aTime - std::floor(aTime);
  return QTime::fromMSecsSinceStartOfDay(static_cast<int>(std::lround(fraction * kMSecsPerDay)) %
                                         static_cast<int>(kMSecsPerDay));
}
}  // namespace

TPanelEstimation::TPanelEstimation(QWidget *aParent)
    : QWidget(aParent),
      cbMaskMatin(new QCheckBox(QStringLiteral("Ombre matin"), this)),
      edMaskMatin(MakeShadeTime(this)),
      cbMaskSoir(new QCheckBox(QStringLiteral("Ombre soir"), this)),
      edMaskSoir(MakeShadeTime(this))
{
  cbMaskMatin->setToolTip(QStringLiteral("Heure ou l'ombre disparaît le matin (pour le jour donné)"));
  cbMaskSoir->setToolTip(QStringLiteral("Heure ou l'ombre apparaît le soir (pour le jour donné)"));
  connect(cbMaskMatin, &QCheckBox::toggled, edMaskMatin, &QWidget::setEnabled);
  connect(cbMaskSoir, &QCheckBox::toggled, edMaskSoir, &QWidget::setEnabled);
  connect(edMaskMatin, &QTimeEdit::timeChanged, this, &TPanelEstimation::MaskMatinChanged);
  connect(edMaskSoir, &QTimeEdit::timeChanged, this, &TPanelEstimation::MaskSoirChanged);

  auto *layout = new QGridLayout(this);
  layout->addWidget(cbMaskMatin, 0, 0);
  layout->addWidget(edMaskMatin, 0, 1);
  layout->addWidget(cbMaskSoir, 1, 0);
  layout->addWidget(edMaskSoir, 1, 1);
  layout->setColumnStretch(2, 1);
  layout->setRowStretch(2, 1);
}

TDateTime TPanelEstimation::MaskMatin() const
{
  return DayFraction(edMaskMatin->time());
}

TDateTime TPanelEstimation::MaskSoir() const
{
  return DayFraction(edMaskSoir->time());
}

void TPanelEstimation::SetMaskMatin(TDateTime aTime)
{
  edMaskMatin->setTime(TimeOfDayFraction(aTime));
}

void TPanelEstimation::SetMaskSoir(TDateTime aTime)
{
  edMaskSoir->setTime(TimeOfDayFraction(aTime));
}
