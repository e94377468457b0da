#pragma once
// The context of the web targets' clients: the default services and a folder of the run's
// own for the protocol log. Nothing is sent; the clients only read answers given to them.

#include "web/HTTPSContext.h"

#include <QTemporaryDir>

namespace Fuzz {

inline const THTTPSContext &HTTPSContext()
{
  static const QTemporaryDir kFolder;
  static const THTTPSContext kContext = MakeHTTPSContext(kFolder.path() + QLatin1Char('/'), DefaultServiceSettings());
  return kContext;
}

}  // namespace Fuzz
