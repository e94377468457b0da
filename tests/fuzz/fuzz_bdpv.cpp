// The BDPV answers: the XML tree, the member's identifier and every month's production
// of the years the import reads.

#include "FuzzSupport.h"

#include "web/BDPVImport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
  const std::optional<TXmlElement> root = ReadXml(QString::fromUtf8(Fuzz::Bytes(data, size)));
  if (!root)
    return 0;
  int id = 0;
  (void)ReadMemberID(*root, id);
  for (int year = BDPV::kFirstYear - 1; year <= BDPV::kFirstYear + 20; ++year)
    for (int month = 0; month <= 13; ++month)
      (void)GetMonthValue(*root, year, month);
  return 0;
}
