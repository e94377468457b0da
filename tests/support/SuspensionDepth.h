#pragma once
// How many suspensions of view notifications a table holds, counted by resuming them
// one by one: a measure taken at the end of a case, since it leaves the views live.

#include "platform/ClientDataSet.h"

inline int TakeSuspensionDepth(TClientDataSet &table)
{
  int depth = 0;
  for (; table.ControlsDisabled(); ++depth)
    table.EnableControls();
  return depth;
}
