#pragma once
// The power curves of a site's installations over one day, added on one UT time grid.
// Each curve is a run of samples one step apart, each sample standing for the step
// around it, and is 0 outside its run. Installations at different places start their
// runs at different instants, so a sample number is no common instant: the sum is taken
// over the union of the samples' steps.

#include <vector>

struct TSampledCurve {
  double First = 0;               // instant of the first sample, in steps from a common origin
  int Samples = 0;
  const double *Power = nullptr;  // W, one per sample
};

struct TCurveSum {
  double Surplus = 0;  // kWh of the summed power above the background consumption
  double Hours = 0;    // time the summed power is above 0
};

// aEnergyPerStep: kWh per W held for one step; aStepHours: the step's length.
TCurveSum SumOnOneGrid(const std::vector<TSampledCurve> &aCurves, double aPuissanceFond,
                       double aEnergyPerStep, double aStepHours);
