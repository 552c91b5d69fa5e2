#pragma once

#include "pkg_locale/vo/ks_locale_info.h"

#include "pkg_core/mixins/ks_tracer_mixin.h"
#include "pkg_state_management/ks_change_notifier.h"

#include <QList>
#include <QLocale>
#include <QString>

#include <functional>
#include <vector>

namespace ks
{

// The current locale, "nl_NL" or "en_US". The model holds no locale of its own: it reads and
// writes the process-wide default locale (LocaleServices), which reads as the system locale while
// unset. So every model object agrees on the locale, while a change made through one of them
// notifies only that one's listeners. User-interface thread only.
class KSLocaleModel : public KSChangeNotifier, public KSTracerMixin
{
    Q_OBJECT

public:
    // The preference under which the user's choice is stored, read back at start-up.
    static constexpr const char* cookieName = "userlocale";

    // Does no locale work; the locale reads as before.
    explicit KSLocaleModel(QObject* parent = nullptr);

    // Decides the start-up locale: the stored choice, else the operating system's locale when it
    // is nl_NL or en_US, else nl_NL. The system locale is found at once; the rest runs on the next
    // turn of the event loop, so that the navigator (navigatorKey) through which the application
    // object is found has been built by then: the root must set navigatorKey in the same step
    // that creates this model. Ends with the default locale set and one notification; a model
    // destroyed before then decides nothing.
    void initLocale();

    // The default locale, or the system locale while it is unset.
    QString locale() const;
    // Anything but "nl_NL" or "en_US" counts as "nl_NL". A change notifies twice: once for the
    // change and once more after the locale's formats are ready. Setting the locale that is
    // already the default changes nothing and notifies nobody.
    void setLocale(const QString& value);

    // The locale text up to its first "_" ("nl"), and after its last "_" ("NL").
    QString language() const;
    QString country() const;
    // The locale of `language` and `country`.
    QLocale localeObject() const;

    // nl_NL, then en_US.
    static const std::vector<KSLocaleInfo>& locales();
    static QList<QLocale> supportedLocales();

    // A text of fewer than 6 characters unchanged; a longer one as its first two characters,
    // "_" and its last two ("zh_Hans_CN" becomes "zh_CN").
    static QString normalizedLocale(const QString& locale);

private:
    static bool isSupported(const QString& locale);
    // Prepares the locale's date and number formats, then calls `done` in a microtask. Qt needs no
    // loading for them, so this only keeps the order of the two notifications.
    void intlHelper(std::function<void()> done);
    void finishInitLocale(const std::optional<QString>& systemLocale, std::exception_ptr failure);
    void ON_LocaleFound(const QString& systemLocale);
};

} // namespace ks
