#pragma once

#include "pkg_widgets/input/ks_input_field.h"

#include "pkg_core/mixins/ks_formatters_mixin.h"
#include "pkg_core/mixins/ks_tracer_mixin.h"
#include "pkg_widgets/common/ks_text_getter.h"

#include <functional>
#include <optional>

namespace ks
{

// A one-line field for an e-mail address. Its text shows red (0xFFDC3545) while it is no valid
// address, the empty text included, and in the theme's colour once it is one. Label and hint are
// read again on a change of language (the hint in lower case, "--" when it is empty); the typed
// text stays. The address is never logged.
class KSEmailInput : public KSInputField, public KSTracerMixin, public KSFormattersMixin
{
    Q_OBJECT

public:
    static constexpr QRgb kInvalidColor = 0xFFDC3545;

    KSEmailInput(std::optional<QString> initialText,
                 KSTextGetter label,
                 KSTextGetter hint,
                 std::function<void(const QString&)> onChanged,
                 std::function<void()> onSubmitted,
                 QWidget* parent = nullptr);

    // The text as last edited (the initial text before any edit).
    const QString& email() const { return m_email; }
    bool isValid() const;

protected:
    bool event(QEvent* event) override;

private:
    void refreshTexts();
    void refreshColor();
    void ON_Edited(const QString& text);

    KSTextGetter m_labelText;
    KSTextGetter m_hintText;
    std::function<void(const QString&)> m_onChanged;
    std::function<void()> m_onSubmitted;
    QString m_email;
};

} // namespace ks
