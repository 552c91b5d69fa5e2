#pragma once

#include <QString>

#include <memory>

class QLocale;
class QObject;

namespace ks
{

class LocalizationsDelegate;

// The dark-mode package's texts: the toggle button's name for screen readers.
class PkgDarkModeText
{
public:
    virtual ~PkgDarkModeText() = default;

    // The texts of the nearest localisation scope above `context`; fails when there is none.
    static std::shared_ptr<const PkgDarkModeText> of(const QObject* context);
    // The same, or the English texts while `context` lies in no scope.
    static std::shared_ptr<const PkgDarkModeText> ofOrEnglish(const QObject* context);

    // Supports the languages "en" and "nl"; loads at once.
    static std::shared_ptr<const LocalizationsDelegate> delegate();

    // "Dark mode" / "Donkere modus".
    virtual QString darkMode() const = 0;
    // What the button does, read after its name.
    virtual QString darkModeDescription() const = 0;
};

// The texts for `locale`, chosen by its language code; any language but English and Dutch fails
// with the delegate's unsupported-locale error.
std::shared_ptr<const PkgDarkModeText> lookupPkgDarkModeText(const QLocale& locale);

} // namespace ks
