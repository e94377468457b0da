#include "BenchReference.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kReferencePairs = 1000000;

double ThreadCpuSeconds()
{
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

// One sin and one cos per step, of two different arguments so that the pair cannot be
// fused into one sincos; the arguments pass through DoNotOptimize, so the loop can be
// neither folded nor vectorised.
double SinCosPairs()
{
  double sum = 0;
  for (int i = 0; i < kReferencePairs; ++i) {
    double x = 0.5 + 1e-5 * i;
    double y = x + 0.7;
    benchmark::DoNotOptimize(x);
    benchmark::DoNotOptimize(y);
    sum += std::sin(x) + std::cos(y);
  }
  return sum;
}

double MeasureReference()
{
  std::array<double, 5> runs{};
  for (double &run : runs) {
    const double start = ThreadCpuSeconds();
    benchmark::DoNotOptimize(SinCosPairs());
    run = ThreadCpuSeconds() - start;
  }
  std::nth_element(runs.begin(), runs.begin() + runs.size() / 2, runs.end());
  return runs[runs.size() / 2];
}

// The reference itself, so that every program's output shows the yardstick it used.
void BM_SinCosReference(benchmark::State &aState)
{
  for (auto _ : aState)
    benchmark::DoNotOptimize(SinCosPairs());
  ReportAgainstReference(aState);
}
BENCHMARK(BM_SinCosReference)->Unit(benchmark::kMillisecond);

// The console reporter, x_ref printed as a number: the counter is a rate only so that
// Google Benchmark divides it by the run's CPU time.
class TReferenceConsoleReporter : public benchmark::ConsoleReporter {
public:
  // Colours on a terminal only, counters after each line (the defaults of the flags).
  TReferenceConsoleReporter() : ConsoleReporter(isatty(STDOUT_FILENO) != 0 ? OO_Color : OO_None) {}

  void ReportRuns(const std::vector<Run> &aRuns) override
  {
    std::vector<Run> runs = aRuns;
    for (Run &run : runs)
      if (auto counter = run.counters.find("x_ref"); counter != run.counters.end())
        counter->second.flags = benchmark::Counter::kDefaults;
    ConsoleReporter::ReportRuns(runs);
  }
};

bool ConsoleFormatAsked(int aArgc, char **aArgv)
{
  constexpr const char *kFormatFlag = "--benchmark_format=";
  for (int i = 1; i < aArgc; ++i)
    if (std::strncmp(aArgv[i], kFormatFlag, std::strlen(kFormatFlag)) == 0)
      return std::strcmp(aArgv[i] + std::strlen(kFormatFlag), "console") == 0;
  return true;
}

}  // namespace

double ReferenceSeconds()
{
  // Timed again once the last timing is a few seconds old, so that the reference follows
  // the load of a shared machine as the benchmarks do.
  constexpr auto kLifetime = std::chrono::seconds(3);
  static double seconds = 0;
  static std::chrono::steady_clock::time_point timed;
  const auto now = std::chrono::steady_clock::now();
  if (seconds == 0 || now - timed > kLifetime) {
    seconds = MeasureReference();
    timed = std::chrono::steady_clock::now();
  }
  return seconds;
}

void ReportAgainstReference(benchmark::State &aState)
{
  // A rate counter is divided by the run's time and multiplied by its iterations;
  // inverted, that is the time of one iteration over the reference.
  aState.counters["x_ref"] = benchmark::Counter(
      ReferenceSeconds(), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

int RunBenchmarks(int aArgc, char **aArgv)
{
  // Other formats (JSON, CSV) keep Google Benchmark's own reporters.
  const bool console = ConsoleFormatAsked(aArgc, aArgv);
  benchmark::Initialize(&aArgc, aArgv);
  if (benchmark::ReportUnrecognizedArguments(aArgc, aArgv))
    return 1;
  TReferenceConsoleReporter reporter;
  if (console)
    benchmark::RunSpecifiedBenchmarks(&reporter);
  else
    benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
