#pragma once

// Header only; tests that include it link ks_testing_qt.

#include <QApplication>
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

// Text as the user types it, into whatever has the keyboard focus.
inline void typeKeys(const QString& text)
{
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr) << "nothing has the focus";
    QTest::keyClicks(focus, text);
}

} // namespace ks::testing
