#include "WebServiceTest.h"

#include "web/ServiceSettings.h"

#include <QSettings>
#include <QUrl>

const TTestCertificate &WebServiceTest::Certificate()
{
  static const TTestCertificate certificate = MakeTestCertificate();
  return certificate;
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
    settings.setValue(QLatin1String(ServiceKeys::PVGisBase), https.BaseUrl());
    settings.setValue(QLatin1String(ServiceKeys::GeocodeAddress), https.BaseUrl() + QLatin1Char('/'));
    settings.setValue(QLatin1String(ServiceKeys::BDPVHost), http.HostAndPort());
    settings.setValue(QLatin1String(ServiceKeys::TrustedCertificates), pem);
    settings.setValue(QLatin1String(ServiceKeys::RequestTimeout), kTestTimeout);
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
