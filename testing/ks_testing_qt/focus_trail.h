#pragma once

// Header only; tests that include it link ks_testing_qt.

#include <QApplication>
#include <QObject>
#include <QWidget>

#include <utility>
#include <vector>

namespace ks::testing
{

// Every widget the keyboard focus went to while it lives, in order: what a screen reader, which
// speaks each control that takes the focus, would have spoken. The widgets are kept as addresses,
// to compare with those a test expects (one that went meanwhile may be no more).
class FocusTrail : public QObject
{
public:
    FocusTrail()
    {
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
            if (now)
                m_trail.push_back(now);
        });
    }

    // The trail so far, which starts anew.
    std::vector<const QWidget*> take() { return std::exchange(m_trail, {}); }

private:
    std::vector<const QWidget*> m_trail;
};

} // namespace ks::testing
