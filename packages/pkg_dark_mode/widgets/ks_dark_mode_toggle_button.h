#pragma once

#include <QMarginsF>
#include <QWidget>

#include <memory>

namespace ks
{

class KSDarkModeModel;
class KSIcon;

// The header button that flips the window between light and dark: a moon while the window is
// light, a sun while it is dark. It reads the KSDarkModeModel provided above it (from its first
// polish on) and shows the icon in the ambient icon colour (inside the app bar, the bar's
// foreground). Clicking it, or Return, keypad Enter or Space while it has focus (KSPressKeys),
// toggles the mode. Screen readers know it as a check box "Dark mode", checked while the window
// is dark, with what it does as its description, in the window's language; their Press
// action toggles it too.
class KSDarkModeToggleButton : public QWidget
{
    Q_OBJECT

public:
    // `size` is the icon's size and the button's height; `padding` lies around the icon.
    explicit KSDarkModeToggleButton(double size = 24,
                                    QMarginsF padding = QMarginsF(0, 0, 12, 0),
                                    QWidget* parent = nullptr);

    double size() const { return m_size; }
    const QMarginsF& padding() const { return m_padding; }
    KSIcon* icon() const { return m_icon; }

    QSize sizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void ON_Tap();
    void nameForScreenReaders();
    QRect iconRect() const;

    double m_size;
    QMarginsF m_padding;
    KSIcon* m_icon;
    std::shared_ptr<KSDarkModeModel> m_model;
    // The mode last shown is dark (or the system's).
    bool m_dark = false;
    bool m_hovered = false;
    bool m_pressed = false;
};

} // namespace ks
