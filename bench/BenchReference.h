#pragma once
// The yardstick every benchmark program measures in its own run: one million sin + cos
// pairs of distinct arguments. Each result is also given as a multiple of it (counter
// "x_ref"), so that a budget written in references holds from one machine to another.

#include <benchmark/benchmark.h>

// CPU seconds of one reference run on this machine, now: the median of five runs, timed
// on first use and again whenever the last timing is more than a few seconds old.
double ReferenceSeconds();

// Sets aState.counters["x_ref"]: the time of one iteration divided by the reference (CPU
// time, or wall time for a benchmark timed in real time). Called after the timing loop.
void ReportAgainstReference(benchmark::State &aState);

// Runs the benchmarks the command line selects, as BENCHMARK_MAIN does; on the console,
// x_ref shows as the plain multiple it is, without the unit of a rate.
int RunBenchmarks(int aArgc, char **aArgv);
