/*
 * Opens an address through the desktop's handler once it has passed two checks: the framework's
 * own rule, then Qt's strict parse with http, https or mailto as its scheme.
 */
#include "qel_qt_CURLOpener.h"

#include <QDesktopServices>
#include <QString>
#include <QUrl>

bool qel_qt_CURLOpener::OpenURL(const qel_CString& address)
{
    if (!qel_UURLOpening::IsOpenableAddress(address))
        return false;
    const QUrl url(QString::fromUtf8(address.data(), static_cast<qsizetype>(address.size())), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https") &&
                           scheme != QLatin1String("mailto")))
        return false;
    return QDesktopServices::openUrl(url);
}
