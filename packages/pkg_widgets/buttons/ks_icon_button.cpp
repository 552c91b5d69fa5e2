#include "pkg_widgets/buttons/ks_icon_button.h"

#include "pkg_widgets/buttons/ks_button_spacing.h"
#include "pkg_widgets/buttons/ks_button_surface.h"
#include "pkg_widgets/common/ks_disabled.h"
#include "pkg_widgets/common/ks_label.h"

#include "pkg_core_ui/extensions/color_extension.h"
#include "pkg_core_ui/utils/ks_refresh.h"
#include "pkg_icons/widgets/ks_icon.h"
#include "pkg_themes/extensions/ks_button_theme_extension.h"
#include "pkg_themes/utils/theme.h"

#include "ks_platform/uncaught.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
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

// The ink well: paints the tint while the pointer is on it, is focused or pressed.
class InkSurface : public KSButtonSurface
{
public:
    using KSButtonSurface::KSButtonSurface;

    void setInk(std::optional<QColor> tint, std::optional<QColor> hover, std::optional<QColor> highlight, bool circular)
    {
        m_tint = tint;
        m_hover = hover;
        m_highlight = highlight;
        m_circular = circular;
        update();
    }

protected:
    // The ink's shape, in the tint (the icon's colour) or else the colour of the text.
    KSFocusMark::Shape focusMarkShape() const override
    {
        return {.color = m_tint.value_or(palette().color(QPalette::WindowText)), .round = m_circular};
    }

    void paintEvent(QPaintEvent*) override
    {
        if (!isEnabled())
            return;
        const bool hovered = underMouse() || keyboardFocus();
        if (!hovered && !isDown())
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        auto fill = [&](const QColor& color) {
            painter.setBrush(color);
            if (m_circular) {
                const double radius = std::max(width(), height()) / 2.0;
                painter.drawEllipse(QRectF(rect()).center(), radius, radius);
            } else {
                painter.drawRect(rect());
            }
        };
        if (m_hover && hovered)
            fill(*m_hover);
        if (m_highlight && isDown())
            fill(*m_highlight);
    }

private:
    std::optional<QColor> m_tint;
    std::optional<QColor> m_hover;
    std::optional<QColor> m_highlight;
    bool m_circular = true;
};

} // namespace

KSIconButton::KSIconButton(KSIcons icon, Options options, QWidget* parent)
    : QWidget(parent)
    , m_icon(icon)
    , m_options(std::move(options))
    , m_button(new InkSurface)
    , m_row(new QWidget)
    , m_rowLayout(new QHBoxLayout(m_row))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_button);

    m_row->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_rowLayout->setContentsMargins(0, 0, 0, 0);
    m_rowLayout->setAlignment(Qt::AlignCenter);
    auto* surfaceLayout = new QVBoxLayout(m_button);
    surfaceLayout->setContentsMargins(0, 0, 0, 0);
    // The content is never dimmed by itself.
    surfaceLayout->addWidget(new KSDisabled(false, m_row), 0, Qt::AlignCenter);

    // The click arrives inside Qt's mouse handling, which must not be unwound by a failure.
    connect(m_button, &QAbstractButton::clicked, this, guarded([this] {
                if (m_options.onTap)
                    m_options.onTap();
            }));
    static_cast<KSButtonSurface*>(m_button)->setLabel(m_options.label);
    static_cast<KSButtonSurface*>(m_button)->setDescription(m_options.description);
    refresh();
}

void KSIconButton::setOnTap(std::function<void()> onTap)
{
    m_options.onTap = std::move(onTap);
    refresh();
}

void KSIconButton::setLabel(KSTextGetter label)
{
    m_options.label = std::move(label);
    static_cast<KSButtonSurface*>(m_button)->setLabel(m_options.label);
    rebuild(true);
}

void KSIconButton::setColor(std::optional<QColor> color)
{
    m_options.color = std::move(color);
    rebuild(true);
}

QString KSIconButton::labelText() const
{
    return m_options.label ? m_options.label().toUpper() : QString();
}

bool KSIconButton::showIcon() const
{
    const auto* extension = Theme::of(this).ext<KSButtonThemeExtension>();
    if (!extension || extension->showIconButtonIcon.value_or(true))
        return true;
    return labelText().isEmpty();
}

bool KSIconButton::circularInk() const
{
    return labelText().isEmpty();
}

std::optional<QColor> KSIconButton::tint() const
{
    if (m_options.color)
        return m_options.color;
    const auto& color = Theme::of(this).iconTheme.color;
    if (color)
        return toColor(*color);
    return std::nullopt;
}

QColor KSIconButton::hoverColor() const
{
    const auto colour = tint();
    return colour ? withAlphaF(*colour, kHoverAlpha) : QColor();
}

QColor KSIconButton::highlightColor() const
{
    const auto colour = tint();
    return colour ? withAlphaF(*colour, kHighlightAlpha) : QColor();
}

QColor KSIconButton::labelColor() const
{
    // The ambient text colour need not read on every dialog's footer, nor under the ink of the
    // pointer and a press: where it does not, the nearest shade of it that does.
    QColor ground = KSFocusMark::groundOf(this);
    if (tint()) {
        for (const QColor& ink : {hoverColor(), highlightColor()})
            ground = toColor(blendOver(toRGB(ink), toRGB(ground)));
    }
    return readableOn(palette().color(QPalette::WindowText), ground, kTextContrast);
}

double KSIconButton::spacing() const
{
    return buttonSpacing(this);
}

void KSIconButton::refresh()
{
    rebuild(false);
}

void KSIconButton::rebuild(bool force)
{
    const bool withIcon = showIcon();
    const bool withLabel = static_cast<bool>(m_options.label);
    // The parts are made anew, in their order (icon, then label), only when what is shown changes:
    // each part follows the theme and the language by itself.
    if (force || withIcon != (m_iconView != nullptr) || withLabel != (m_label != nullptr)) {
        for (QWidget* part : {static_cast<QWidget*>(m_iconView), static_cast<QWidget*>(m_label)}) {
            if (part) {
                part->hide();
                part->setParent(nullptr);
                part->deleteLater();
            }
        }
        m_iconView = nullptr;
        m_label = nullptr;
        if (withIcon) {
            m_iconView = new KSIcon(m_icon, m_options.color);
            // The ambient icon colour need not show on every dialog's footer.
            m_iconView->setReadable(true);
            m_rowLayout->addWidget(m_iconView);
        }
        if (withLabel) {
            m_label = new KSLabel(m_options.label, {.viewType = ViewType::form, .upperCase = true});
            m_rowLayout->addWidget(m_label);
        }
    }
    m_rowLayout->setSpacing(static_cast<int>(std::lround(spacing())));
    if (m_label)
        m_label->setTextStyle(TextStyle{.color = toRGB(labelColor())});

    const auto colour = tint();
    static_cast<InkSurface*>(m_button)->setInk(colour, colour ? std::optional<QColor>(hoverColor()) : std::nullopt,
                                               colour ? std::optional<QColor>(highlightColor()) : std::nullopt,
                                               circularInk());
    const bool tappable = static_cast<bool>(m_options.onTap);
    m_button->setEnabled(tappable);
    m_button->setFocusPolicy(tappable ? Qt::StrongFocus : Qt::NoFocus);
    m_button->setCursor(tappable ? Qt::PointingHandCursor : Qt::ArrowCursor);
    updateGeometry();
}

bool KSIconButton::event(QEvent* event)
{
    // The theme decides which parts show and how the ink looks; the label's text may have changed
    // with the language.
    return refreshAfter(
        event, KSRefreshOn::themeAndLanguage, [&] { return QWidget::event(event); }, [this] { refresh(); });
}

} // namespace ks
