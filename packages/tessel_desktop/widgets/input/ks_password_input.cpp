/*
 * Builds the password field from a KSPasswordLineEdit placed in KSInputField, with a style sheet
 * that sets the mask character. The field's value is a tuple of text, cursor, selection start and
 * selection length. Three line-edit signals lead to ON_Changed, which compares that tuple with the
 * stored one, so a signal that finds nothing new is dropped. onChanged then receives only the
 * text. Return calls onSubmitted, and label and hint are read again on a language change.
 */
#include "tessel_desktop/widgets/input/ks_password_input.h"

#include "pkg_core_ui/utils/ks_refresh.h"
#include "tessel_desktop/widgets/input/ks_password_line_edit.h"

#include <QEvent>
#include <QLineEdit>

namespace ks
{

KSPasswordInput::KSPasswordInput(std::optional<QString> initialText,
                                 KSTextGetter label,
                                 KSTextGetter hint,
                                 std::function<void(const QString&)> onChanged,
                                 QStringList autofillHints,
                                 std::function<void()> onSubmitted,
                                 QWidget* parent)
    // Qt's styles mask with "●"; the kit masks with "•".
    : KSInputField(new KSPasswordLineEdit,
                   QStringLiteral("lineedit-password-character: %1;").arg(KSPasswordLineEdit::kMask.unicode()),
                   parent)
    , m_labelText(std::move(label))
    , m_hintText(std::move(hint))
    , m_onChanged(std::move(onChanged))
    , m_autofillHints(std::move(autofillHints))
    , m_onSubmitted(std::move(onSubmitted))
{
    QLineEdit* edit = lineEdit();
    edit->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText
                              | Qt::ImhNoAutoUppercase);
    // kNoText, like a missing initial text, leaves the field empty.
    if (initialText && *initialText != QLatin1String(kNoText))
        edit->setText(*initialText);
    // Stored before the signals are connected, so setting the initial text reports nothing and the
    // first ON_Changed compares with the starting state.
    m_value = value();

    // The field's value is its text with the cursor and the selection: one notification for each
    // change of it, however many of Qt's signals report that change.
    connect(edit, &QLineEdit::textChanged, this, &KSPasswordInput::ON_Changed);
    connect(edit, &QLineEdit::cursorPositionChanged, this, &KSPasswordInput::ON_Changed);
    connect(edit, &QLineEdit::selectionChanged, this, &KSPasswordInput::ON_Changed);
    connect(edit, &QLineEdit::returnPressed, this, [this] {
        if (m_onSubmitted)
            m_onSubmitted();
    });
    refreshTexts();
}

KSPasswordInput::Value KSPasswordInput::value() const
{
    const QLineEdit* edit = lineEdit();
    return {edit->text(), edit->cursorPosition(), edit->selectionStart(), edit->selectionLength()};
}

void KSPasswordInput::ON_Changed()
{
    Value current = value();
    // A signal that finds the value already recorded, as several signals of one edit can, returns
    // here.
    if (current == m_value)
        return;
    m_value = std::move(current);
    if (m_onChanged)
        m_onChanged(std::get<0>(m_value));
}

void KSPasswordInput::refreshTexts()
{
    const auto label = nullForEmpty(m_labelText().toStdString());
    // An empty label text gives no label at all, and likewise an empty hint gives no hint.
    setLabel(label ? std::optional<QString>(QString::fromStdString(*label)) : std::nullopt);
    const auto hint = nullForEmpty(m_hintText().toLower().toStdString());
    setHint(hint ? std::optional<QString>(QString::fromStdString(*hint)) : std::nullopt);
}

bool KSPasswordInput::event(QEvent* event)
{
    // A language change rereads label and hint; the typed text, cursor and selection are
    // untouched.
    return refreshAfter(
        event, KSRefreshOn::language, [&] { return KSInputField::event(event); }, [this] { refreshTexts(); });
}

} // namespace ks
