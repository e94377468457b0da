#pragma once
// A loopback HTTP server for the fuzz targets that read answers through the client: it
// answers every request with the bytes it was last given, exactly, then closes.

#include <QByteArray>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

#include <cstdlib>

namespace Fuzz {

class TAnswerServer {
public:
  TAnswerServer()
  {
    if (!FServer.listen(QHostAddress::LocalHost))
      std::abort();
    QObject::connect(&FServer, &QTcpServer::newConnection, [this] {
      while (QTcpSocket *socket = FServer.nextPendingConnection()) {
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
          FRequest += socket->readAll();
          if (!FRequest.contains("\r\n\r\n"))
            return;
          FRequest.clear();
          socket->write(Response);
          socket->disconnectFromHost();
        });
      }
    });
  }

  QString BaseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(FServer.serverPort()); }

  QByteArray Response;  // status line, headers and body, as sent

private:
  QTcpServer FServer;
  QByteArray FRequest;
};

}  // namespace Fuzz
