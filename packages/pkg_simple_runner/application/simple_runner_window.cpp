#include "pkg_simple_runner/application/simple_runner_window.h"

#include "pkg_core_ui/widgets/ks_accessible.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>

namespace ks
{

SimpleRunnerWindow::SimpleRunnerWindow(const QString& title, QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                   | Qt::WindowCloseButtonHint);
    fitToScreen(false);
    setWindowTitle(title);
    // A plain widget would be read as a filler: screen readers are to find the application's frame.
    KSAccessible::attach(this, {.role = QAccessible::Window});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

void SimpleRunnerWindow::open()
{
    setWindowState(windowState() & ~(Qt::WindowFullScreen | Qt::WindowMaximized | Qt::WindowMinimized));
    show();
    raise();
    activateWindow();
    setFocus(Qt::ActiveWindowFocusReason);
    followScreen();
    if (QWindow* window = windowHandle())
        connect(window, &QWindow::screenChanged, this, &SimpleRunnerWindow::followScreen, Qt::UniqueConnection);
    fitToScreen(true);
}

QRect SimpleRunnerWindow::availableArea() const
{
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, kWidth, kHeight);
}

QMargins SimpleRunnerWindow::frameMargins() const
{
    const QRect outer = frameGeometry();
    const QRect inner = geometry();
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}

void SimpleRunnerWindow::followScreen()
{
    if (m_screen)
        disconnect(m_screen, nullptr, this, nullptr);
    m_screen = screen();
    if (m_screen)
        connect(m_screen, &QScreen::availableGeometryChanged, this, [this] { fitToScreen(false); });
    fitToScreen(false);
}

void SimpleRunnerWindow::fitToScreen(bool resize)
{
    const QRect area = availableArea();
    m_fittedFrame = frameMargins();
    const QSize room = area.size().shrunkBy(m_fittedFrame).expandedTo(QSize(1, 1));
    const QSize size = QSize(kWidth, kHeight).boundedTo(room);
    setMinimumSize(size);
    if (windowState() & (Qt::WindowFullScreen | Qt::WindowMaximized))
        return;
    if (resize)
        this->resize(size);
    else if (width() > room.width() || height() > room.height())
        this->resize(this->size().boundedTo(room));
    if (!isVisible())
        return;
    // A window that sticks out of the area after a change of size or screen moves in; one the user
    // moves partly off the screen later stays where it is put.
    const QRect outer = frameGeometry();
    if (!area.contains(outer)) {
        const int x = std::clamp(outer.left(), area.left(), std::max(area.left(), area.right() + 1 - outer.width()));
        const int y = std::clamp(outer.top(), area.top(), std::max(area.top(), area.bottom() + 1 - outer.height()));
        move(x, y);
    }
}

bool SimpleRunnerWindow::event(QEvent* event)
{
    const bool handled = QWidget::event(event);
    // The window manager tells the frame (title bar and borders) once the window shows, by moving
    // or resizing it: the area then leaves less room for the window itself.
    if ((event->type() == QEvent::Move || event->type() == QEvent::Resize) && isVisible()
        && frameMargins() != m_fittedFrame)
        fitToScreen(false);
    return handled;
}

void SimpleRunnerWindow::setContent(QWidget* content)
{
    if (m_content == content)
        return;
    if (m_content) {
        layout()->removeWidget(m_content);
        m_content->hide();
        m_content->deleteLater();
    }
    m_content = content;
    if (m_content) {
        layout()->addWidget(m_content);
        m_content->show();
    }
}

} // namespace ks
