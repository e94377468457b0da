#pragma once
// How many suspensions of view notifications a table holds, counted by resuming them
// one by one: a measure taken at the end of a case, since it leaves the views live.

#include "platform/ClientDataSet.h"

inline int TakeSuspensionDepth(TClientDataSet &aTable)
{
  int depth = 0;
  for (; aTable.ControlsDisabled(); ++depth)
    aTable.EnableControls();
  return depth;
}
