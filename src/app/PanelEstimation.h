#pragma once
// The estimation panel of the installation page: the theoretical production of the
// current installation for a day, a month or a year.

#include "platform/DateUtils.h"

#include <QWidget>

class QCheckBox;
class QTimeEdit;

class TPanelEstimation : public QWidget {
  Q_OBJECT

public:
  explicit TPanelEstimation(QWidget *aParent = nullptr);

  // Shade times as fractions of a day, local clock time.
  TDateTime MaskMatin() const;
  TDateTime MaskSoir() const;
  void SetMaskMatin(TDateTime aTime);
  void SetMaskSoir(TDateTime aTime);

  QCheckBox *cbMaskMatin;
  QTimeEdit *edMaskMatin;
  QCheckBox *cbMaskSoir;
  QTimeEdit *edMaskSoir;

signals:
  // A shade time changed; the window stores it at once.
  void MaskMatinChanged();
  void MaskSoirChanged();
};
