/*
 * Builds a flat text button: a centred KSLabel in a horizontal layout, painted over a rounded
 * shape taken from the theme's text-button style. The constructor sends clicks to the callback
 * through a guard, attaches the press keys and the focus mark, and applies the disabled flag,
 * which also styles the label. refreshStyle derives text colour and padding from the theme and
 * stores the label colour that the focus mark reuses. paintEvent fills the background and a hover,
 * press or focus overlay, and event redoes the style and accessible name on a theme or language
 * change.
 */
#include "tessel_desktop/widgets/buttons/ks_flat_button.h"

#include "pkg_widgets/common/ks_label.h"

#include "pkg_core_ui/extensions/color_extension.h"
#include "pkg_core_ui/utils/ks_refresh.h"
#include "pkg_core_ui/widgets/ks_focus_mark.h"
#include "pkg_core_ui/widgets/ks_press_keys.h"
#include "pkg_themes/utils/theme.h"

#include "ks_platform/uncaught.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace ks
{
namespace
{

// Lower bounds for sizeHint; the layout's hint wins when larger.
constexpr int kMinWidth = 64;
constexpr int kMinHeight = 36;
// Padding used when the theme's text-button style gives none.
constexpr EdgeInsets kDefaultPadding = EdgeInsets::symmetric(12, 6);

} // namespace

KSFlatButton::KSFlatButton(KSTextGetter label, std::function<void()> onPressed, Options options, QWidget* parent)
    : QAbstractButton(parent)
    , m_onPressed(std::move(onPressed))
    , m_labelText(label)
    , m_options(options)
    , m_label(new KSLabel(
          std::move(label),
          KSLabel::Options{.viewType = ViewType::form, .disabled = options.disabled, .upperCase = options.upperCase}))
{
    // Makes Qt repaint on mouse enter and leave, so the underMouse overlay in paintEvent appears
    // and goes.
    setAttribute(Qt::WA_Hover);
    // Presses on the text pass through the label to the button.
    m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_label, 0, Qt::AlignCenter);
    // The click arrives inside Qt's mouse handling, which must not be unwound by a failure.
    connect(this, &QAbstractButton::clicked, this, guarded([this] {
                if (m_onPressed)
                    m_onPressed();
            }));
    KSPressKeys::attach(this);
    // Must follow the layout's creation: refreshStyle, which this calls, sets the layout's
    // margins.
    setDisabledFlag(options.disabled);
    setAccessibleName(m_labelText ? m_labelText() : QString());
    // In the colour of the label, along the button's shape.
    KSFocusMark::attach(this, [this] {
        const auto& style = Theme::of(this).textButtonStyle;
        // Without a theme shape the mark follows the half-height pill that paintEvent draws.
        const double radius = style && style->shape ? style->shape->radius : height() / 2.0;
        // m_labelColor comes from the last refreshStyle, so the mark follows the theme and the
        // disabled state.
        return KSFocusMark::Shape{.color = m_labelColor, .radius = radius};
    });
}

void KSFlatButton::setDisabledFlag(bool disabled)
{
    m_options.disabled = disabled;
    setEnabled(!disabled);
    setCursor(disabled ? Qt::ArrowCursor : Qt::PointingHandCursor);
    m_label->setDisabledFlag(disabled);
    refreshStyle();
}

void KSFlatButton::refreshStyle()
{
    const ThemeData& theme = Theme::of(this);
    const auto& buttonStyle = theme.textButtonStyle;
    TextStyle style;
    style.fontSize = m_options.fontSize;
    style.italic = m_options.italic;
    // The theme's foreground is resolved as not pressed, for the disabled flag; without one the
    // scheme's primary colour is used.
    style.color = buttonStyle && buttonStyle->foregroundColor
        ? buttonStyle->foregroundColor->resolve(false, m_options.disabled)
        : theme.colorScheme.primary;
    m_label->setTextStyle(style);
    m_labelColor = toColor(*style.color);

    const EdgeInsets padding = buttonStyle && buttonStyle->padding ? *buttonStyle->padding : kDefaultPadding;
    // The layout takes whole pixels, so each side is rounded, 5.5 becoming 6.
    layout()->setContentsMargins(qRound(padding.left), qRound(padding.top), qRound(padding.right),
                                 qRound(padding.bottom));
    update();
}

QSize KSFlatButton::sizeHint() const
{
    // With no layout QSize() is (-1, -1), so the result is the minimum 64 by 36.
    const QSize content = layout() ? layout()->sizeHint() : QSize();
    return {std::max(kMinWidth, content.width()), std::max(kMinHeight, content.height())};
}

void KSFlatButton::paintEvent(QPaintEvent*)
{
    const ThemeData& theme = Theme::of(this);
    const auto& style = theme.textButtonStyle;
    // Inset by half a pixel so the antialiased edge stays inside the widget.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // A missing shape gives a pill: a widget 36 high has a 35-high box and radius 17.5.
    const double radius = style && style->shape ? style->shape->radius : box.height() / 2;
    QPainterPath shape;
    shape.addRoundedRect(box, radius, radius);

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // No background colour in the theme leaves the button transparent.
    if (style && style->backgroundColor)
        painter.fillPath(shape, toColor(style->backgroundColor->resolve(isDown(), m_options.disabled)));
    if (!m_options.disabled && (underMouse() || isDown() || hasFocus())) {
        QColor overlay;
        if (style && style->overlayColor) {
            overlay = toColor(style->overlayColor->resolve(isDown(), false));
        } else {
            overlay = toColor(theme.colorScheme.primary);
            // Fallback overlay: the primary colour at alpha 0.12 while pressed, 0.08 while hovered
            // or focused.
            overlay.setAlphaF(isDown() ? 0.12 : 0.08);
        }
        painter.fillPath(shape, overlay);
    }
}

bool KSFlatButton::event(QEvent* event)
{
    // On a theme or language change the style is redone and the accessible name is read again from
    // the label getter.
    return refreshAfter(
        event, KSRefreshOn::themeAndLanguage, [&] { return QAbstractButton::event(event); },
        [this] {
            refreshStyle();
            setAccessibleName(m_labelText ? m_labelText() : QString());
        });
}

} // namespace ks
