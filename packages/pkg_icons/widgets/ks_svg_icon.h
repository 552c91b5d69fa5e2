#pragma once

#include "pkg_icons/assets/ks_lucide_icons_svg.h"

#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <optional>

namespace ks
{

// An icon drawn from an SVG text of the line-icon set, with thinner lines than the set's own and
// every stroke in one colour.
class KSSvgIcon : public QWidget
{
    Q_OBJECT

public:
    explicit KSSvgIcon(KSLucideIconsSvg svg,
                       std::optional<QColor> color = std::nullopt,
                       std::optional<double> size = std::nullopt,
                       QWidget* parent = nullptr);

    const KSLucideIconsSvg& svg() const { return m_svg; }

    // `size`, else the icon theme's, else 24.
    double effectiveSize() const;
    // `color`, else the icon theme's, else black.
    QColor effectiveColor() const;

    QSize sizeHint() const override;

    // Re-reads the icon theme (its size may change the widget's).
    void refresh();

    // The SVG text as drawn: its first stroke-width="2" becomes stroke-width="1.6".
    static QString drawnText(const QString& svg);

    // The drawn text as a picture `size` logical pixels square: every drawn stroke takes `color` and
    // keeps its coverage. Pictures are cached by text, colour, size and pixel ratio.
    static QPixmap pixmap(const QString& svg, const QColor& color, double size, qreal devicePixelRatio = 1.0);
    static QImage render(const QString& svg, const QColor& color, double size, qreal devicePixelRatio = 1.0);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    KSLucideIconsSvg m_svg;
    std::optional<QColor> m_color;
    std::optional<double> m_size;
};

// The pixel extent of an icon of a logical size (sizes are whole pixels on screen).
int iconPixels(double size);

} // namespace ks
