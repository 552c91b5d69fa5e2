/*
 * Shows one catalogue icon as a fixed-size widget, and draws any icon into a pixmap. The static
 * pixmap chooses the drawing path: a line-icon SVG through KSSvgIcon when the icon has one,
 * otherwise its glyph. Imposition glyphs are drawn from their own SVG, and every other glyph is
 * rendered from a shipped font and kept in QPixmapCache. On each paint the widget resolves size
 * and colour from its own values, then the KSIconTheme in force, then the default 24 or the
 * palette. It calls refresh when its size or the theme changes, so layouts pick up the new
 * sizeHint.
 */
#include "pkg_icons/widgets/ks_icon.h"

#include "pkg_icons/assets/ks_icon_glyph.h"
#include "pkg_icons/assets/ks_imposition_icons.h"
#include "pkg_icons/assets/ks_lucide_icons_svg.h"
#include "pkg_icons/services/ks_icon_fonts.h"
#include "pkg_icons/widgets/ks_icon_theme.h"
#include "pkg_icons/widgets/ks_svg_icon.h"

#include "pkg_core_ui/extensions/color_extension.h"
#include "pkg_core_ui/utils/ks_refresh.h"
#include "pkg_core_ui/widgets/ks_focus_mark.h"

#include <QEvent>
#include <QPainter>
#include <QPixmapCache>

#include <cmath>

namespace ks
{

namespace
{

constexpr double kDefaultSize = 24;

QPixmap glyphPixmap(const KSIconGlyph& glyph, const QColor& color, double size, qreal devicePixelRatio)
{
    // The key holds every input to the drawing, so calls that differ only in colour or device
    // pixel ratio get separate entries. The colour is written as eight hex digits, alpha included.
    const QString key = QStringLiteral("ks_icon_glyph:%1:%2:%3:%4:%5")
                            .arg(glyph.fontFamily)
                            .arg(static_cast<uint>(glyph.codePoint), 0, 16)
                            .arg(color.rgba(), 8, 16)
                            .arg(size)
                            .arg(devicePixelRatio);
    QPixmap result;
    if (QPixmapCache::find(key, &result))
        return result;

    // The image size is rounded up so the glyph is not clipped, while the font size is rounded to
    // the nearest pixel. At size 10.3 and ratio 1, the image is 11 pixels and the font is 10.
    const int pixels = static_cast<int>(std::ceil(size * devicePixelRatio));
    const auto font = KSIconFonts::font(glyph.fontFamily, static_cast<int>(std::lround(size * devicePixelRatio)));
    // The empty pixmap returned here is not cached, so the next call asks for the font again;
    // loadedFamily then answers from its own cache.
    if (pixels <= 0 || !font)
        return {};
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(*font);
    painter.setPen(color);
    const char32_t codePoint = KSIconFonts::fontCodePoint(glyph.fontFamily, glyph.codePoint);
    painter.drawText(QRectF(image.rect()), Qt::AlignCenter, QString::fromUcs4(&codePoint, 1));
    painter.end();
    // With the ratio set, the pixmap reports its size divided by the ratio as its logical size, so
    // painting it at (0,0) fills the widget at its logical size.
    image.setDevicePixelRatio(devicePixelRatio);
    result = QPixmap::fromImage(image);
    QPixmapCache::insert(key, result);
    return result;
}

} // namespace

KSIcon::KSIcon(KSIcons icon, std::optional<QColor> color, std::optional<double> size, QWidget* parent)
    : QWidget(parent)
    , m_icon(icon)
    , m_color(std::move(color))
    , m_size(size)
{
    // The fixed policy keeps layouts at sizeHint; the tests check that a 24 icon stays 24 by 24
    // inside a wider layout.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TranslucentBackground);
    // A picture beside or inside a control: the control, or the tooltip around it, names it for
    // screen readers, not the icon's own code name.
    setObjectName(QString::fromUtf8(iconName(icon)));
}

void KSIcon::setIcon(KSIcons icon)
{
    m_icon = icon;
    setObjectName(QString::fromUtf8(iconName(icon)));
    update();
}

void KSIcon::setColor(std::optional<QColor> color)
{
    m_color = std::move(color);
    update();
}

void KSIcon::setIconSize(std::optional<double> size)
{
    m_size = size;
    // A size change alters sizeHint, so the layout must be told through updateGeometry. setColor
    // and setIcon only need a repaint.
    refresh();
}

bool KSIcon::isSvg() const
{
    return KSLucideIconsSvg::of(m_icon) != nullptr;
}

double KSIcon::effectiveSize() const
{
    if (m_size)
        return *m_size;
    return KSIconTheme::of(this).size.value_or(kDefaultSize);
}

void KSIcon::setReadable(bool readable)
{
    m_readable = readable;
    update();
}

QColor KSIcon::effectiveColor() const
{
    const QColor color
        = m_color ? *m_color : KSIconTheme::of(this).color.value_or(palette().color(QPalette::WindowText));
    // When readable is set, the resolved colour is passed through readableOn against the ground
    // KSFocusMark::groundOf finds for this widget, with kGraphicContrast as the required contrast.
    return m_readable ? readableOn(color, KSFocusMark::groundOf(this), kGraphicContrast) : color;
}

QSize KSIcon::sizeHint() const
{
    const int pixels = iconPixels(effectiveSize());
    return {pixels, pixels};
}

void KSIcon::refresh()
{
    updateGeometry();
    update();
}

QPixmap KSIcon::pixmap(KSIcons icon, const QColor& color, double size, qreal devicePixelRatio)
{
    // The SVG is tried first; the tests require every icon to have either an SVG or a glyph, never
    // both.
    if (const auto* svg = KSLucideIconsSvg::of(icon))
        return KSSvgIcon::pixmap(svg->svg(), color, size, devicePixelRatio);
    const auto glyph = iconGlyph(icon);
    if (!glyph)
        return {};
    // The imposition font is not shipped; its glyphs are drawn from their own line drawings.
    if (glyph->fontFamily == KSIconFontFamily::impositionIcons) {
        const auto* imposition = KSImpositionIcons::byCodePoint(glyph->codePoint);
        return imposition ? KSSvgIcon::pixmap(KSImpositionIcons::svg(*imposition), color, size, devicePixelRatio)
                          : QPixmap();
    }
    return glyphPixmap(*glyph, color, size, devicePixelRatio);
}

void KSIcon::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The pixmap is rebuilt on every paint; for font glyphs, QPixmapCache makes repeat paints
    // cheap.
    painter.drawPixmap(QPointF(0, 0), pixmap(m_icon, effectiveColor(), effectiveSize(), devicePixelRatioF()));
}

bool KSIcon::event(QEvent* event)
{
    // Passes the event on to QWidget::event and gives refreshAfter the refresh action for theme
    // changes, so a new theme re-resolves size and colour.
    return refreshAfter(
        event, KSRefreshOn::theme, [&] { return QWidget::event(event); }, [this] { refresh(); });
}

} // namespace ks
