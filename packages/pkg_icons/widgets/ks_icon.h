#pragma once

#include "pkg_icons/enums/ks_icons.h"

#include <QColor>
#include <QPixmap>
#include <QWidget>

#include <optional>

namespace ks
{

// The one way the kit and its users show an icon: from the icon's SVG text when it has one, else as
// the glyph of its icon font. Without a colour it takes the icon theme's (see KSIconTheme: the
// nearest widget's, else the theme's), else the palette's text colour; without a size the icon
// theme's, else 24. The widget is exactly as large as the icon; it refreshes on a palette change,
// which every theme change brings.
class KSIcon : public QWidget
{
    Q_OBJECT

public:
    explicit KSIcon(KSIcons icon,
                    std::optional<QColor> color = std::nullopt,
                    std::optional<double> size = std::nullopt,
                    QWidget* parent = nullptr);

    KSIcons icon() const { return m_icon; }
    void setIcon(KSIcons icon);
    const std::optional<QColor>& color() const { return m_color; }
    void setColor(std::optional<QColor> color);
    const std::optional<double>& iconSize() const { return m_size; }
    void setIconSize(std::optional<double> size);

    // Drawn from an SVG text (otherwise from a font glyph).
    bool isSvg() const;

    // On: where the colour (given or ambient) does not read on the ground around the icon (3 to 1),
    // the icon takes the nearest shade of it that does. For icons a user must make out, on grounds
    // a theme does not foresee (a dark mode's grey on black).
    void setReadable(bool readable);
    bool isReadable() const { return m_readable; }

    double effectiveSize() const;
    // The colour the icon is drawn in.
    QColor effectiveColor() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    // Re-reads the icon theme and the palette.
    void refresh();

    // The icon as a picture `size` logical pixels square in `color`, for places that take a pixmap
    // (actions, tool buttons). Cached.
    static QPixmap pixmap(KSIcons icon, const QColor& color, double size, qreal devicePixelRatio = 1.0);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    KSIcons m_icon;
    std::optional<QColor> m_color;
    std::optional<double> m_size;
    bool m_readable = false;
};

} // namespace ks
