#pragma once

#include "pkg_widgets/input/ks_input_field.h"

#include "pkg_core/mixins/ks_formatters_mixin.h"
#include "pkg_core/mixins/ks_tracer_mixin.h"
#include "pkg_widgets/common/ks_text_getter.h"

#include <QStringList>

#include <functional>
#include <optional>
#include <tuple>

namespace ks
{

// A one-line field for a password, its text obscured ("•" for each character). `onChanged` hears
// every change of the field's value, a move of the cursor or of the selection included. Label and
// hint are read again on a change of language (the hint in lower case; either is left out when it
// is empty or "--"); the typed text stays. The password is never logged, Qt keeps it out of the
// clipboard, and screen readers meet it as the bullets the field shows (KSPasswordLineEdit).
class KSPasswordInput : public KSInputField, public KSTracerMixin, public KSFormattersMixin
{
    Q_OBJECT

public:
    // The initial text that stands for no text.
    static constexpr const char* kNoText = "???";

    KSPasswordInput(std::optional<QString> initialText,
                    KSTextGetter label,
                    KSTextGetter hint,
                    std::function<void(const QString&)> onChanged,
                    QStringList autofillHints,
                    std::function<void()> onSubmitted,
                    QWidget* parent = nullptr);

    bool obscureText() const { return m_obscureText; }
    // Kept for the platform's password managers; Qt widgets offer no autofill.
    const QStringList& autofillHints() const { return m_autofillHints; }

protected:
    bool event(QEvent* event) override;

private:
    using Value = std::tuple<QString, int, int, int>; // text, cursor, selection start and length

    Value value() const;
    void refreshTexts();
    void ON_Changed();

    KSTextGetter m_labelText;
    KSTextGetter m_hintText;
    std::function<void(const QString&)> m_onChanged;
    QStringList m_autofillHints;
    std::function<void()> m_onSubmitted;
    bool m_obscureText = true;
    Value m_value;
};

} // namespace ks
