#pragma once

#include "pkg_core/mixins/ks_tracer_mixin.h"
#include "pkg_rate_limit/timer_factory.h"

#include <QString>
#include <QWidget>

#include <chrono>
#include <memory>

class QComboBox;

namespace ks
{

class KSLocaleModel;

// The flag dropdown with which the user switches between Dutch (the Netherlands' flag) and
// English (the United States' flag). It shows the country of the provided KSLocaleModel and
// follows it; a pick sets that model's locale and stores the choice as the application's cookie
// `cookieName`. Return, keypad Enter and Space open its list alike. While disabled (the runner's
// busy flag) it takes no input and shows its selection and arrow in light grey. Needs a
// KSLocaleModel provider and a localisation scope with PkgLocaleText above it.
class KSLocalePicker : public QWidget, public KSTracerMixin
{
    Q_OBJECT

public:
    KSLocalePicker(bool disabled, QString cookieName, QWidget* parent = nullptr);

    bool disabled() const { return !isEnabled(); }
    const QString& cookieName() const { return m_cookieName; }

    // The colour of the selection and the arrow while disabled.
    static constexpr QRgb disabledColor = 0xFFDCDCDC;

    // "Nederlands" for "NL", "English" for "US", in the texts of the current locale; any other
    // code fails with "Unhandled <code> isoCode".
    QString translateCountry(const QString& country) const;

    // A pick is told to screen readers ("Taal: Nederlands") this long after the window's switch to
    // the language reached the picker, or this long after the pick when no switch came.
    static constexpr std::chrono::milliseconds kPickedToldAfterSwitch{50};
    static constexpr std::chrono::milliseconds kPickedToldAtTheLatest{1000};

protected:
    bool event(QEvent* event) override;

private:
    void build(const std::shared_ptr<KSLocaleModel>& model);
    void retranslate();
    // The name screen readers read, "Language" in the texts of the current locale.
    void nameForScreenReaders();
    void ON_ValuePicked(const QString& country);
    // Tells screen readers the language picked, once.
    void tellPicked();

    QString m_cookieName;
    QComboBox* m_dropdown = nullptr;
    std::shared_ptr<KSLocaleModel> m_model;
    // The words of a pick not told yet, and the timer that tells them at the latest.
    QString m_picked;
    std::unique_ptr<TimerHandle> m_pickedFallback;
};

} // namespace ks
