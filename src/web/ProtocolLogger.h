#pragma once
// The protocol log "Debug_HTTPS.txt": TLS and protocol errors and information of the
// HTTPS clients that share it, one UTF-8 line each, stamped "hh:mm:ss:zzz ". The file is
// overwritten when the log is opened and appended to afterwards, so one log per run
// starts empty.

#include <QFile>
#include <QString>

class TProtocolLogger {
public:
  explicit TProtocolLogger(const QString &aFileName);
  TProtocolLogger(const TProtocolLogger &) = delete;
  TProtocolLogger &operator=(const TProtocolLogger &) = delete;

  QString FileName() const { return FFile.fileName(); }
  void Log(const QString &aLine);

private:
  QFile FFile;
};
