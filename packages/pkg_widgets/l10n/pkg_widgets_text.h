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
    // The same, or the English texts while `context` lies in no scope (not placed yet, or a view on
    // its own): for the names screen readers read, which a view needs from its start.
    static std::shared_ptr<const PkgWidgetsText> ofOrEnglish(const QObject* context);

    // Supports the languages "en" and "nl"; loads at once.
    static std::shared_ptr<const LocalizationsDelegate> delegate();

    // The tooltip of the about box: "About <title>" / "Over <title>".
    virtual QString about(const QString& title) const = 0;

    // Names of views for screen readers.
    // The log viewer: "Log" / "Logboek".
    virtual QString log() const = 0;
    // The severity words read out with a log line: "Error" / "Fout", "Warning" / "Waarschuwing".
    virtual QString logError() const = 0;
    virtual QString logWarning() const = 0;
    // The about box's buttons: "Close" / "Sluiten", "Licences" / "Licenties".
    virtual QString close() const = 0;
    virtual QString licences() const = 0;
    // The licence texts that the second one shows: "Licence texts" / "Licentieteksten".
    virtual QString licenceTexts() const = 0;
    // What they do, read after their names.
    virtual QString closeDescription() const = 0;
    virtual QString licencesDescription() const = 0;
    // What the about box's logo does.
    virtual QString aboutDescription() const = 0;
    // The package-page icon: "Package page" / "Pakketpagina", and what it does.
    virtual QString packagePage() const = 0;
    virtual QString packagePageDescription() const = 0;
    // The notice when a build has no package server to open the page on.
    virtual QString noPackageServer() const = 0;
    // What the link to a newer version does.
    virtual QString downloadDescription() const = 0;
};

// The texts for `locale`, chosen by its language code; any language but English and Dutch fails
// with the delegate's unsupported-locale error.
std::shared_ptr<const PkgWidgetsText> lookupPkgWidgetsText(const QLocale& locale);

} // namespace ks
