#include "pkg_core_ui/widgets/ks_focus_mark.h"
#include "pkg_core_ui/widgets/ks_painted_ground.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

using ks::KSFocusMark;

namespace
{

const QColor kGround = QColor::fromRgb(0xE0, 0xE0, 0xF0);
const QColor kBrand = QColor::fromRgb(0x1E, 0x35, 0x8C);

// A page that paints a ground; the control sits in a wrapper exactly its size, as the kit's
// wrappers (tooltips, dimmers) do, so the mark has to find room outside the wrapper.
class Page : public QWidget, public ks::KSPaintedGround
{
public:
    explicit Page(QColor preferred = kBrand)
        : wrapper(new QWidget(this))
        , control(new QPushButton("Go", wrapper))
        , other(new QPushButton("Other", this))
    {
        setFixedSize(200, 120);
        auto* inner = new QVBoxLayout(wrapper);
        inner->setContentsMargins(0, 0, 0, 0);
        inner->addWidget(control);
        wrapper->setGeometry(40, 30, 80, 30);
        other->setGeometry(40, 80, 80, 30);
        for (QPushButton* button : {control, other})
            button->setFocusPolicy(Qt::StrongFocus);
        mark = KSFocusMark::attach(control, [preferred] { return KSFocusMark::Shape{.color = preferred}; });
        show();
        activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(this));
        // The control starts without the focus, whatever the window handed out.
        other->setFocus(Qt::MouseFocusReason);
    }

    std::optional<QColor> groundColor() const override { return kGround; }

    // The page's pixel at `x` outside the control's left edge, halfway down.
    QColor besideTheControl(int x) const
    {
        const QPoint at = control->mapTo(this, QPoint(0, control->height() / 2)) + QPoint(x, 0);
        return const_cast<Page*>(this)->grab().toImage().pixelColor(at);
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), kGround); }

public:
    QWidget* wrapper;
    QPushButton* control;
    QPushButton* other;
    KSFocusMark* mark;
};

void focusIn(QWidget* control, Qt::FocusReason reason)
{
    // Qt sends no second focus-in to a widget that has the focus; the window handing the focus
    // back after an activation comes as its own event.
    if (control->hasFocus() && reason == Qt::ActiveWindowFocusReason) {
        QFocusEvent event(QEvent::FocusIn, reason);
        QCoreApplication::sendEvent(control, &event);
        return;
    }
    control->setFocus(reason);
}

} // namespace

TEST(KSFocusMark, ShowsForFocusTheKeyboardOrTheProgramBroughtNotForAClick)
{
    enum class Step
    {
        tab,
        backtab,
        program,
        mouse,
        reactivation,
        click,
        away,
        disable,
    };
    struct Case
    {
        const char* name;
        std::vector<Step> steps;
        bool shown;
    };
    const Case cases[] = {
        {"Tab", {Step::tab}, true},
        {"Backtab", {Step::backtab}, true},
        {"the program", {Step::program}, true},
        {"a click", {Step::mouse}, false},
        {"Tab, then a click on the control", {Step::tab, Step::click}, false},
        {"a click, then the window active again", {Step::mouse, Step::reactivation}, false},
        {"Tab, then the window active again", {Step::tab, Step::reactivation}, true},
        {"a click, then Tab away and back", {Step::mouse, Step::away, Step::tab}, true},
        {"Tab, then the focus elsewhere", {Step::tab, Step::away}, false},
        {"Tab, then disabled", {Step::tab, Step::disable}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Page page;
        for (const Step step : c.steps) {
            switch (step) {
            case Step::tab:
                focusIn(page.control, Qt::TabFocusReason);
                break;
            case Step::backtab:
                focusIn(page.control, Qt::BacktabFocusReason);
                break;
            case Step::program:
                page.control->setFocus();
                break;
            case Step::mouse:
                focusIn(page.control, Qt::MouseFocusReason);
                break;
            case Step::reactivation:
                focusIn(page.control, Qt::ActiveWindowFocusReason);
                break;
            case Step::click:
                QTest::mousePress(page.control, Qt::LeftButton);
                QTest::mouseRelease(page.control, Qt::LeftButton);
                break;
            case Step::away:
                page.other->setFocus(Qt::TabFocusReason);
                break;
            case Step::disable:
                page.control->setEnabled(false);
                break;
            }
        }
        EXPECT_EQ(page.mark->isShown(), c.shown);
        // Drawn just outside the control (a gap of 2, then the outline 2 wide), on the page.
        EXPECT_EQ(page.besideTheControl(-3), c.shown ? kBrand : kGround);
        EXPECT_EQ(page.besideTheControl(-1), kGround) << "the gap";
    }
}

TEST(KSFocusMark, TakesTheAskedColourWhereItStandsOutElseBlackOrWhite)
{
    struct Case
    {
        QColor preferred;
        QColor ground;
        QColor expected;
    };
    const Case cases[] = {
        {kBrand, Qt::white, kBrand},
        {kBrand, QColor(0x30, 0x30, 0x30), Qt::white},
        {Qt::white, QColor(0x1E, 0x35, 0x8C), Qt::white},
        // Grey on grey: the asked colour is lost; black stands out more than white there.
        {QColor(0x60, 0x60, 0x60), QColor(0x80, 0x80, 0x80), Qt::black},
        {QColor(0x40, 0x40, 0x40), Qt::black, Qt::white},
        // A translucent colour is never taken as it is.
        {QColor(0, 0, 0, 0x20), Qt::white, Qt::black},
        {QColor(), Qt::white, Qt::black},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.preferred.name(QColor::HexArgb) + " on " + c.ground.name()).toStdString());
        EXPECT_EQ(KSFocusMark::standingOut(c.preferred, c.ground), c.expected);
    }

    // On the page: a colour that does not stand out against its ground gives way.
    Page page(kGround.darker(105));
    page.control->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(page.besideTheControl(-3), QColor(Qt::black));
}

TEST(KSFocusMark, FollowsTheControlAndEndsWithIt)
{
    Page page;
    page.control->setFocus(Qt::TabFocusReason);
    page.wrapper->move(20, 10);
    EXPECT_EQ(page.besideTheControl(-3), kBrand) << "the mark moved along";

    page.wrapper->hide();
    EXPECT_FALSE(page.mark->isVisible());

    delete page.control;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(page.findChildren<KSFocusMark*>().isEmpty());
}

TEST(KSFocusMark, StaysInTheWindowOfItsControl)
{
    // A dialog of its own over the page: its marks are drawn in it, never on the page under it.
    Page page;
    QWidget dialog(&page, Qt::Dialog);
    auto* wrapper = new QWidget(&dialog);
    auto* button = new QPushButton("OK", wrapper);
    KSFocusMark* mark = KSFocusMark::attach(button, [] { return KSFocusMark::Shape{.color = kBrand}; });
    EXPECT_EQ(mark->window(), &dialog);
}
