#pragma once
// What an HTTPS client receives from whoever creates it: the folder of its response
// files and of the protocol log, the addresses and trust of the outside services, and
// the protocol log it writes to. Clients keep a copy, so the log lives as long as the
// last client that shares it.

#include "web/ServiceSettings.h"

#include <QString>

#include <memory>

class TProtocolLogger;

struct THTTPSContext {
  QString Folder;  // ends with the separator
  TServiceSettings Services;
  std::shared_ptr<TProtocolLogger> Logger;  // never null
};

// Creates aFolder when missing (throws EQueltaError "Impossible de créer le dossier ..."
// when it cannot) and opens a new protocol log "Debug_HTTPS.txt" in it.
// aFolder ends with the separator.
THTTPSContext MakeHTTPSContext(const QString &aFolder, const TServiceSettings &aServices);
