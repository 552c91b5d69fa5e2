/*
 * Exercises the dialog widgets inside a themed Page. It covers KSDialog's frame size and the
 * placement of header, body and footer, its busy state, and the colours its parts take from the
 * dialog theme extension or, without it, from the colour scheme. Further tests check the layout
 * rules of KSDialogBody and KSDialogFooter and the one-time appear animation of
 * KSAnimationWrapper. Page applies a theme override, and when it shows a dialog it jumps the
 * wrapper's animation to its end and flushes events, so geometry and painting are final before the
 * checks. loginParts builds a header, a body with a text input and a footer with a spacer and a
 * button wired to a press counter. inFrame and clickAt turn widget positions into box coordinates
 * and real mouse clicks.
 */
#include "pkg_widgets/animations/ks_animation_wrapper.h"
#include "pkg_widgets/animations/ks_circular_progress_indicator.h"
#include "pkg_widgets/buttons/ks_filled_button.h"
#include "pkg_widgets/common/ks_heading.h"
#include "pkg_widgets/common/ks_text.h"
#include "pkg_widgets/dialog/ks_dialog.h"
#include "pkg_widgets/dialog/ks_dialog_body.h"
#include "pkg_widgets/dialog/ks_dialog_footer.h"
#include "pkg_widgets/dialog/ks_dialog_header.h"
#include "pkg_widgets/input/ks_input_field.h"
#include "pkg_widgets/input/ks_text_input.h"

#include "pkg_core_ui/extensions/color_extension.h"
#include "pkg_icons/widgets/ks_icon_theme.h"
#include "pkg_themes/extensions/ks_dialog_theme_extension.h"
#include "pkg_themes/themes/theme_default.h"
#include "pkg_themes/themes/theme_kestrane.h"
#include "pkg_themes/utils/theme.h"

#include "ks_testing_qt/pictures.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <gtest/gtest.h>

#include <cstdlib>

using ks::KSDialog;
using ks::KSDialogBody;
using ks::KSDialogFooter;
using ks::KSDialogHeader;
using ks::ThemeData;

namespace
{

// A page that shows a dialog in a theme of its own, its appear animation played.
class Page : public QWidget
{
public:
    // The page uses the light ThemeKestrane theme unless told otherwise. The layout built with
    // this page as parent becomes the page's layout, which show() fetches through layout().
    explicit Page(const ThemeData& theme = ks::ThemeKestrane::instance().light())
    {
        resize(500, 520);
        new QVBoxLayout(this);
        ks::Theme::override(this, theme);
    }

    KSDialog* show(KSDialog* dialog)
    {
        layout()->addWidget(dialog);
        QWidget::show();
        // The page is shown first because the wrapper starts its appear animation on the first
        // show, as the KSAnimationWrapper test shows. Jumping to kDurationMs then leaves it in its
        // played state, and processEvents lets layout and painting settle before any check.
        dialog->wrapper()->animation()->setCurrentTime(ks::KSAnimationWrapper::kDurationMs);
        QApplication::processEvents();
        return dialog;
    }
};

struct LoginParts
{
    KSDialogHeader* header;
    KSDialogBody* body;
    KSDialogFooter* footer;
    ks::KSTextInput* input;
    ks::KSFilledButton* button;
};

LoginParts loginParts(int* pressed)
{
    // pressed counts button presses, so a test can tell whether a click reached the button; the
    // input's onSubmitted does nothing.
    LoginParts parts{};
    parts.input = new ks::KSTextInput({.label = ks::fixedText("Username"), .onSubmitted = [] {}});
    parts.button = new ks::KSFilledButton(
        {.onPressed = [pressed] { ++*pressed; }, .label = ks::fixedText("Login"), .color = Qt::darkGreen});
    parts.header = new KSDialogHeader(ks::fixedText("Login"));
    parts.body = new KSDialogBody({parts.input});
    parts.footer = new KSDialogFooter({KSDialogFooter::spacer(), parts.button});
    return parts;
}

QRect inFrame(const KSDialog* dialog, const QWidget* part)
{
    // Subtracting the box's top-left measures positions from the decorated box itself rather than
    // from the frame widget, whose edges also hold the shadow's room.
    const QPoint topLeft = part->mapTo(dialog->frame(), QPoint(0, 0)) - dialog->frame()->boxRect().topLeft().toPoint();
    return {topLeft, part->size()};
}

void clickAt(QWidget* target)
{
    // The click goes to the window at the target's centre rather than to the target, so whichever
    // widget is topmost there receives it; the busy test relies on this to see clicks swallowed.
    const QPoint at = target->mapTo(target->window(), target->rect().center());
    QTest::mouseClick(target->window()->windowHandle(), Qt::LeftButton, {}, at);
    QApplication::processEvents();
}

ThemeData withoutDialogExtension()
{
    ThemeData theme = ks::ThemeKestrane::instance().light();
    ThemeData::ExtensionList kept;
    for (const auto& extension : theme.extensions()) {
        // Only KSDialogThemeExtension is dropped and every other extension is kept, so the dialog
        // parts fall back to the colour scheme while the rest of the theme is unchanged.
        if (!dynamic_cast<const ks::KSDialogThemeExtension*>(extension.get()))
            kept.push_back(extension);
    }
    return theme.withExtensions(kept);
}

} // namespace

TEST(KSDialog, FrameIs22HigherThanAskedWithTheBodyBetweenHeaderAndFooter)
{
    // Two heights show the layout follows the asked height. With 360 the frame box is 382 high,
    // the body 382 - 144 = 238 and the footer starts at 310. With 340 these are 362, 218 and 290.
    for (const double height : {360.0, 340.0}) {
        SCOPED_TRACE(height);
        Page page;
        int pressed = 0;
        const LoginParts parts = loginParts(&pressed);
        auto* dialog = page.show(new KSDialog(
            {.width = 320, .height = height, .footer = parts.footer, .body = parts.body, .header = parts.header}));
        // The dialog's key is the product of its width and height, 115200 for 320 by 360.
        EXPECT_EQ(dialog->key(), 320 * height);
        EXPECT_EQ(dialog->frame()->boxRect().size(), QSizeF(320, height + 22));
        EXPECT_EQ(inFrame(dialog, parts.header), QRect(0, 0, 320, 72));
        EXPECT_EQ(inFrame(dialog, parts.body), QRect(0, 72, 320, height + 22 - 144));
        EXPECT_EQ(inFrame(dialog, parts.footer), QRect(0, height + 22 - 72, 320, 72));
        // The frame stands in the middle of the page.
        const QPoint centre = dialog->frame()->mapTo(&page, dialog->frame()->boxRect().center().toPoint());
        // A tolerance of 1 allows for the box centre being rounded to whole pixels.
        EXPECT_NEAR(centre.x(), page.width() / 2, 1);
        EXPECT_NEAR(centre.y(), page.height() / 2, 1);
        // The appear animation draws a picture of what it wraps in every frame: the frame and the
        // room of its shadow, never the whole page around it.
        const QSize frame = dialog->frame()->size();
        EXPECT_LE(dialog->wrapper()->width(), frame.width() + 10);
        EXPECT_LE(dialog->wrapper()->height(), frame.height() + 10);
        // The frame widget is larger than the box by the shadow's room, so the wrapper may exceed
        // the frame by up to 10. The bound of 400 against the 500-wide page rules out a wrapper
        // stretched across the page.
        EXPECT_LT(dialog->wrapper()->width(), page.width() - 100);
    }
}

TEST(KSDialog, WithoutPartsIsAnEmptyFrameOfTheSameSize)
{
    Page page;
    auto* dialog = page.show(new KSDialog({.width = 320, .height = 360}));
    // With no parts the frame keeps the 22 extra pixels: 360 asked, 382 drawn.
    EXPECT_EQ(dialog->frame()->boxRect().size(), QSizeF(320, 382));
    EXPECT_EQ(dialog->header(), nullptr);
    EXPECT_EQ(dialog->body(), nullptr);
    EXPECT_EQ(dialog->footer(), nullptr);
    // The box shows the theme's dialog background, with rounded corners and a shadow.
    const QImage image = dialog->frame()->grab().toImage();
    const QPointF box = dialog->frame()->boxRect().topLeft();
    const QColor background = ks::toColor(ks::ThemeKestrane::instance().light().dialogBackgroundColor);
    // (160,191) is the middle of the 320 by 382 box, clear of any rounding; the box's very
    // top-left pixel is cut off by the rounded corner.
    EXPECT_EQ(image.pixelColor(box.x() + 160, box.y() + 191), background);
    EXPECT_NE(image.pixelColor(box.x(), box.y()), background);
}

TEST(KSDialog, BusyDimsTheContentShowsTheSpinnerAndSwallowsClicks)
{
    Page page;
    int pressed = 0;
    const LoginParts parts = loginParts(&pressed);
    auto* dialog = page.show(new KSDialog({.width = 320,
                                           .height = 360,
                                           .footer = parts.footer,
                                           .body = parts.body,
                                           .header = parts.header,
                                           .busy = true}));
    // The busy option alone puts the dialog in the busy state before any setBusy call.
    EXPECT_DOUBLE_EQ(dialog->contentOpacity(), KSDialog::kBusyOpacity);
    ASSERT_TRUE(dialog->progressIndicator()->isVisible());
    EXPECT_EQ(dialog->progressIndicator()->options().color, QColor::fromRgba(0xFF4CAF50));
    // The spinner in the middle of the frame.
    EXPECT_EQ(inFrame(dialog, dialog->progressIndicator()).center(), QRect(0, 0, 320, 382).center());

    clickAt(parts.button->button());
    EXPECT_EQ(pressed, 0);
    // Focus is cleared first, so that missing focus afterwards can only be due to the swallowed
    // click, not to state left from before.
    parts.input->field()->lineEdit()->clearFocus();
    clickAt(parts.input->field()->lineEdit());
    EXPECT_FALSE(parts.input->field()->lineEdit()->hasFocus());

    dialog->setBusy(false);
    EXPECT_DOUBLE_EQ(dialog->contentOpacity(), 1.0);
    EXPECT_FALSE(dialog->progressIndicator()->isVisible());
    clickAt(parts.button->button());
    EXPECT_EQ(pressed, 1);
    clickAt(parts.input->field()->lineEdit());
    EXPECT_TRUE(parts.input->field()->lineEdit()->hasFocus());

    // Busy again: the keyboard still reaches the focused field; the mouse does not.
    dialog->setBusy(true);
    // keyClicks sends the keys straight to the line edit, which still has focus from the earlier
    // click, so typing works while busy.
    QTest::keyClicks(parts.input->field()->lineEdit(), "jan");
    EXPECT_EQ(parts.input->text(), "jan");
    clickAt(parts.button->button());
    EXPECT_EQ(pressed, 1);
}

TEST(KSDialog, PartsTakeTheirColoursFromTheDialogExtension)
{
    const ThemeData& theme = ks::ThemeKestrane::instance().light();
    // The test needs the light theme to carry the extension; without it, the test would exercise
    // the fallback instead.
    const auto* extension = theme.ext<ks::KSDialogThemeExtension>();
    ASSERT_NE(extension, nullptr);
    Page page(theme);
    int pressed = 0;
    const LoginParts parts = loginParts(&pressed);
    page.show(new KSDialog(
        {.width = 320, .height = 360, .footer = parts.footer, .body = parts.body, .header = parts.header}));

    EXPECT_EQ(parts.header->backgroundColor(), ks::toColor(*extension->headerBackgroundColor));
    // The extension's white reads at 2.6 to 1 on Kestrane's light blue: the header's title takes
    // the nearest grey that reads at 4.5 to 1, its icons the nearest that reads at 3 to 1.
    EXPECT_EQ(ks::toColor(*extension->headerForegroundColor), QColor(Qt::white));
    EXPECT_EQ(parts.header->textColor(),
              ks::readableOn(ks::toColor(*extension->headerForegroundColor), parts.header->backgroundColor(),
                             ks::kTextContrast));
    EXPECT_EQ(parts.header->textColor().red(), parts.header->textColor().blue()) << "a grey, as white is";
    EXPECT_GE(ks::contrastRatio(parts.header->textColor(), parts.header->backgroundColor()), 4.5);
    EXPECT_EQ(parts.header->iconColor(),
              ks::readableOn(ks::toColor(*extension->headerForegroundColor), parts.header->backgroundColor(),
                             ks::kGraphicContrast));
    EXPECT_GE(ks::contrastRatio(parts.header->iconColor(), parts.header->backgroundColor()), 3.0);
    EXPECT_EQ(parts.body->backgroundColor(), QColor(Qt::white));
    EXPECT_EQ(parts.footer->backgroundColor(), QColor::fromRgba(0xFFCFCFCF));

    // What is drawn: the title in the header's foreground on its background.
    const auto* title = parts.header->heading()->findChild<ks::KSText*>();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->palette().color(title->foregroundRole()), parts.header->textColor());
    EXPECT_EQ(ks::KSIconTheme::of(parts.header->heading()).color, parts.header->iconColor());
    const QImage header = parts.header->grab().toImage();
    // A pixel 5 from the right edge at mid-height lies away from the title text, so it shows the
    // plain header background.
    EXPECT_EQ(header.pixelColor(header.width() - 5, header.height() / 2), parts.header->backgroundColor());
    // The top corners are rounded.
    EXPECT_NE(header.pixelColor(0, 0), parts.header->backgroundColor());
    const QImage footer = parts.footer->grab().toImage();
    EXPECT_EQ(footer.pixelColor(5, 5), parts.footer->backgroundColor());
    // The footer's bottom-left pixel differs from its background, so its bottom corners are
    // rounded, while (5,5) near its top shows the plain fill.
    EXPECT_NE(footer.pixelColor(0, footer.height() - 1), parts.footer->backgroundColor());
}

TEST(KSDialog, PartsFallBackToTheColourSchemeWithoutADialogExtension)
{
    const ThemeData theme = withoutDialogExtension();
    ASSERT_EQ(theme.ext<ks::KSDialogThemeExtension>(), nullptr);
    Page page(theme);
    int pressed = 0;
    const LoginParts parts = loginParts(&pressed);
    page.show(new KSDialog(
        {.width = 320, .height = 360, .footer = parts.footer, .body = parts.body, .header = parts.header}));

    // Without the extension the header takes the scheme's secondary colour. The text starts from
    // onPrimary and the icons from onSecondary, each adjusted by readableOn to the contrast it
    // needs.
    EXPECT_EQ(parts.header->backgroundColor(), ks::toColor(theme.colorScheme.secondary));
    // The scheme's colours, or the nearest shades of them that read on the header.
    const QColor header = parts.header->backgroundColor();
    EXPECT_EQ(parts.header->textColor(),
              ks::readableOn(ks::toColor(theme.colorScheme.onPrimary), header, ks::kTextContrast));
    EXPECT_EQ(parts.header->iconColor(),
              ks::readableOn(ks::toColor(theme.colorScheme.onSecondary), header, ks::kGraphicContrast));
    EXPECT_GE(ks::contrastRatio(parts.header->textColor(), header), 4.5);
    EXPECT_EQ(parts.body->backgroundColor(), ks::toColor(theme.dialogBackgroundColor));
    EXPECT_EQ(parts.footer->backgroundColor(), ks::toColor(theme.primaryColor));
}

TEST(KSDialog, HeaderFollowsAThemeChange)
{
    Page page(withoutDialogExtension());
    auto* header = new KSDialogHeader(ks::fixedText("Login"));
    page.show(new KSDialog({.width = 320, .height = 360, .header = header}));
    // Starts under the theme without the extension, so the header shows the scheme's secondary
    // colour.
    EXPECT_EQ(header->decoration().color, ks::toColor(withoutDialogExtension().colorScheme.secondary));

    const ThemeData& kestrane = ks::ThemeKestrane::instance().dark();
    // The dark theme is applied while the header is already shown, so its colours must follow
    // without the dialog being rebuilt.
    ks::Theme::override(&page, kestrane);
    const auto* extension = kestrane.ext<ks::KSDialogThemeExtension>();
    EXPECT_EQ(header->decoration().color, ks::toColor(*extension->headerBackgroundColor));
    const auto* title = header->heading()->findChild<ks::KSText*>();
    // The title is compared with the extension's foreground as written, not with a readableOn
    // result.
    EXPECT_EQ(title->palette().color(title->foregroundRole()), ks::toColor(*extension->headerForegroundColor));
}

TEST(KSDialogBody, ChildrenStandCentredAlongItsHeightAtTheStartAcross)
{
    Page page;
    auto* box = new QWidget;
    box->setFixedSize(50, 20);
    // gap(40) adds 40 pixels of empty space under the 20-high box, so the pair is 60 high.
    auto* body = new KSDialogBody({box, KSDialogBody::gap(40)});
    page.show(new KSDialog({.width = 320, .height = 360, .body = body}));
    // A flex of 1 lets the body take the height left between header and footer.
    EXPECT_EQ(body->flex(), 1);
    EXPECT_EQ(box->x(), KSDialogBody::kPadding);
    // The box and the gap, 60 high together, in the middle of the body.
    EXPECT_EQ(box->y(), (body->height() - 60) / 2);
}

TEST(KSDialogFooter, RowStartsAtTheLeftAndASpacerPushesTheRestRight)
{
    Page page;
    auto* left = new QWidget;
    left->setFixedSize(40, 20);
    auto* right = new QWidget;
    right->setFixedSize(60, 20);
    auto* alone = new QWidget;
    alone->setFixedSize(30, 20);
    // spacer() takes up the free width of the row, so the children after it are pushed to the
    // right end.
    auto* footer = new KSDialogFooter({left, KSDialogFooter::spacer(), right});
    auto* single = new KSDialogFooter({alone});
    page.show(new KSDialog({.width = 320, .height = 360, .footer = footer}));
    // The single-child footer is placed in a plain 320 by 72 window of its own, to check the row's
    // start without a dialog around it.
    QWidget other;
    auto* otherLayout = new QVBoxLayout(&other);
    otherLayout->addWidget(single);
    other.resize(320, 72);
    other.show();
    QApplication::processEvents();

    // left_ gives a child's x position in its footer's coordinates.
    auto left_ = [](const QWidget* w, const QWidget* footer) { return w->mapTo(footer, QPoint(0, 0)).x(); };
    EXPECT_EQ(left_(left, footer), KSDialogFooter::kPadding);
    EXPECT_EQ(left_(right, footer) + right->width(), footer->width() - KSDialogFooter::kPadding);
    // The 20-high child is centred vertically in the footer's kHeight.
    EXPECT_EQ(right->mapTo(footer, QPoint(0, 0)).y(), (KSDialogFooter::kHeight - 20) / 2);
    EXPECT_EQ(left_(alone, single), KSDialogFooter::kPadding);
}

TEST(KSDialogFooter, AFilledButtonTallerThanTheRowIsDrawnWholeInIt)
{
    // 50 high under a base theme's button extension, 40 as the toolkit's smallest: both more than the
    // 32 between the footer's paddings.
    const QColor green = QColor::fromRgba(0xFF198754);
    const struct
    {
        const char* name;
        const ThemeData& theme;
    } themes[] = {
        {"base", ks::ThemeKestrane::instance().light()},
        {"default", ks::ThemeDefault::instance().light()},
    };
    for (const auto& t : themes) {
        SCOPED_TRACE(t.name);
        Page page(t.theme);
        auto* button = new ks::KSFilledButton({.onPressed = [] {}, .label = ks::fixedText("Login"), .color = green});
        auto* footer = new KSDialogFooter({KSDialogFooter::spacer(), button});
        page.show(new KSDialog({.width = 320, .height = 360, .footer = footer}));
        ks::testing::savePicture(page, QString("dialog_footer_filled_button_") + t.name);

        const int padding = KSDialogFooter::kPadding;
        // content is the footer less kPadding on every side; the button's surface must lie inside
        // it and fill its whole height.
        const QRect content = footer->rect().marginsRemoved(QMargins(padding, padding, padding, padding));
        const QRect surface(button->button()->mapTo(footer, QPoint(0, 0)), button->button()->size());
        EXPECT_TRUE(content.contains(surface)) << "the button within the footer's content";
        EXPECT_EQ(surface.height(), content.height());

        // Its fill reaches its bottom edge, at both ends and in the middle.
        const QColor fill = t.theme.filledButtonStyle ? green : ks::toColor(t.theme.colorScheme.primary);
        const QImage image = footer->grab().toImage();
        // One row above the surface's bottom edge, so the samples show whether the fill reaches
        // down that far.
        const int y = surface.bottom() - 1;
        // Points half the button's height in from each end, plus the centre, sample the fill clear
        // of its rounded ends. Colours are compared by name(), which holds only the RGB value and
        // prints readably on failure.
        for (int x :
             {surface.left() + surface.height() / 2, surface.center().x(), surface.right() - surface.height() / 2})
            EXPECT_EQ(image.pixelColor(x, y).name().toStdString(), fill.name().toStdString()) << "at " << x;
    }
}

TEST(KSAnimationWrapper, ChildComesInOnceOverHalfASecondOnTheEaseCurve)
{
    QWidget window;
    window.resize(400, 400);
    auto* child = new QWidget;
    child->setAutoFillBackground(true);
    QPalette palette;
    palette.setColor(QPalette::Window, Qt::red);
    child->setPalette(palette);
    auto* wrapper = new ks::KSAnimationWrapper(child);
    (new QVBoxLayout(&window))->addWidget(wrapper);

    // Before the window is shown the animation has not started; showing the window starts the run.
    EXPECT_EQ(wrapper->progress(), 0);
    EXPECT_EQ(wrapper->animation()->duration(), 500);
    EXPECT_EQ(wrapper->animation()->state(), QAbstractAnimation::Stopped);
    window.show();
    QApplication::processEvents();
    EXPECT_EQ(wrapper->animation()->state(), QAbstractAnimation::Running);

    wrapper->animation()->setCurrentTime(0);
    EXPECT_EQ(wrapper->opacity(), 0);
    // At time 0 the child is invisible and 150 pixels away from its place, so nothing red can show
    // at the window's centre.
    EXPECT_EQ(wrapper->offset(), 150);
    // Nothing of the child shows yet.
    EXPECT_NE(window.grab().toImage().pixelColor(200, 200), QColor(Qt::red));

    wrapper->animation()->setCurrentTime(250);
    // Halfway in time the eased progress is about 0.80, so the scale is about 0.80 and the offset
    // about (1 - 0.80) * 150 = 30.
    const double eased = ks::KSAnimationWrapper::easeCurve().valueForProgress(0.5);
    EXPECT_NEAR(eased, 0.80, 0.01); // the ease curve is well ahead halfway
    EXPECT_DOUBLE_EQ(wrapper->progress(), eased);
    EXPECT_DOUBLE_EQ(wrapper->scale(), eased);
    EXPECT_DOUBLE_EQ(wrapper->offset(), (1 - eased) * 150);

    // processEvents lets the wrapper react to the end of the run before the checks.
    wrapper->animation()->setCurrentTime(500);
    QApplication::processEvents();
    EXPECT_EQ(wrapper->progress(), 1);
    EXPECT_EQ(wrapper->offset(), 0);
    // Played: the child paints by itself again, wholly.
    EXPECT_EQ(child->graphicsEffect(), nullptr);
    const QImage image = window.grab().toImage();
    EXPECT_EQ(image.pixelColor(200, 200), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(child->mapTo(&window, QPoint(1, 1))), QColor(Qt::red));

    // Shown again later: no second play.
    window.hide();
    window.show();
    QApplication::processEvents();
    // The animation stays stopped at progress 1 on the second show, so the appear effect plays
    // only once per wrapper.
    EXPECT_EQ(wrapper->animation()->state(), QAbstractAnimation::Stopped);
    EXPECT_EQ(wrapper->progress(), 1);
}
