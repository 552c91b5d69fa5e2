/*
 * Holds a locale, its delegates and a map from text type to the texts loaded for that locale. The
 * constructor and both setters rebuild the map through load(). The setters then post
 * LanguageChange to the application. find walks up the parent chain looking for a scope among each
 * object's direct children. lookup turns a missing scope or a missing type into an Exception that
 * names the type.
 */
#include "ks_platform_qt/localizations.h"

#include <QCoreApplication>
#include <QEvent>

namespace ks
{

Localizations::Localizations(QObject* host, const QLocale& locale, Delegates delegates)
    : QObject(host)
    , m_locale(locale)
    , m_delegates(std::move(delegates))
{
    load();
}

void Localizations::setLocale(const QLocale& locale)
{
    m_locale = locale;
    load();
    // The texts are reloaded before the event is posted, so the views that re-read them see the
    // new ones. Nothing is posted while no application object exists.
    if (auto* application = QCoreApplication::instance())
        QCoreApplication::postEvent(application, new QEvent(QEvent::LanguageChange));
}

void Localizations::setDelegates(Delegates delegates)
{
    m_delegates = std::move(delegates);
    load();
    if (auto* application = QCoreApplication::instance())
        QCoreApplication::postEvent(application, new QEvent(QEvent::LanguageChange));
}

void Localizations::load()
{
    // The first delegate of a type that supports the locale wins, as the list's order says.
    std::map<std::type_index, std::shared_ptr<const void>> texts;
    for (const auto& delegate : m_delegates) {
        // Null delegates are skipped. Once a type is loaded, later delegates of that type are not
        // asked. A delegate that does not support the locale leaves its type to the delegates
        // after it.
        if (!delegate || texts.contains(delegate->type()) || !delegate->isSupported(m_locale))
            continue;
        texts.emplace(delegate->type(), delegate->load(m_locale));
    }
    // The map is built aside and moved in, so if a delegate's load throws, the previous texts
    // stay.
    m_texts = std::move(texts);
}

Localizations* Localizations::find(const QObject* context)
{
    for (const QObject* object = context; object; object = object->parent()) {
        // At each level, only direct children are looked at, starting with those of `context`
        // itself. A scope placed in a sibling subtree is never found.
        if (auto* scope = object->findChild<Localizations*>(QString(), Qt::FindDirectChildrenOnly))
            return scope;
    }
    return nullptr;
}

std::shared_ptr<const void> Localizations::texts(std::type_index type) const
{
    const auto it = m_texts.find(type);
    return it == m_texts.end() ? nullptr : it->second;
}

std::shared_ptr<const void> Localizations::lookup(const QObject* context, std::type_index type, const std::string& name)
{
    const Localizations* scope = find(context);
    if (!scope)
        throw Exception("No localisation scope above this view: cannot read " + name);
    auto texts = scope->texts(type);
    if (!texts)
        throw Exception("The localisation scope holds no " + name + " for the locale \""
                        + scope->m_locale.name().toStdString() + "\"");
    return texts;
}

} // namespace ks
