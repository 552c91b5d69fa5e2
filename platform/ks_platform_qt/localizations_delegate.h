#pragma once

#include "ks_platform/exception.h"
#include "ks_platform/type_name.h"

#include <QLocale>
#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

namespace ks
{

// Loads the texts of one localisation class for a locale. A Localizations scope holds a list of
// them and loads each one that supports the scope's locale.
class LocalizationsDelegate
{
public:
    virtual ~LocalizationsDelegate() = default;

    // The localisation class this delegate loads.
    virtual std::type_index type() const = 0;
    virtual bool isSupported(const QLocale& locale) const = 0;
    // The texts for `locale`; fails with unsupportedLocaleMessage() when it is not supported.
    virtual std::shared_ptr<const void> load(const QLocale& locale) const = 0;

    // `<className>.delegate failed to load unsupported locale "<locale>". ` followed by `remark`,
    // by default defaultRemark().
    static std::string unsupportedLocaleMessage(const std::string& className, const QLocale& locale);
    static std::string
    unsupportedLocaleMessage(const std::string& className, const QLocale& locale, const std::string& remark);
    // "This is likely an issue with the generator of the localisation classes."
    static std::string defaultRemark();

    // The language code of `locale`, with the legacy codes replaced ("iw" reads "he").
    static QString languageCode(const QLocale& locale);
};

// The delegate of a localisation class T that has one variant per language ("en", "nl", ...).
// Its errors name T and end in `remark` (a class may word its own).
template <class T>
class TextsDelegate final : public LocalizationsDelegate
{
public:
    using Factory = std::function<std::shared_ptr<const T>()>;

    explicit TextsDelegate(std::vector<std::pair<QString, Factory>> variants, std::string remark = defaultRemark())
        : m_variants(std::move(variants))
        , m_remark(std::move(remark))
    { }

    std::type_index type() const override { return typeid(T); }

    bool isSupported(const QLocale& locale) const override { return find(locale) != nullptr; }

    std::shared_ptr<const void> load(const QLocale& locale) const override { return loadTexts(locale); }

    std::shared_ptr<const T> loadTexts(const QLocale& locale) const
    {
        if (const Factory* factory = find(locale))
            return (*factory)();
        throw Exception(unsupportedLocaleMessage(typeName<T>(), locale, m_remark));
    }

private:
    const Factory* find(const QLocale& locale) const
    {
        const QString code = languageCode(locale);
        for (const auto& [language, factory] : m_variants)
            if (language == code)
                return &factory;
        return nullptr;
    }

    std::vector<std::pair<QString, Factory>> m_variants;
    std::string m_remark;
};

} // namespace ks
