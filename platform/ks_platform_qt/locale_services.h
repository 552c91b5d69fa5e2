#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace ks
{

// The process-wide locale: a default locale that reads as the system locale while it is unset.
// Setting the default also sets QLocale's default, so QLocale() follows it. Locale names are
// canonical texts such as "nl_NL". User-interface thread only: QLocale's default is not meant to
// change while other threads read it, and the kit changes it only while no job runs.
class LocaleServices
{
public:
    // Reads the operating system's locale name; none (or "") when it cannot be read.
    using SystemNameSource = std::function<std::optional<QString>()>;

    // The default locale as it was set, or none while it is unset.
    static std::optional<QString> defaultLocale();
    // Sets the default locale (and QLocale's default).
    static void setDefaultLocale(const QString& name);
    // Unsets the default locale again: it reads as the system locale, and so does QLocale().
    static void clearDefaultLocale();

    // The system locale as last found; the first read finds it.
    static QString systemLocale();
    // Reads the operating system's locale name, canonicalises it and remembers it as the system
    // locale. When the name cannot be read, the system locale found before stays.
    static QString findSystemLocale();

    // The default locale, or the system locale while the default is unset.
    static QString currentLocale();

    // "en-US", "en_us" and "en_US.UTF-8" become "en_US"; "zh-hans-cn" becomes "zh_Hans_CN". The
    // language is lower case, a four-letter script title case, a two-letter or three-digit region
    // upper case; an encoding or modifier suffix (".UTF-8", "@euro") is dropped.
    static QString canonicalizedLocale(const QString& name);

    // Replaces the reader of the operating system's locale name (tests); an empty function
    // restores the real one. The system locale found so far is forgotten.
    static void setSystemNameSource(SystemNameSource source);
};

} // namespace ks
