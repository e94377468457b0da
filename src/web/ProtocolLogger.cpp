#include "web/ProtocolLogger.h"

#include <QTime>

TProtocolLogger::TProtocolLogger(const QString &aFileName) : FFile(aFileName)
{
  // The protocol log is a debugging aid; requests work without it.
  FFile.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text);
}

void TProtocolLogger::Log(const QString &aLine)
{
  if (!FFile.isOpen())
    return;
  FFile.write(QTime::currentTime().toString(QStringLiteral("hh:mm:ss:zzz ")).toUtf8());
  FFile.write(aLine.toUtf8());
  FFile.write("\n");
  FFile.flush();
}
