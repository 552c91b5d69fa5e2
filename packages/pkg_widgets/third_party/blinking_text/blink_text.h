#pragma once

// Qt's headers before the theme's: moc cannot read <compare> (pulled in by the colour values)
// ahead of them.
#include <QColor>
#include <QVariantAnimation>
#include <QWidget>

#include "pkg_themes/vo/text_theme.h"

#include <chrono>

namespace ks
{

// A text whose colour swings between two colours: a half period towards `endColor`, a half period
// back, `times` times (0: for as long as the widget lives). Font members of `style` apply over the
// inherited font; the colour is the animation's.
class BlinkText : public QWidget
{
    Q_OBJECT

public:
    BlinkText(const QString& text,
              const TextStyle& style,
              const QColor& beginColor,
              const QColor& endColor,
              std::chrono::milliseconds halfPeriod = std::chrono::milliseconds(500),
              int times = 0,
              QWidget* parent = nullptr);

    QString text() const { return m_text; }
    QColor beginColor() const { return m_beginColor; }
    QColor endColor() const { return m_endColor; }
    // New colours to swing between, from where the swing is now.
    void setColors(const QColor& beginColor, const QColor& endColor);
    std::chrono::milliseconds halfPeriod() const { return m_halfPeriod; }
    // The colour the text is drawn in now.
    QColor currentColor() const;
    // Forward runs (towards the end colour) completed so far.
    int completedBlinks() const { return m_blinks; }
    bool isRunning() const { return m_animation.state() == QAbstractAnimation::Running; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void onFinished();
    QFont textFont() const;

    QString m_text;
    TextStyle m_style;
    QColor m_beginColor;
    QColor m_endColor;
    std::chrono::milliseconds m_halfPeriod;
    int m_times;
    int m_blinks = 0;
    bool m_stopping = false;
    // 0 at the begin colour, 1 at the end colour.
    QVariantAnimation m_animation;
};

} // namespace ks
