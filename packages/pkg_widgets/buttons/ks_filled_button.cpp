#include "pkg_widgets/buttons/ks_filled_button.h"

#include "pkg_widgets/buttons/ks_button_spacing.h"
#include "pkg_widgets/buttons/ks_button_surface.h"
#include "pkg_widgets/common/ks_disabled.h"
#include "pkg_widgets/common/ks_label.h"
#include "pkg_widgets/extensions/text_style_extension.h"

#include "pkg_core_ui/extensions/color_extension.h"
#include "pkg_core_ui/utils/ks_refresh.h"
#include "pkg_themes/extensions/ks_button_theme_extension.h"
#include "pkg_themes/utils/theme.h"

#include "ks_platform/uncaught.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace ks
{

namespace
{

QColor withAlphaF(QColor color, double alpha)
{
    color.setAlphaF(static_cast<float>(alpha));
    return color;
}

// The colour a state's overlay gives the button where the label reads on it, else the nearest shade
// of that colour that does, laid over opaque: a light overlay (the theme's white at 6 %) on a dark
// button takes contrast from its white label.
QColor readableOverlay(const QColor& overlay, const QColor& background, const QColor& label)
{
    const QColor seen = toColor(blendOver(toRGB(overlay), toRGB(background)));
    const QColor readable = readableOn(seen, label, kTextContrast);
    return readable == seen ? overlay : readable;
}

int whole(double value)
{
    return static_cast<int>(std::lround(value));
}

// How the clickable part looks; worked out from the theme and the button's colour.
struct FilledLook
{
    QColor background;
    QColor disabledBackground;
    QColor hoverOverlay;
    QColor pressedOverlay;
    // None: a stadium (fully rounded ends).
    std::optional<double> radius;
    std::optional<BorderSide> side;
};

// Lays the label out in the button but keeps the label's height-for-width to itself: a layout
// above asks the button for its size hint (at least the theme's minimum), never for the label's
// height alone.
class SurfaceLayout : public QHBoxLayout
{
public:
    using QHBoxLayout::QHBoxLayout;
    bool hasHeightForWidth() const override { return false; }
};

// The toolkit's filled button: a shape filled with a colour, an overlay while the pointer is on it
// or it is pressed. Its content is laid out by the owner.
class FilledSurface : public KSButtonSurface
{
public:
    explicit FilledSurface(QWidget* parent = nullptr)
        : KSButtonSurface(parent)
    {
        setFocusPolicy(Qt::StrongFocus);
    }

    void setLook(const FilledLook& look)
    {
        m_look = look;
        update();
    }

    // The size the button takes where it has room, as the toolkit's minimum size does: a parent
    // with less room (a dialog footer's 32 px row) gets a smaller button drawn whole, never a
    // bigger one cut at its edge.
    void setMinimumButtonSize(const QSize& size)
    {
        if (size == m_minimumButtonSize)
            return;
        m_minimumButtonSize = size;
        updateGeometry();
    }

    QSize sizeHint() const override { return KSButtonSurface::sizeHint().expandedTo(m_minimumButtonSize); }
    QSize minimumSizeHint() const override
    {
        return KSButtonSurface::minimumSizeHint().expandedTo(m_minimumButtonSize);
    }

protected:
    // Round the shape, in the colour of text on the page around it.
    KSFocusMark::Shape focusMarkShape() const override
    {
        return {.color = toColor(Theme::of(this).colorScheme.onSurface),
                .radius = m_look.radius.value_or(height() / 2.0)};
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box = rect();
        const double radius = std::min(m_look.radius.value_or(box.height() / 2), box.height() / 2);
        QPainterPath shape;
        shape.addRoundedRect(box, radius, radius);
        painter.fillPath(shape, isEnabled() ? m_look.background : m_look.disabledBackground);
        if (isEnabled()) {
            if (isDown())
                painter.fillPath(shape, m_look.pressedOverlay);
            else if (underMouse() || keyboardFocus())
                painter.fillPath(shape, m_look.hoverOverlay);
        }
        if (m_look.side && m_look.side->width > 0 && m_look.side->color.alpha() != 0) {
            const double w = m_look.side->width;
            const QRectF inner = m_look.side->inside ? box.adjusted(w / 2, w / 2, -w / 2, -w / 2) : box;
            painter.setPen(QPen(toColor(m_look.side->color), w));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(inner, std::max(0.0, radius - w / 2), std::max(0.0, radius - w / 2));
        }
    }

    void changeEvent(QEvent* event) override
    {
        if (event->type() == QEvent::EnabledChange)
            setCursor(isEnabled() ? Qt::PointingHandCursor : Qt::ArrowCursor);
        QAbstractButton::changeEvent(event);
    }

private:
    FilledLook m_look;
    QSize m_minimumButtonSize;
};

} // namespace

KSFilledButton::KSFilledButton(Options options, QWidget* parent)
    : QWidget(parent)
    , m_options(std::move(options))
    , m_button(new FilledSurface)
    , m_dimmer(new KSDisabled(m_options.disabled, m_button))
    , m_row(new QWidget(m_button))
    , m_rowLayout(new QHBoxLayout(m_row))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_dimmer);

    // Clicks on the label are the button's.
    m_row->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_rowLayout->setContentsMargins(0, 0, 0, 0);
    auto* surfaceLayout = new SurfaceLayout(m_button);
    surfaceLayout->addWidget(m_row, 0, Qt::AlignCenter);

    // The click arrives inside Qt's mouse handling, which must not be unwound by a failure.
    connect(m_button, &QAbstractButton::clicked, this, guarded([this] {
                if (!m_options.disabled && m_options.onPressed)
                    m_options.onPressed();
            }));
    static_cast<KSButtonSurface*>(m_button)->setLabel(m_options.label);
    rebuildLabel();
    refresh();
}

void KSFilledButton::setOnPressed(std::function<void()> onPressed)
{
    m_options.onPressed = std::move(onPressed);
    refresh();
}

void KSFilledButton::setLabel(KSTextGetter label)
{
    m_options.label = std::move(label);
    rebuildLabel();
    refresh();
    static_cast<KSButtonSurface*>(m_button)->setLabel(m_options.label);
}

void KSFilledButton::setColor(const QColor& color)
{
    m_options.color = color;
    rebuildLabel();
    refresh();
}

void KSFilledButton::setDisabledFlag(bool disabled)
{
    if (m_options.disabled == disabled)
        return;
    m_options.disabled = disabled;
    m_dimmer->setDisabledFlag(disabled);
    refresh();
}

QColor KSFilledButton::contrastColor() const
{
    return mostContrastingBlackOrWhite(m_options.color);
}

bool KSFilledButton::showIcon() const
{
    const auto* extension = Theme::of(this).ext<KSButtonThemeExtension>();
    if (!extension || extension->showFilledButtonIcon.value_or(true))
        return true;
    return !m_options.label || m_options.label().isEmpty();
}

Qt::Alignment KSFilledButton::contentAlignment() const
{
    return showIcon() ? (Qt::AlignLeft | Qt::AlignVCenter) : Qt::AlignCenter;
}

QSizeF KSFilledButton::minimumButtonSize() const
{
    const auto* extension = Theme::of(this).ext<KSButtonThemeExtension>();
    if (!extension)
        return {0, 0};
    return {extension->minWidth.value_or(0), extension->minHeight.value_or(0)};
}

double KSFilledButton::spacing() const
{
    return buttonSpacing(this);
}

void KSFilledButton::rebuildLabel()
{
    delete m_label;
    TextStyle style;
    style.color = toRGB(contrastColor());
    m_label = new KSLabel(m_options.label, {.style = style, .viewType = ViewType::form, .upperCase = true});
    m_rowLayout->addWidget(m_label);
}

void KSFilledButton::refresh()
{
    const ThemeData& theme = Theme::of(this);
    const std::optional<ButtonStyle>& style = theme.filledButtonStyle;

    FilledLook look;
    EdgeInsets padding = EdgeInsets::symmetric(kToolkitHorizontalPadding, 0);
    if (style) {
        // The theme's filled style, with the fill and the icons in the button's own colours.
        look.background = m_options.color;
        look.disabledBackground = m_options.color;
        const QColor contrast = contrastColor();
        look.hoverOverlay
            = style->overlayColor ? toColor(style->overlayColor->resolve(false, false)) : withAlphaF(contrast, 0.08);
        look.pressedOverlay
            = style->overlayColor ? toColor(style->overlayColor->resolve(true, false)) : withAlphaF(contrast, 0.10);
        if (style->shape) {
            look.radius = style->shape->radius;
            look.side = style->shape->side;
        }
        if (style->side)
            look.side = style->side;
        if (style->padding)
            padding = *style->padding;
    } else {
        // The toolkit's default filled button.
        const ColorScheme& scheme = theme.colorScheme;
        look.background = toColor(scheme.primary);
        look.disabledBackground = withAlphaF(toColor(scheme.onSurface), 0.12);
        look.hoverOverlay = withAlphaF(toColor(scheme.onPrimary), 0.08);
        look.pressedOverlay = withAlphaF(toColor(scheme.onPrimary), 0.10);
    }
    look.hoverOverlay = readableOverlay(look.hoverOverlay, look.background, contrastColor());
    look.pressedOverlay = readableOverlay(look.pressedOverlay, look.background, contrastColor());
    static_cast<FilledSurface*>(m_button)->setLook(look);

    m_button->setEnabled(!m_options.disabled && m_options.onPressed);
    m_button->setCursor(m_button->isEnabled() ? Qt::PointingHandCursor : Qt::ArrowCursor);
    m_button->setFont(fontOver(
        QFont(), TextStyle{theme.textTheme.labelLarge.fontSize, theme.textTheme.labelLarge.fontWeight, std::nullopt}));
    m_button->layout()->setContentsMargins(
        whole(padding.left + m_options.padding.left), whole(padding.top + m_options.padding.top),
        whole(padding.right + m_options.padding.right), whole(padding.bottom + m_options.padding.bottom));
    m_rowLayout->setSpacing(whole(spacing()));
    m_rowLayout->setAlignment(contentAlignment());

    const QSizeF minimum = minimumButtonSize();
    static_cast<FilledSurface*>(m_button)->setMinimumButtonSize(
        QSize(std::max(kToolkitMinimumSize.width(), whole(minimum.width())),
              std::max(kToolkitMinimumSize.height(), whole(minimum.height()))));
    updateGeometry();
}

bool KSFilledButton::event(QEvent* event)
{
    // The theme changed or a nearer one applies now; or the label reads another text (the label
    // reads it by itself, the layout follows here).
    return refreshAfter(
        event, KSRefreshOn::themeAndLanguage, [&] { return QWidget::event(event); }, [this] { refresh(); });
}

} // namespace ks
