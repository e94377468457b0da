// Fits every module of a module catalogue table and evaluates each fitted one at the
// design conditions of the sizing search, to show that no record makes the model crash
// or hang. Counts the modules fitted by the datasheet method, those fitted by the
// bounded method, and those that cannot be modelled, grouped by reason.
// Usage: fitcatalogue [Module.cds]; the build's shipped table by default.

#include "equipment/FloatChecks.h"
#include "equipment/unModule.h"
#include "platform/ClientDataSet.h"
#include "shell/ModuleFields.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <exception>
#include <map>

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration aD)
{
  return std::chrono::duration<double>(aD).count();
}

struct TTally {
  int records = 0;
  int fitted = 0;
  int fittedBounded = 0;
  int notFitted = 0;
  std::map<QString, int> reasons;  // the failure messages without their figures
  std::map<QString, int> datasheetMisses;  // why the datasheet method's model was not kept
  int evaluationErrors = 0;
  QStringList evaluationErrorModels;
  int withinOnePercent = 0;  // fitted and giving back the catalogue power within 1 %
  int shuntRaised = 0;
  double fitSeconds = 0;
  double evaluationSeconds = 0;
  double slowest = 0;  // slowest fit
  QString slowestModel;
};

void Evaluate(TModule &aModule, double aPuissance, const QString &aModele, TTally &aTally)
{
  try {
    const double pmpp = aModule.GetPmpp(1000, 25);
    aModule.GetUoc(1000, -10);
    aModule.GetUmpp(1000, 70);
    aModule.GetImpp(1000, 50);
    aModule.GetPmpp({10, 10}, 1000, 25);
    if (aPuissance > 0 && std::fabs(pmpp / aPuissance - 1) < 0.01)
      ++aTally.withinOnePercent;
  } catch (const std::exception &e) {
    ++aTally.evaluationErrors;
    aTally.evaluationErrorModels << QStringLiteral("%1 (%2)").arg(aModele, QString::fromUtf8(e.what()));
  }
}

}  // namespace

int main(int argc, char **argv)
{
  QCoreApplication app(argc, argv);
  const QStringList arguments = app.arguments();
  const QString file = arguments.size() > 1
                           ? arguments.at(1)
                           : QDir(QStringLiteral(QUELTA_DATA_DIR)).filePath(QStringLiteral("Module.cds"));
  TClientDataSet table;
  try {
    table.LoadRowsFromFile(file);
  } catch (const std::exception &e) {
    std::fprintf(stderr, "%s: %s\n", qPrintable(file), e.what());
    return 1;
  }
  TTally tally;
  const auto start = Clock::now();
  for (table.First(); !table.Eof(); table.Next()) {
    ++tally.records;
    const auto begin = Clock::now();
    TModule module(true);
    const bool fitted = module.LoadFromDB(table, true);
    const double seconds = Seconds(Clock::now() - begin);
    tally.fitSeconds += seconds;
    if (seconds > tally.slowest) {
      tally.slowest = seconds;
      tally.slowestModel = table.FieldByName(ModuleField::kModele).AsString();
    }
    static const QRegularExpression figures(QStringLiteral("[-+]?[0-9][0-9,.]*"));
    if (!module.DatasheetFitMiss().isEmpty())
      ++tally.datasheetMisses[QString(module.DatasheetFitMiss()).replace(figures, QStringLiteral("#"))];
    if (fitted) {
      ++tally.fitted;
      tally.fittedBounded += module.FitState() == TFitState::FittedBounded;
      tally.shuntRaised += module.IncShunt();
      const auto evaluation = Clock::now();
      Evaluate(module, module.Puissance(), table.FieldByName(ModuleField::kModele).AsString(), tally);
      tally.evaluationSeconds += Seconds(Clock::now() - evaluation);
    } else {
      ++tally.notFitted;
      ++tally.reasons[QString(module.FitMessage()).replace(figures, QStringLiteral("#"))];
    }
  }
  std::printf("%s\n", qPrintable(file));
  std::printf("records %d, fitted %d (by the datasheet method %d, by the bounded method %d), "
              "cannot be modelled %d\n",
              tally.records, tally.fitted, tally.fitted - tally.fittedBounded, tally.fittedBounded,
              tally.notFitted);
  for (const auto &[reason, count] : tally.reasons)
    std::printf("  %6d  %s\n", count, qPrintable(reason));
  std::printf("the datasheet method's model missed its datasheet (before the bounded method):\n");
  for (const auto &[reason, count] : tally.datasheetMisses)
    std::printf("  %6d  %s\n", count, qPrintable(reason));
  std::printf("fitted with a raised shunt resistance %d\n", tally.shuntRaised);
  std::printf("fitted and giving back the catalogue power within 1 %%: %d\n", tally.withinOnePercent);
  std::printf("evaluation errors after a successful fit %d\n", tally.evaluationErrors);
  for (const QString &model : tally.evaluationErrorModels)
    std::printf("  %s\n", qPrintable(model));
  std::printf("fits %.1f s (slowest %.3f s, %s), evaluations %.1f s, total %.1f s\n",
              tally.fitSeconds, tally.slowest, qPrintable(tally.slowestModel),
              tally.evaluationSeconds, Seconds(Clock::now() - start));
  return 0;
}
