#pragma once
// The start-up tips: five tips shown one after the other, and the choice of showing
// them at start-up, kept in the settings file (section "TipsOfTheDay").

#include <QDialog>
#include <QString>
#include <QStringList>

class QCheckBox;
class QLabel;
class QSettings;

class TTipsDialog final : public QDialog {
  Q_OBJECT

public:
  // The key of the start-up choice in the settings file.
  static const QString kShowAtStartUpKey;
  // The tips, in the order they are shown.
  static const QStringList &Tips();

  // Reads the start-up choice from aSettings (shown when the file says nothing), which
  // must outlive the dialog; every change of the choice is written there at once.
  explicit TTipsDialog(QSettings &aSettings, QWidget *aParent = nullptr);

  bool ShowAtStartUp() const;
  void SetShowAtStartUp(bool aShow);

  int TipIndex() const { return FTipIndex; }
  QString TipText() const;
  // The next tip; after the last, the first again.
  void NextTip();

private:
  void ShowTip();
  void SaveShowAtStartUp(bool aShow);

  QSettings &FSettings;
  int FTipIndex = 0;
  QLabel *FTip = nullptr;
  QCheckBox *FShowAtStartUp = nullptr;
};
