#pragma once
// The program's objects, made in their order: the data module, the main window, the
// installation dialog, then the HTTPS client. The entry, the tests, the benchmarks and the
// screenshot tour all start the program through it.

#include "web/HTTPSContext.h"

#include <QString>

#include <memory>

class TCustomHTTPS;
class TFormAddSite;
class TFormMain;
class TdtmData;
struct TProgramPlaces;

class TProgram {
public:
  // The program's files where aPlaces says.
  TProgram(const TProgramPlaces &aPlaces, const THTTPSContext &aHTTPSContext);
  // Everything in one folder (ending with the separator): its "Data" holds the tables,
  // "QUELTA_Prod.ini" the settings.
  TProgram(const QString &aApplicationPath, const THTTPSContext &aHTTPSContext);
  ~TProgram();
  TProgram(const TProgram &) = delete;
  TProgram &operator=(const TProgram &) = delete;

  TdtmData &Data() const { return *FData; }
  TFormMain &Window() const { return *FWindow; }
  TFormAddSite &AddSite() const { return *FAddSite; }

private:
  std::unique_ptr<TdtmData> FData;
  std::unique_ptr<TFormMain> FWindow;
  TFormAddSite *FAddSite;  // owned by the window
  std::unique_ptr<TCustomHTTPS> FHTTPS;
};
