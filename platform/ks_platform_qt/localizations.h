#pragma once

#include "ks_platform_qt/localizations_delegate.h"

#include <QLocale>
#include <QObject>

#include <map>
#include <memory>
#include <typeindex>
#include <vector>

namespace ks
{

// The localisation scope over a part of the view tree: a locale and the texts that its delegates
// loaded for it. `Localizations::of<T>(widget)` finds the nearest scope above a widget and gives
// its T. Changing the locale loads every text class again and tells every view to re-read its
// texts (QEvent::LanguageChange).
class Localizations : public QObject
{
    Q_OBJECT

public:
    using Delegates = std::vector<std::shared_ptr<const LocalizationsDelegate>>;

    // Places the scope over `host` and everything below it (the scope is a child of `host`).
    Localizations(QObject* host, const QLocale& locale, Delegates delegates);

    const QLocale& locale() const { return m_locale; }

    // Loads the texts for the new locale or delegates, then posts QEvent::LanguageChange to the
    // application, which passes it to every widget.
    void setLocale(const QLocale& locale);
    void setDelegates(Delegates delegates);

    // The nearest scope at or above `context`, or nullptr.
    static Localizations* find(const QObject* context);

    // The loaded texts of type `type` of this scope, or nullptr when no delegate of this scope
    // loads that type for its locale.
    std::shared_ptr<const void> texts(std::type_index type) const;

    // The T of the nearest scope above `context`; fails when there is none.
    template <class T>
    static std::shared_ptr<const T> of(const QObject* context)
    {
        return std::static_pointer_cast<const T>(lookup(context, typeid(T), typeName<T>()));
    }

    // The T of the nearest scope above `context`, or null when there is no scope or it holds no T:
    // for what a view must show (its accessible name) before it is placed in a scope, or in none.
    template <class T>
    static std::shared_ptr<const T> maybeOf(const QObject* context)
    {
        const Localizations* scope = find(context);
        return scope ? std::static_pointer_cast<const T>(scope->texts(typeid(T))) : nullptr;
    }

    // The T of the nearest scope above `context`, or else one Fallback (a variant of T, such as
    // the English one) made once for the process.
    template <class T, class Fallback>
    static std::shared_ptr<const T> ofOr(const QObject* context)
    {
        if (auto texts = maybeOf<T>(context))
            return texts;
        static const std::shared_ptr<const T> fallback = std::make_shared<const Fallback>();
        return fallback;
    }

private:
    static std::shared_ptr<const void> lookup(const QObject* context, std::type_index type, const std::string& name);
    void load();

    QLocale m_locale;
    Delegates m_delegates;
    std::map<std::type_index, std::shared_ptr<const void>> m_texts;
};

} // namespace ks
