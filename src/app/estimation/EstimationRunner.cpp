#include "app/estimation/EstimationRunner.h"

#include "platform/QueltaError.h"
#include "platform/UserDialogs.h"

#include <QThread>

TEstimationRunner::TEstimationRunner(QObject *aParent) : QObject(aParent) {}

TEstimationRunner::~TEstimationRunner()
{
  if (FThread) {
    FThread->wait();
    delete FThread;
  }
}

void TEstimationRunner::Request(TAnalyticRun aRun, int aTag)
{
  FPending = TJob{std::move(aRun), aTag};
  if (FThread)
    FCurrentDropped = true;
  else
    StartNext();
}

void TEstimationRunner::Cancel()
{
  FPending.reset();
  if (FThread)
    FCurrentDropped = true;
}

void TEstimationRunner::StartNext()
{
  if (!FBusy)
    FBusy = std::make_unique<TBusyCursor>();
  auto job = std::make_shared<TJob>(std::move(*FPending));
  FPending.reset();
  FCurrentTag = job->Tag;
  FCurrentDropped = false;
  FCurrentOutcome = std::make_shared<TEstimationOutcome>();
  FThread = QThread::create([job, outcome = FCurrentOutcome] {
    try {
      job->Run.Run(outcome->Result);
    } catch (const EQueltaError &error) {
      outcome->Error = error.Message();
    }
  });
  connect(FThread, &QThread::finished, this, &TEstimationRunner::ThreadDone);
  FThread->start();
}

void TEstimationRunner::ThreadDone()
{
  delete FThread;
  FThread = nullptr;
  const std::shared_ptr<TEstimationOutcome> outcome = std::move(FCurrentOutcome);
  if (FPending) {
    StartNext();
    return;
  }
  FBusy.reset();
  if (!FCurrentDropped)
    emit Finished(*outcome, FCurrentTag);
}
