#include "pkg_core_ui/widgets/ks_accessible.h"

#include "ks_testing_qt/fake_timers.h"
#include "ks_testing_qt/screen_reader_events.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

using ks::KSAccessible;
using ks::testing::FakeTimers;
using ks::testing::ScreenReaderEvents;
using namespace std::chrono_literals;

namespace
{

// The part of `window` that a reader finds as a notification named `name`, as a widget.
QWidget* notificationWidget(QWidget* window, const QString& name)
{
    QAccessibleInterface* top = QAccessible::queryAccessibleInterface(window);
    for (int i = 0; i < top->childCount(); ++i) {
        QAccessibleInterface* part = top->child(i);
        if (part && part->role() == QAccessible::Notification && part->text(QAccessible::Name) == name)
            return qobject_cast<QWidget*>(part->object());
    }
    return nullptr;
}

} // namespace

// A message for readers alone (the end of a failed run, say) reaches a reader through what Qt's
// Linux bridge passes on: a notification named with it that shows. It shows nothing on the screen,
// moves nothing and leaves the focus where it was; it stays for readers that are seconds behind,
// also when what it was about goes, and then leaves nothing behind.
TEST(KSAccessibleAnnounce, AReaderHearsANotificationShowThatTheScreenDoesNotShowAndThatStaysItsTime)
{
    QWidget window;
    window.resize(400, 300);
    auto* layout = new QVBoxLayout(&window);
    auto* field = new QLineEdit(&window);
    auto* anchor = new QWidget(&window);
    layout->addWidget(field);
    layout->addWidget(anchor);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    field->setFocus();
    QApplication::processEvents();
    const QRect fieldPlace = field->geometry();
    const QRect anchorPlace = anchor->geometry();
    const QImage before = window.grab().toImage();

    ScreenReaderEvents heard;
    FakeTimers timers;
    const QString text = QStringLiteral("Processing is aborted, output may be incomplete (or removed)!");
    KSAccessible::announce(anchor, text, timers.factory());
    EXPECT_TRUE(heard.announced(text)) << "the reader hears it show";
    const QPointer<QWidget> shown = notificationWidget(&window, text);
    ASSERT_NE(shown, nullptr) << "a part of the window, named with the text";
    EXPECT_TRUE(shown->isVisible());

    QApplication::processEvents();
    EXPECT_TRUE(shown->size().isEmpty());
    EXPECT_EQ(window.grab().toImage(), before) << "nothing shows on the screen";
    EXPECT_EQ(field->geometry(), fieldPlace);
    EXPECT_EQ(anchor->geometry(), anchorPlace);
    EXPECT_EQ(QApplication::focusWidget(), field);

    delete anchor;
    QApplication::processEvents();
    timers.advance(KSAccessible::kAnnouncementKept - 1ms);
    QApplication::processEvents();
    EXPECT_EQ(ScreenReaderEvents::notificationsIn(&window), std::vector<std::string>{text.toStdString()})
        << "still there, named, for a reader that is behind, though its anchor went";

    timers.advance(1ms);
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown.isNull(); }, 5000));
    EXPECT_TRUE(ScreenReaderEvents::notificationsIn(&window).empty());
    EXPECT_EQ(window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly), QList<QWidget*>{field})
        << "nothing left behind";
    EXPECT_EQ(QApplication::focusWidget(), field);
}
