#pragma once

#include <QString>

#include <memory>

class QLocale;
class QObject;

namespace ks
{

class LocalizationsDelegate;

// The locale package's texts: the names of the two languages, the same in both, and the picker's
// name for screen readers.
class PkgLocaleText
{
public:
    virtual ~PkgLocaleText() = default;

    // The texts of the nearest localisation scope above `context`; fails when there is none.
    static std::shared_ptr<const PkgLocaleText> of(const QObject* context);
    // The same, or the English texts while `context` lies in no scope.
    static std::shared_ptr<const PkgLocaleText> ofOrEnglish(const QObject* context);

    // Supports the languages "en" and "nl"; loads at once.
    static std::shared_ptr<const LocalizationsDelegate> delegate();

    // "Nederlands".
    virtual QString dutch() const = 0;
    // "English".
    virtual QString english() const = 0;
    // The picker's name: "Language" / "Taal".
    virtual QString language() const = 0;
};

// The texts for `locale`, chosen by its language code; any language but English and Dutch fails
// with the delegate's unsupported-locale error.
std::shared_ptr<const PkgLocaleText> lookupPkgLocaleText(const QLocale& locale);

} // namespace ks
