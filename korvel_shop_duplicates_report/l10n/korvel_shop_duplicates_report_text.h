#pragma once

#include <QString>

#include <memory>

class QLocale;
class QObject;

namespace ks
{
class LocalizationsDelegate;
}

namespace korvel
{

// The application's own texts, one subclass per language. They hold no state, so the object of the
// window's language at Start can travel into the background worker with the run's parameters.
class KorvelShopDuplicatesReportText
{
public:
    virtual ~KorvelShopDuplicatesReportText() = default;

    // The texts of the nearest localisation scope above `context`; fails when it holds none.
    static std::shared_ptr<const KorvelShopDuplicatesReportText> of(const QObject* context);

    // The one delegate of these texts: English ("en") and Dutch ("nl"), whatever the country.
    static std::shared_ptr<const ks::LocalizationsDelegate> delegate();

    // The name of the report's step that checks the duplicate file names.
    virtual QString validate() const = 0;
    // Why no run can start: the Downloads folder `folder` cannot be made, for `reason`.
    virtual QString downloadsNotMade(const QString& folder, const QString& reason) const = 0;
    // Why no run can start: no report can be written into the Downloads folder `folder`, for `reason`.
    virtual QString downloadsNotWritable(const QString& folder, const QString& reason) const = 0;
};

// A new text object for the locale's language; fails with the unsupported-locale message for a
// language other than English or Dutch.
std::shared_ptr<const KorvelShopDuplicatesReportText> lookupKorvelShopDuplicatesReportText(const QLocale& locale);

} // namespace korvel
