#pragma once

#include <QString>

#include <memory>

class QObject;

namespace ks
{

class LocalizationsDelegate;

// The runner frame's texts, one subclass per language. The objects hold no state, so one may
// travel into the background worker with the job's parameters.
class SimpleRunnerText
{
public:
    virtual ~SimpleRunnerText() = default;

    // The texts of the current locale of the view tree above `context`; fails when it has none.
    static std::shared_ptr<const SimpleRunnerText> of(const QObject* context);

    // Supports the languages "en" and "nl".
    static std::shared_ptr<const LocalizationsDelegate> delegate();

    // The language of this variant ("en", "nl").
    virtual QString localeName() const = 0;

    virtual QString startProcessing() const = 0;
    virtual QString error() const = 0;
    virtual QString ready() const = 0;
    virtual QString readyTimed(const QString& duration) const = 0;
    virtual QString completedWithErrors() const = 0;
    virtual QString completedWithWarnings() const = 0;
    virtual QString processingAborted() const = 0;
    virtual QString brewOutdated() const = 0;
    virtual QString sqlServiceAddressInUse() const = 0;
};

} // namespace ks
