#include "pkg_widgets/input/ks_text_input.h"

#include "pkg_widgets/common/ks_disabled.h"
#include "pkg_widgets/input/ks_input_field.h"

#include "pkg_core/mixins/ks_formatters_mixin.h"
#include "pkg_core_ui/extensions/color_extension.h"
#include "pkg_core_ui/utils/ks_refresh.h"
#include "pkg_themes/utils/theme.h"

#include <QEvent>
#include <QLineEdit>
#include <QVBoxLayout>

#include <stdexcept>

namespace ks
{

KSTextInput::KSTextInput(std::optional<QString> initialText, Options options, QWidget* parent)
    : QWidget(parent)
    , m_options(std::move(options))
    , m_field(new KSInputField)
{
    if (!m_options.onSubmitted)
        throw std::invalid_argument("KSTextInput needs an onSubmitted callback");
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFocusProxy(m_field);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Never dimmed by itself.
    layout->addWidget(new KSDisabled(false, m_field));

    QLineEdit* edit = m_field->lineEdit();
    edit->setText(initialText.value_or(QString()));
    // Autocorrection off.
    edit->setInputMethodHints(Qt::ImhNoPredictiveText);
    // Every change after the initial text: typed, or put in by assistive technology (which sets the
    // text without the edit signal that typing gives).
    connect(edit, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (m_options.onChanged)
            m_options.onChanged(text);
    });
    connect(edit, &QLineEdit::returnPressed, this, [this] { m_options.onSubmitted(); });
    refresh();
}

QString KSTextInput::text() const
{
    return m_field->lineEdit()->text();
}

std::optional<QString> KSTextInput::labelText() const
{
    const QString label = m_options.label ? m_options.label() : QString();
    if (!KSFormattersMixin::nullForEmpty(label.toStdString()))
        return std::nullopt;
    return label;
}

std::optional<QString> KSTextInput::hintText() const
{
    const QString hint = m_options.hint ? m_options.hint().toLower() : QString();
    return hint.isEmpty() ? QStringLiteral("--") : hint;
}

void KSTextInput::refresh()
{
    // The theme's medium body style at 14 (the field sets the normal weight).
    const ThemeData& theme = Theme::of(this);
    const QColor color = toColor(theme.textTheme.bodyMedium.color.value_or(theme.colorScheme.onSurface));
    if (m_field->textColor() != color)
        m_field->setTextColor(color);
    m_field->setTextSize(kFontSize);
    m_field->setLabel(labelText());
    m_field->setHint(hintText());
}

bool KSTextInput::event(QEvent* event)
{
    // Another language (the label and the hint), or another theme (the text's style).
    return refreshAfter(
        event, KSRefreshOn::themeAndLanguage, [&] { return QWidget::event(event); }, [this] { refresh(); });
}

} // namespace ks
