#include "web/HTTPSContext.h"

#include "platform/QueltaError.h"
#include "web/ProtocolLogger.h"

#include <QCoreApplication>
#include <QDir>

THTTPSContext MakeHTTPSContext(const QString &aFolder, const TServiceSettings &aServices)
{
  if (!QDir().mkpath(aFolder))
    throw EQueltaError(QStringLiteral("Impossible de créer le dossier %1").arg(aFolder));
  return {aFolder, aServices, std::make_shared<TProtocolLogger>(aFolder + QStringLiteral("Debug_HTTPS.txt"))};
}

THTTPSContext DefaultHTTPSContext()
{
  const QString applicationPath = QDir(QCoreApplication::applicationDirPath()).absolutePath() + QDir::separator();
  return MakeHTTPSContext(applicationPath + QStringLiteral("temp") + QDir::separator(),
                          ReadServiceSettings(ServiceSettingsFile()));
}
