#pragma once
// The Sun over one simulated day at one place: its light at every 10-minute sample from
// sunrise + one step to sunset − one step (GetDaylight). The installations of a place
// share one path, so the Sun is followed once per place and day whatever the number of
// planes.

#include "platform/DateUtils.h"
#include "solar/unRayonnement.h"
#include "solar/unSunTrack.h"

#include <array>
#include <optional>

class TSunPath {
public:
  static constexpr int kStepMinutes = 10;
  static constexpr int kMaxSamples = 289;

  // Follows the Sun over the daylight of aDay at the place (latitude and west-positive
  // longitude, degrees). Raises E_NoRiseSet, the path then being empty. Following the
  // days of a run one after the other at one place carries the daily positions of the
  // rise and set from one day to the next.
  void Follow(TDateTime aDay, double aLatitude, double aLongitude);

  TDateTime Day() const { return FDay; }
  TDateTime Start() const { return FStart; }    // first sample, UT
  TDateTime Finish() const { return FFinish; }  // sunset − one step, UT: no sample after it
  int Samples() const { return FSamples; }
  TDateTime Instant(int aSample) const { return FInstant[static_cast<std::size_t>(aSample)]; }
  const TSunLight &Light(int aSample) const { return FLight[static_cast<std::size_t>(aSample)]; }

private:
  std::optional<TDailySunPositions> FDaily;  // of the place last followed
  TDateTime FDay = 0;
  TDateTime FStart = 0;
  TDateTime FFinish = 0;
  int FSamples = 0;
  std::array<TDateTime, kMaxSamples> FInstant{};  // UT
  std::array<TSunLight, kMaxSamples> FLight{};
};
