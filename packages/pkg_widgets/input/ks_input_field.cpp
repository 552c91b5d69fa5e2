#include "pkg_widgets/input/ks_input_field.h"

#include "pkg_core_ui/extensions/color_extension.h"
#include "pkg_core_ui/utils/ks_refresh.h"
#include "pkg_core_ui/widgets/ks_focus_mark.h"
#include "pkg_themes/utils/theme.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace ks
{
namespace
{

constexpr int kLabelSize = 12;
constexpr int kLineGap = 4;

QColor themeTextColor(const ThemeData& theme)
{
    const auto& body = theme.textTheme.bodyLarge;
    return toColor(body.color ? *body.color : theme.colorScheme.onSurface);
}

// The label and the line of a focused field: the primary colour, or black or white where the
// primary colour does not stand out against the ground (a grey primary on a dark dialog).
QColor focusColor(const QWidget* field, const ThemeData& theme)
{
    return KSFocusMark::standingOut(toColor(theme.colorScheme.primary), KSFocusMark::groundOf(field));
}

} // namespace

KSInputField::KSInputField(const QString& fieldStyle, QWidget* parent)
    : KSInputField(new QLineEdit, fieldStyle, parent)
{ }

KSInputField::KSInputField(QLineEdit* edit, const QString& fieldStyle, QWidget* parent)
    : QWidget(parent)
    , m_label(new QLabel(this))
    , m_edit(edit)
{
    m_edit->setParent(this);
    m_label->setTextFormat(Qt::PlainText);
    // In line with the field's text, which Qt insets by 2.
    m_label->setContentsMargins(2, 0, 0, 0);
    m_label->hide();
    m_edit->setFrame(false);
    // The line beneath is the field's only outline; the field itself shows the ground it stands on.
    // Set once: Qt keeps the rules it read first for a widget that is not polished yet.
    m_edit->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; ") + fieldStyle
                          + QStringLiteral(" }"));
    m_edit->setAttribute(Qt::WA_MacShowFocusRect, false);
    m_edit->installEventFilter(this);
    setFocusProxy(m_edit);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, kLineGap + 2);
    layout->setSpacing(2);
    layout->addWidget(m_label);
    layout->addWidget(m_edit);
    applyTheme();
    // Around the whole field, label and line included, in the colour of the typed text.
    m_focusMark = KSFocusMark::attach(
        m_edit, [this] { return KSFocusMark::Shape{.color = textColor(), .radius = 4}; }, this);
}

void KSInputField::setLabel(const std::optional<QString>& label)
{
    m_label->setText(label.value_or(QString()));
    m_label->setVisible(label.has_value());
    // Screen readers announce the field by its label.
    m_edit->setAccessibleName(label.value_or(QString()));
}

std::optional<QString> KSInputField::label() const
{
    if (m_label->isHidden())
        return std::nullopt;
    return m_label->text();
}

void KSInputField::setHint(const std::optional<QString>& hint)
{
    m_edit->setPlaceholderText(hint.value_or(QString()));
}

QString KSInputField::hint() const
{
    return m_edit->placeholderText();
}

void KSInputField::setTextColor(std::optional<QColor> color)
{
    m_textColor = color;
    applyTheme();
}

void KSInputField::setTextSize(std::optional<double> size)
{
    m_textSize = size;
    applyTheme();
}

QColor KSInputField::textColor() const
{
    return m_edit->palette().color(QPalette::Text);
}

void KSInputField::applyTheme()
{
    const ThemeData& theme = Theme::of(this);
    const auto& body = theme.textTheme.bodyLarge;

    QFont font = m_edit->font();
    font.setPixelSize(static_cast<int>(std::lround(m_textSize.value_or(body.fontSize.value_or(16)))));
    font.setWeight(QFont::Normal);
    m_edit->setFont(font);
    QPalette editPalette = m_edit->palette();
    editPalette.setColor(QPalette::Text, m_textColor.value_or(themeTextColor(theme)));
    editPalette.setColor(QPalette::Base, Qt::transparent);
    editPalette.setColor(QPalette::PlaceholderText, toColor(theme.colorScheme.onSurfaceVariant));
    m_edit->setPalette(editPalette);

    QFont labelFont = m_label->font();
    labelFont.setPixelSize(kLabelSize);
    m_label->setFont(labelFont);
    QPalette labelPalette = m_label->palette();
    labelPalette.setColor(QPalette::WindowText,
                          m_edit->hasFocus() ? focusColor(this, theme) : toColor(theme.colorScheme.onSurfaceVariant));
    m_label->setPalette(labelPalette);
    update();
    // The mark lies outside the field and takes the text's colour (red while an address is invalid):
    // it follows every change of it.
    if (m_focusMark)
        m_focusMark->update();
}

void KSInputField::paintEvent(QPaintEvent*)
{
    const ThemeData& theme = Theme::of(this);
    const bool focused = m_edit->hasFocus();
    const int width = focused ? 2 : 1;
    QPainter painter(this);
    const QRect line(0, m_edit->geometry().bottom() + kLineGap, this->width(), width);
    painter.fillRect(line, focused ? focusColor(this, theme) : toColor(theme.colorScheme.onSurfaceVariant));
}

bool KSInputField::event(QEvent* event)
{
    return refreshAfter(
        event, KSRefreshOn::theme, [&] { return QWidget::event(event); }, [this] { applyTheme(); });
}

bool KSInputField::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_edit && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        applyTheme();
    // Enter submits once per press: the repeats of a held Return or keypad Enter do nothing, here
    // or above the field (a held key would send a login at each answer).
    if (watched == m_edit && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->isAutoRepeat() && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            key->accept();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace ks
