#pragma once

#include <QColor>
#include <QWidget>

namespace ks
{

// The square sample a label shows for a hex colour text: 18 by 18, a black border 2 wide with
// corners of radius 2.5, filled with the colour, and 3 of room on its left.
class KSColorSwatch : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kSide = 18;
    static constexpr int kLeftPadding = 3;

    explicit KSColorSwatch(const QColor& color, QWidget* parent = nullptr);

    const QColor& color() const { return m_color; }
    // Where the square is drawn inside the widget.
    QRect squareRect() const { return {kLeftPadding, 0, kSide, kSide}; }

    QSize sizeHint() const override { return {kLeftPadding + kSide, kSide}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color;
};

} // namespace ks
