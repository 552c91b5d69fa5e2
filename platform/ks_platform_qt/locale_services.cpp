/*
 * Keeps the locale state in one static State: an optional default set by the caller, the system
 * locale once found, and an optional replacement reader of the system name. currentLocale prefers
 * the default and otherwise asks systemLocale, which calls findSystemLocale on the first read and
 * caches the result. Setting or clearing the default also moves QLocale's default.
 * setSystemNameSource forgets the cached system locale, so the next read uses the new source.
 */
#include "ks_platform_qt/locale_services.h"

#include <QLocale>
#include <QStringList>

namespace ks
{
namespace
{

struct State
{
    std::optional<QString> defaultLocale;
    std::optional<QString> systemLocale;
    LocaleServices::SystemNameSource source;
};

State& state()
{
    static State instance;
    return instance;
}

std::optional<QString> readSystemName()
{
    const State& s = state();
    // An empty function means the real reader, QLocale::system().
    if (s.source)
        return s.source();
    return QLocale::system().name();
}

bool isDigits(const QString& text)
{
    for (const QChar c : text)
        if (!c.isDigit())
            return false;
    return true;
}

} // namespace

std::optional<QString> LocaleServices::defaultLocale()
{
    return state().defaultLocale;
}

void LocaleServices::setDefaultLocale(const QString& name)
{
    state().defaultLocale = name;
    QLocale::setDefault(QLocale(name));
}

void LocaleServices::clearDefaultLocale()
{
    state().defaultLocale.reset();
    QLocale::setDefault(QLocale::system());
}

QString LocaleServices::systemLocale()
{
    const State& s = state();
    // Only the first read, or the first after setSystemNameSource, reads the name; later reads
    // return the cached value.
    return s.systemLocale ? *s.systemLocale : findSystemLocale();
}

QString LocaleServices::findSystemLocale()
{
    State& s = state();
    std::optional<QString> name;
    // A source that throws is treated like one that returned none.
    try {
        name = readSystemName();
    } catch (...) {
        // An unreadable name keeps what was found before.
    }
    // A name that canonicalises to "" counts as unreadable. For example, "" or "._" both end up
    // empty.
    const QString canonical = name ? canonicalizedLocale(*name) : QString();
    if (!canonical.isEmpty())
        s.systemLocale = canonical;
    else if (!s.systemLocale)
        // Nothing was ever found: the locale that QLocale itself falls back to.
        s.systemLocale = QLocale::c().name();
    return *s.systemLocale;
}

QString LocaleServices::currentLocale()
{
    const State& s = state();
    return s.defaultLocale ? *s.defaultLocale : systemLocale();
}

QString LocaleServices::canonicalizedLocale(const QString& name)
{
    QString text = name.trimmed();
    for (const QChar end : {QChar(u'.'), QChar(u'@')}) {
        const qsizetype at = text.indexOf(end);
        if (at >= 0)
            text.truncate(at);
    }
    // Split at "-" and "_" by hand: a regular expression here would load and compile the regular
    // expression engine at start-up for this one split.
    text.replace(QLatin1Char('_'), QLatin1Char('-'));
    QStringList parts = text.split(QLatin1Char('-'), Qt::SkipEmptyParts);
    // Trace for "zh-hans-cn": the parts zh, hans and cn become zh, Hans and CN. Parts of any other
    // shape, such as a three-letter code, keep their case.
    for (qsizetype i = 0; i < parts.size(); ++i) {
        QString& part = parts[i];
        if (i == 0)
            part = part.toLower();
        else if (part.size() == 4 && !isDigits(part))
            part = part.left(1).toUpper() + part.mid(1).toLower();
        else if (part.size() == 2 || (part.size() == 3 && isDigits(part)))
            part = part.toUpper();
    }
    return parts.join(u'_');
}

void LocaleServices::setSystemNameSource(SystemNameSource source)
{
    State& s = state();
    s.source = std::move(source);
    // Reset so that the next systemLocale() reads from the new source.
    s.systemLocale.reset();
}

} // namespace ks
