#pragma once

#include <QMargins>
#include <QPointer>
#include <QWidget>

class QScreen;

namespace ks
{

// The application's one window: it holds the provider tree and shows either the application
// root or, when a required tool is missing, the failed-application screen.
//
// It opens at 1280 by 720 and keeps that as its least size, where the screen has room for it: on a
// screen whose free area (without task bars and docks) is smaller, both are that area, frame
// included, so the whole window stays on the screen and the user can still shrink it. A move to
// another screen, or a change of the free area, fits them again. Screen readers know it as the
// application's window, named by its title.
class SimpleRunnerWindow : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kWidth = 1280;
    static constexpr int kHeight = 720;

    // A normal window with its title bar buttons and a task-bar entry.
    explicit SimpleRunnerWindow(const QString& title, QWidget* parent = nullptr);

    // Shows the window (restored and active), focuses it and sets its size to 1280 by 720, or to
    // the screen's free area when that is smaller.
    void open();

    // The view the window shows; a new one replaces (and deletes) the old.
    void setContent(QWidget* content);
    QWidget* content() const { return m_content; }

    // The part of its screen the window may take, frame included.
    QRect availableArea() const;

protected:
    bool event(QEvent* event) override;

private:
    // The least size (and, with `resize`, the size) for the area; a window larger than the area
    // shrinks into it and one that sticks out moves in.
    void fitToScreen(bool resize);
    void followScreen();
    QMargins frameMargins() const;

    QWidget* m_content = nullptr;
    QPointer<QScreen> m_screen;
    // The frame the last fit counted with: the window manager tells it only after the window shows.
    QMargins m_fittedFrame;
};

} // namespace ks
