#pragma once
// The start-up window: the logo and a gauge that advances while the tables of the
// database open. At most one exists; the data module reaches it through
// IOpenBaseProgress (CreateOpenBaseProgress gives the factory the main window installs).

#include "shell/dmData.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>

class QLabel;
class QProgressBar;

class TFormOpenBase final : public QWidget, public IOpenBaseProgress {
  Q_OBJECT

public:
  ~TFormOpenBase() override;

  // Name of the logo picture (ProgramImages); an unknown name leaves the picture empty.
  QString Logo() const { return FLogo; }
  void SetLogo(const QString &aLogo) override;
  // Number of steps of the opening: a value of 0 or less counts as 1. A new value
  // restarts the gauge, which then advances by 100 div Step at each Progress.
  int Step() const { return FStep; }
  void SetStep(int aStep) override;
  // Pause after each step, in milliseconds.
  int Timing() const { return FTiming; }
  void SetTiming(int aTiming) override;
  // Shows the window centred over the main window and paints it at once.
  void Show() override;
  // Advances the gauge by one step, repaints, then pauses Timing milliseconds.
  void Progress() override;

  int Increment() const { return FProgress; }
  int Position() const;
  bool HasLogoPicture() const;

  // The pauses let the user see each step; tests and benchmarks skip them.
  static void SetPausesSkipped(bool aSkipped);

private:
  explicit TFormOpenBase(QWidget *aCentreOver);
  friend TFormOpenBase *GetFormOpenBase(QWidget *aCentreOver);

  QPointer<QWidget> FCentreOver;
  QString FLogo;
  int FStep = 0;
  int FProgress = 0;
  int FTiming = 0;
  QLabel *FImage = nullptr;
  QProgressBar *FGauge = nullptr;
};

// The start-up window, made on first use (a top-level window with no owner, centred over
// aCentreOver when given); deleting it lets the next call make a new one.
TFormOpenBase *GetFormOpenBase(QWidget *aCentreOver = nullptr);

// What TdtmData::OnCreateOpenBase returns: the start-up window, destroyed with the
// returned object (unless something else destroyed it first).
std::unique_ptr<IOpenBaseProgress> CreateOpenBaseProgress(QWidget *aMainWindow);
