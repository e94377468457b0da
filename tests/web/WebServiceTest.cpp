#include "WebServiceTest.h"

#include "web/ServiceSettings.h"

#include <QSettings>
#include <QUrl>

const TTestCertificate &WebServiceTest::Certificate()
{
  static const TTestCertificate kCertificate = MakeTestCertificate();
  return kCertificate;
}

void WebServiceTest::SetUp()
{
  https.SetCertificate(Certificate().Certificate, Certificate().Key);
  ASSERT_TRUE(https.Start());
  ASSERT_TRUE(http.Start());
  const QString pem = temp.write(QStringLiteral("substitute.pem"), Certificate().Certificate.toPem());
  {
    QSettings settings(temp.file(QStringLiteral("QUELTA_Prod.ini")), QSettings::IniFormat);
    settings.beginGroup(QStringLiteral("Services"));
    settings.setValue(QLatin1String(ServiceKeys::kPVGisBase), https.BaseUrl());
    settings.setValue(QLatin1String(ServiceKeys::kGeocodeAddress), https.BaseUrl() + QLatin1Char('/'));
    settings.setValue(QLatin1String(ServiceKeys::kBDPVHost), http.HostAndPort());
    settings.setValue(QLatin1String(ServiceKeys::kTrustedCertificates), pem);
    settings.setValue(QLatin1String(ServiceKeys::kRequestTimeout), kTestTimeout);
    settings.endGroup();
  }
  context = MakeHTTPSContext(temp.path() + QLatin1Char('/'),
                             ReadServiceSettings(temp.file(QStringLiteral("QUELTA_Prod.ini"))));
}

QStringList WebServiceTest::ReceivedPaths() const
{
  QStringList paths;
  for (const QString &target : https.Received)
    paths << QUrl(target).path();
  return paths;
}
