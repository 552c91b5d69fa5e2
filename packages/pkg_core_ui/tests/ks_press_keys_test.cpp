#include "pkg_core_ui/widgets/ks_press_keys.h"

#include "ks_testing_qt/keys.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <functional>
#include <vector>

using ks::KSPressKeys;
using ks::testing::hold;
using ks::testing::kPressKeys;

namespace
{

// A control that paints itself, pressed by the keys through KSPressKeys; what reaches its own key
// handling is noted.
class Control : public QWidget
{
public:
    Control()
    {
        setFocusPolicy(Qt::StrongFocus);
        keys = KSPressKeys::attach(
            this, [this] { ++presses; }, [this](bool down) { downs.push_back(down); });
    }

    KSPressKeys* keys;
    int presses = 0;
    std::vector<bool> downs;
    std::vector<int> ownKeys;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        // The modifiers' own keys, which go down first, aside.
        if (event->key() != Qt::Key_Control && event->key() != Qt::Key_Shift)
            ownKeys.push_back(event->key());
    }
};

// The control, a button of Qt's and a control to take the focus elsewhere, in an active window.
class Window : public QWidget
{
public:
    Window()
        : button(new QPushButton("Go"))
        , elsewhere(new QPushButton("Elsewhere"))
    {
        auto* column = new QVBoxLayout(this);
        column->addWidget(control);
        column->addWidget(button);
        column->addWidget(elsewhere);
        control->setFixedSize(40, 20);
        KSPressKeys::attach(button);
        QObject::connect(button, &QAbstractButton::clicked, [this] { ++clicks; });
        show();
        activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(this));
    }

    Control* control = new Control;
    QPushButton* button;
    QPushButton* elsewhere;
    int clicks = 0;
};

void send(QWidget* to, QEvent::Type type, const ks::testing::PressKey& key, bool autoRepeat = false)
{
    QKeyEvent event(type, key.key, key.modifiers, QString(), autoRepeat);
    QApplication::sendEvent(to, &event);
}

} // namespace

// Each key, held until it repeats, presses once, when it comes up: the control shows down from
// the key's going down to its coming up; a button of Qt's is down as long and clicked once.
TEST(KSPressKeys, ReturnKeypadEnterAndSpaceEachPressOnceWhenTheKeyComesUp)
{
    Window window;
    for (const auto& key : kPressKeys) {
        SCOPED_TRACE(key.name);
        Control& control = *window.control;
        control.setFocus(Qt::TabFocusReason);
        const int before = control.presses;
        control.downs.clear();
        send(&control, QEvent::KeyPress, key);
        EXPECT_EQ(control.presses, before) << "nothing acts while the key is down";
        EXPECT_EQ(control.downs, std::vector<bool>{true});
        EXPECT_TRUE(control.keys->isDown());
        send(&control, QEvent::KeyRelease, key);
        EXPECT_EQ(control.presses, before + 1);
        EXPECT_EQ(control.downs, (std::vector<bool>{true, false}));

        hold(key.key, 5, key.modifiers);
        EXPECT_EQ(control.presses, before + 2) << "a key held down presses once";
        EXPECT_TRUE(control.ownKeys.empty()) << "the keys are taken, not passed on";

        window.button->setFocus(Qt::TabFocusReason);
        const int clicks = window.clicks;
        send(window.button, QEvent::KeyPress, key);
        EXPECT_TRUE(window.button->isDown());
        EXPECT_EQ(window.clicks, clicks);
        send(window.button, QEvent::KeyPress, key, true);
        send(window.button, QEvent::KeyRelease, key);
        EXPECT_FALSE(window.button->isDown());
        EXPECT_EQ(window.clicks, clicks + 1);
        hold(key.key, 5, key.modifiers);
        EXPECT_EQ(window.clicks, clicks + 2);
    }
}

// A key that is down when the control is disabled, hides or loses the focus comes up without a
// press; a disabled control is not pressed by keys sent to it; a key that went down elsewhere
// presses nothing when it comes up on the control.
TEST(KSPressKeys, NothingActsWhileDisabledNorForAKeyDroppedOrDownElsewhere)
{
    Window window;
    Control& control = *window.control;
    const std::vector<std::pair<const char*, std::function<void()>>> drops{
        {"disabled", [&] { control.setEnabled(false); }},
        {"hidden", [&] { control.hide(); }},
        {"the focus gone", [&] { window.elsewhere->setFocus(Qt::TabFocusReason); }},
    };
    for (const auto& key : kPressKeys) {
        for (const auto& [what, drop] : drops) {
            SCOPED_TRACE(std::string(key.name) + ", " + what);
            control.setEnabled(true);
            control.show();
            control.setFocus(Qt::TabFocusReason);
            control.downs.clear();
            send(&control, QEvent::KeyPress, key);
            drop();
            EXPECT_EQ(control.downs, (std::vector<bool>{true, false})) << "up again";
            EXPECT_FALSE(control.keys->isDown());
            send(&control, QEvent::KeyRelease, key);
            EXPECT_EQ(control.presses, 0);
        }
        control.setEnabled(false);
        control.downs.clear();
        send(&control, QEvent::KeyPress, key);
        send(&control, QEvent::KeyRelease, key);
        EXPECT_EQ(control.presses, 0) << key.name << " on a disabled control";
        EXPECT_TRUE(control.downs.empty()) << key.name << " on a disabled control";

        control.setEnabled(true);
        control.setFocus(Qt::TabFocusReason);
        send(&control, QEvent::KeyRelease, key);
        EXPECT_EQ(control.presses, 0) << key.name << " down elsewhere";
    }
}

// Other keys, and the three with a modifier other than the keypad's, are the control's own.
TEST(KSPressKeys, OtherKeysAndModifiedOnesStayTheControls)
{
    Window window;
    Control& control = *window.control;
    control.setFocus(Qt::TabFocusReason);
    QTest::keyClick(&control, Qt::Key_A);
    QTest::keyClick(&control, Qt::Key_Return, Qt::ControlModifier);
    QTest::keyClick(&control, Qt::Key_Space, Qt::ShiftModifier);
    QTest::keyClick(&control, Qt::Key_Escape);
    EXPECT_EQ(control.presses, 0);
    EXPECT_EQ(control.ownKeys, (std::vector<int>{Qt::Key_A, Qt::Key_Return, Qt::Key_Space, Qt::Key_Escape}));
}
