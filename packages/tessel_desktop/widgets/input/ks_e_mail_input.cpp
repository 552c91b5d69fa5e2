/*
 * Implements the e-mail field on KSInputField. The text is kept in m_email, and each change calls
 * onChanged, updates m_email and recolours the text by whether it is a valid address. Return calls
 * onSubmitted. Label and hint come from their getters at construction and again on each language
 * change.
 */
#include "tessel_desktop/widgets/input/ks_e_mail_input.h"

#include "pkg_core_ui/utils/ks_refresh.h"

#include "ks_platform/email_validator.h"

#include <QEvent>
#include <QLineEdit>

namespace ks
{

KSEmailInput::KSEmailInput(std::optional<QString> initialText,
                           KSTextGetter label,
                           KSTextGetter hint,
                           std::function<void(const QString&)> onChanged,
                           std::function<void()> onSubmitted,
                           QWidget* parent)
    : KSInputField({}, parent)
    , m_labelText(std::move(label))
    , m_hintText(std::move(hint))
    , m_onChanged(std::move(onChanged))
    , m_onSubmitted(std::move(onSubmitted))
    , m_email(initialText.value_or(QString()))
{
    // Set before textChanged is connected, so the initial text does not reach onChanged.
    lineEdit()->setText(m_email);
    lineEdit()->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase);
    // Every change after the initial text, also one that assistive technology makes (it sets the
    // text without the edit signal that typing gives).
    connect(lineEdit(), &QLineEdit::textChanged, this, &KSEmailInput::ON_Edited);
    connect(lineEdit(), &QLineEdit::returnPressed, this, [this] {
        if (m_onSubmitted)
            m_onSubmitted();
    });
    refreshTexts();
    // An empty or invalid initial text starts in the invalid colour.
    refreshColor();
}

bool KSEmailInput::isValid() const
{
    return isValidEmailAddress(m_email.toStdString());
}

void KSEmailInput::ON_Edited(const QString& text)
{
    // onChanged runs before m_email is updated, so email() inside it still gives the previous
    // text.
    if (m_onChanged)
        m_onChanged(text);
    m_email = text;
    refreshColor();
}

void KSEmailInput::refreshTexts()
{
    setLabel(m_labelText());
    const auto hint = nullForEmpty(m_hintText().toLower().toStdString());
    setHint(hint ? QString::fromStdString(*hint) : QStringLiteral("--"));
}

void KSEmailInput::refreshColor()
{
    // No colour hands the text back to the theme's colour.
    setTextColor(isValid() ? std::nullopt : std::optional<QColor>(QColor::fromRgba(kInvalidColor)));
}

bool KSEmailInput::event(QEvent* event)
{
    return refreshAfter(
        event, KSRefreshOn::language, [&] { return KSInputField::event(event); }, [this] { refreshTexts(); });
}

} // namespace ks
