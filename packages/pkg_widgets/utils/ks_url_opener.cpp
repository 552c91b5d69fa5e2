/*
 * Opens web addresses: text is parsed strictly, anything but http or https with a host is logged
 * and refused, and the rest goes to a replaceable handler or the desktop's opener.
 */
#include "pkg_widgets/utils/ks_url_opener.h"

#include "ks_platform/logger.h"

#include <QDesktopServices>

namespace ks
{
namespace
{

KSUrlOpener::Handler& handler()
{
    static KSUrlOpener::Handler instance;
    return instance;
}

} // namespace

bool KSUrlOpener::isWebAddress(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == "http" || scheme == "https") && !url.host().isEmpty();
}

bool KSUrlOpener::open(const QString& text)
{
    const QUrl url(text, QUrl::StrictMode);
    if (!isWebAddress(url)) {
        Logger::get("KSUrlOpener").warning("Refused to open an address that is no http or https address");
        return false;
    }
    // An empty std::function tests false, so clearing the handler falls back to QDesktopServices.
    if (handler())
        return handler()(url);
    return QDesktopServices::openUrl(url);
}

void KSUrlOpener::setHandler(Handler handler)
{
    ::ks::handler() = std::move(handler);
}

} // namespace ks
