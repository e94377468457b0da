// The geocoding answers: the position, the place's name and the altitude read from an
// answer, and the encoding of a place name for a request.

#include "FuzzHTTPSContext.h"
#include "FuzzSupport.h"

#include "web/dmGPS.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
  const QString text = QString::fromUtf8(Fuzz::Bytes(data, size));
  TCustomHTTPS client(Fuzz::HTTPSContext());
  QStringList answer;
  client.SetOutputs(nullptr, &answer);
  answer = text.split(QLatin1Char('\n'));
  double latitude = 0, longitude = 0;
  QString city;
  (void)ReadGeocodePosition(client, latitude, longitude, &city);
  (void)ReadGeocodeAltitude(client);
  (void)GeocodeEncode(text);
  return 0;
}
