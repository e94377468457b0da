// The PVGIS answers: the first byte picks the text or the page form of the answer and
// the two-axis report; the rest is the answer. Every value the program reads from an
// answer is read, and the report is built from it.

#include "FuzzHTTPSContext.h"
#include "FuzzSupport.h"

#include "web/PVGisReport.h"
#include "web/dmPVGis.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
  if (size == 0)
    return 0;
  const std::uint8_t choice = data[0];
  const QString answer = QString::fromUtf8(Fuzz::Bytes(data + 1, size - 1));
  TdtmPVGis client(Fuzz::HTTPSContext());
  client.PVGisList().IsCsvFormat = (choice & 1) != 0;
  client.SetAnswer(answer.split(QLatin1Char('\n')));
  TDataMonth months{};
  (void)client.GetProduction((choice & 2) != 0, months);
  client.GetIrradiation(months);
  TPVGis_Horizon horizon{};
  client.GetHorizon(horizon);
  (void)client.GetData(QStringLiteral("Élévation:([ \\d-]*)"), true);
  QString html = client.ResponseString().join(QStringLiteral("\r\n"));
  int production = 0;
  BuildReport(html, production, (choice & 4) != 0);
  return 0;
}
