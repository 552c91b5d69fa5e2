#pragma once

#include <QColor>
#include <QFont>
#include <QWidget>

namespace ks
{

// The window of a KSTooltip: the message as plain text in a box with corners of radius 5, padded
// 12 at the sides and 8 above and below. It takes no input and never takes the focus.
class KSTooltipPopup : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kPaddingX = 12;
    static constexpr int kPaddingY = 8;
    static constexpr double kRadius = 5;

    KSTooltipPopup(const QString& message, const QColor& background, const QColor& foreground, const QFont& font);

    const QString& message() const { return m_message; }
    const QColor& background() const { return m_background; }
    const QColor& foreground() const { return m_foreground; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_message;
    QColor m_background;
    QColor m_foreground;
};

} // namespace ks
