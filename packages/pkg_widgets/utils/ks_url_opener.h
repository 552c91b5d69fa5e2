#pragma once

#include <QString>
#include <QUrl>

#include <functional>

namespace ks
{

// The system's URL opener (the browser), limited to what a web page may be: only an absolute http
// or https address with a host is handed on.
class KSUrlOpener
{
public:
    using Handler = std::function<bool(const QUrl& url)>;

    // Opens `url`; false when it is refused or the system could not open it.
    static bool open(const QString& url);

    // True for an absolute http or https address with a host.
    static bool isWebAddress(const QUrl& url);

    // Replaces the system's opener (tests); an empty function restores it.
    static void setHandler(Handler handler);
};

} // namespace ks
