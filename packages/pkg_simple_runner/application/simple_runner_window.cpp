#include "pkg_simple_runner/application/simple_runner_window.h"

#include <QVBoxLayout>

namespace ks
{

SimpleRunnerWindow::SimpleRunnerWindow(const QString& title, QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                   | Qt::WindowCloseButtonHint);
    setMinimumSize(kWidth, kHeight);
    setWindowTitle(title);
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
    resize(kWidth, kHeight);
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
