#pragma once

#include <QProxyStyle>

namespace ks
{

// Fusion with the theme's tooltip: the panel filled and outlined as the current theme's tooltip
// decoration says and padded by its padding. The tooltip's colours come with the palette
// (ToolTipBase, ToolTipText). Installed once by ThemeApplier. Drawing reads Theme::current(), so a
// theme change needs no new style.
class ThemeStyle : public QProxyStyle
{
    Q_OBJECT

public:
    ThemeStyle();

    void drawPrimitive(PrimitiveElement element,
                       const QStyleOption* option,
                       QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    int pixelMetric(PixelMetric metric,
                    const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
};

} // namespace ks
