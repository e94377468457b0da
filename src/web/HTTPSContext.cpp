#include "web/HTTPSContext.h"

#include "platform/QueltaError.h"
#include "web/ProtocolLogger.h"

#include <QDir>

THTTPSContext MakeHTTPSContext(const QString &aFolder, const TServiceSettings &aServices)
{
  if (!QDir().mkpath(aFolder))
    throw EQueltaError(QStringLiteral("Impossible de créer le dossier %1").arg(aFolder));
  return {aFolder, aServices, std::make_shared<TProtocolLogger>(aFolder + QStringLiteral("Debug_HTTPS.txt"))};
}
