#pragma once

#include <QWidget>

namespace ks
{

// The application's one window: it holds the provider tree and shows either the application
// root or, when a required tool is missing, the failed-application screen.
class SimpleRunnerWindow : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kWidth = 1280;
    static constexpr int kHeight = 720;

    // A normal window with its title bar buttons and a task-bar entry, at least 1280 by 720.
    explicit SimpleRunnerWindow(const QString& title, QWidget* parent = nullptr);

    // Shows the window (restored and active), focuses it and sets its size to 1280 by 720.
    void open();

    // The view the window shows; a new one replaces (and deletes) the old.
    void setContent(QWidget* content);
    QWidget* content() const { return m_content; }

private:
    QWidget* m_content = nullptr;
};

} // namespace ks
