#pragma once

#include <QString>

#include <memory>

class QLocale;
class QObject;

namespace ks
{

class LocalizationsDelegate;

// The widget kit's own texts.
class PkgWidgetsText
{
public:
    virtual ~PkgWidgetsText() = default;

    // The texts of the nearest localisation scope above `context`; fails when there is none.
    static std::shared_ptr<const PkgWidgetsText> of(const QObject* context);

    // Supports the languages "en" and "nl"; loads at once.
    static std::shared_ptr<const LocalizationsDelegate> delegate();

    // The tooltip of the about box: "About <title>" / "Over <title>".
    virtual QString about(const QString& title) const = 0;
};

// The texts for `locale`, chosen by its language code; any language but English and Dutch fails
// with the delegate's unsupported-locale error.
std::shared_ptr<const PkgWidgetsText> lookupPkgWidgetsText(const QLocale& locale);

} // namespace ks
