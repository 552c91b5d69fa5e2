#pragma once

// Header only; tests that include it link ks_testing_qt.

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace ks::testing
{

// A key as the user presses it: to whatever has the keyboard focus, not to a widget the test picks.
inline void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr) << "nothing has the focus";
    QTest::keyClick(focus, key, modifiers);
}

// A key that presses a button, named for a test's messages.
struct PressKey
{
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

// Return, keypad Enter and Space: each presses a button alike.
inline const PressKey kPressKeys[] = {
    {"Return", Qt::Key_Return},
    {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier},
    {"Space", Qt::Key_Space},
};

// A key held down until it repeats, as the user holds it: it goes down, repeats `repeats` times
// (each repeat comes up and goes down again, marked as a repeat) and comes up, each event to
// whatever has the keyboard focus by then. Keypad Enter is Qt::Key_Enter with
// Qt::KeypadModifier.
inline void hold(Qt::Key key, int repeats, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    const QString text = key == Qt::Key_Space           ? QStringLiteral(" ")
        : key == Qt::Key_Return || key == Qt::Key_Enter ? QStringLiteral("\r")
        : key >= Qt::Key_A && key <= Qt::Key_Z          ? QString(QChar('a' + (key - Qt::Key_A)))
                                                        : QString();
    const auto send = [&](QEvent::Type type, bool autoRepeat) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr) << "nothing has the focus";
        QKeyEvent event(type, key, modifiers, text, autoRepeat);
        QApplication::sendEvent(focus, &event);
    };
    send(QEvent::KeyPress, false);
    for (int i = 0; i < repeats; ++i) {
        send(QEvent::KeyRelease, true);
        send(QEvent::KeyPress, true);
    }
    send(QEvent::KeyRelease, false);
}

// Text as the user types it, into whatever has the keyboard focus.
inline void typeKeys(const QString& text)
{
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr) << "nothing has the focus";
    QTest::keyClicks(focus, text);
}

} // namespace ks::testing
