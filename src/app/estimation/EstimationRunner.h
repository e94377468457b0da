#pragma once
// Runs the long estimation computations (a month or a year) off the window thread, one
// at a time, with the busy cursor shown while any runs. A newer request supersedes an
// older one: a request not yet begun is replaced, and the result of a run that has been
// superseded is dropped.

#include "solar/dmDataSimulation.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QThread;
class TBusyCursor;

// What a run gives back to the window thread.
struct TEstimationOutcome {
  TSimulationResult Result;
  QString Error;  // the message of a run that ended early (a day without sunrise or sunset)
};

class TEstimationRunner : public QObject {
  Q_OBJECT

public:
  explicit TEstimationRunner(QObject *aParent = nullptr);
  // Waits for a run still going; the cursor comes back.
  ~TEstimationRunner() override;

  // aRun is computed on a thread of its own; Finished follows on the window thread
  // unless a newer request comes first. aTag travels with it back to Finished.
  void Request(TAnalyticRun aRun, int aTag);
  // Drops any request not yet begun and the result of the run going on.
  void Cancel();
  bool Running() const { return FThread != nullptr; }

signals:
  // The busy cursor is already back when this is sent.
  void Finished(const TEstimationOutcome &aOutcome, int aTag);

private:
  struct TJob {
    TAnalyticRun Run;
    int Tag = 0;
  };
  void StartNext();
  void ThreadDone();

  std::optional<TJob> FPending;
  QThread *FThread = nullptr;
  bool FCurrentDropped = false;
  int FCurrentTag = 0;
  std::shared_ptr<TEstimationOutcome> FCurrentOutcome;
  std::unique_ptr<TBusyCursor> FBusy;
};
