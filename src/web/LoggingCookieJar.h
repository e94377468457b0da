#pragma once
// A cookie store that receives every cookie, reports each one as a "NewCookie: ..." line
// and never hands a stored cookie back to a later request.

#include <QNetworkCookieJar>

#include <functional>

class TLoggingCookieJar final : public QNetworkCookieJar {
public:
  explicit TLoggingCookieJar(std::function<void(const QString &)> aLog, QObject *aParent = nullptr);

  bool setCookiesFromUrl(const QList<QNetworkCookie> &aCookieList, const QUrl &aUrl) override;
  QList<QNetworkCookie> cookiesForUrl(const QUrl &aUrl) const override;

  // "NewCookie: name=value, Domain=..., Path=..." with expiry and flags.
  static QString Describe(const QNetworkCookie &aCookie);

private:
  std::function<void(const QString &)> FLog;
};
