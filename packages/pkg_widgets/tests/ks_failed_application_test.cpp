/*
 * Tests a window that shows a title and a message in a red box: how addresses are found in the
 * message text, how the message is shown with clickable links, where the box is drawn, and how the
 * box fits as the window is resized. A clicked link goes to the opener given to the constructor,
 * or to the global KSUrlOpener handler when none is given.
 */
#include "pkg_widgets/application/ks_failed_application.h"
#include "pkg_widgets/common/ks_text.h"
#include "pkg_widgets/utils/ks_url_opener.h"

#include "ks_testing_qt/pictures.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QLabel>
#include <QLocale>
#include <QRegularExpression>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

using ks::KSFailedApplication;

namespace
{

// Renders the label's rich text through a QTextDocument to get what the reader sees, so escaped
// characters such as &lt; come back as <.
QString plainTextOf(const QLabel& label)
{
    QTextDocument document;
    document.setHtml(label.text());
    return document.toPlainText();
}

TEST(KSFailedApplication, FindsWebAndMailAddressesAsWritten)
{
    const struct
    {
        QString text;
        // Each pair is the link text as it appears in the message, then the URL it opens as. The
        // order must match the order findLinks returns.
        std::vector<std::pair<QString, QString>> links; // as written, opened as
    } cases[] = {
        {"Use 'brew install poppler' to install Poppler PDF utilities.", {}},
        {"https://brew.sh\nUse the instructions to install.", {{"https://brew.sh", "https://brew.sh"}}},
        {"Look here: https://www.qt.io.", {{"https://www.qt.io", "https://www.qt.io"}}},
        {"Go to 'https://www.mono-project.com' and follow the directions",
         {{"https://www.mono-project.com", "https://www.mono-project.com"}}},
        {"See www.example.com/a?b=1 or mail help@example.co.uk.",
         {{"www.example.com/a?b=1", "http://www.example.com/a?b=1"},
          {"help@example.co.uk", "mailto:help@example.co.uk"}}},
        {"http://host/x@y.z/path", {{"http://host/x@y.z/path", "http://host/x@y.z/path"}}},
    };
    for (const auto& c : cases) {
        std::vector<std::pair<QString, QString>> found;
        for (const ks::KSTextLink& link : KSFailedApplication::findLinks(c.text)) {
            // A link's start offset must point at its own text in the message, not only at
            // matching text somewhere else.
            EXPECT_EQ(c.text.mid(link.start, link.text.size()), link.text);
            found.emplace_back(link.text, link.url.toString());
        }
        // The whole vector is compared, so any extra link also fails; the first case expects none
        // at all.
        EXPECT_EQ(found, c.links) << c.text.toStdString();
    }
}

TEST(KSFailedApplication, ShowsTheTitleAndTheMessageWithClickableHints)
{
    const QString message = "https://brew.sh\nUse the instructions to install.\n\n"
                            "Use 'brew install exiftool' to install <Exiftool> & more.\n";
    std::vector<QUrl> opened;
    KSFailedApplication app("KORVEL - shop duplicates (Tessel 3.0)", message,
                            [&opened](const QUrl& url) { opened.push_back(url); });
    EXPECT_EQ(app.windowTitle(), "KORVEL - shop duplicates (Tessel 3.0)");
    EXPECT_EQ(app.titleText()->text(), "KORVEL - shop duplicates (Tessel 3.0)");
    EXPECT_EQ(app.titleText()->textFormat(), Qt::PlainText);
    EXPECT_EQ(app.locale(), QLocale(QLocale::English, QLocale::UnitedStates));

    // Every character of the message is shown as written (markup in it stays text), but for the
    // line feed that ends the gathered hints, which would only add an empty line.
    const QLabel& label = *app.messageLabel();
    // chopped(1) drops the message's final line feed, which the label does not show.
    EXPECT_EQ(plainTextOf(label), message.chopped(1));
    EXPECT_TRUE(label.textInteractionFlags().testFlag(Qt::TextSelectableByMouse));
    EXPECT_TRUE(label.textInteractionFlags().testFlag(Qt::LinksAccessibleByMouse));

    const auto href = QRegularExpression(R"re(href="([^"]+)")re").match(label.text());
    ASSERT_TRUE(href.hasMatch());
    // Emitting the signal directly stands for a click on the link, so no mouse position has to be
    // worked out.
    emit app.messageLabel()->linkActivated(href.captured(1));
    EXPECT_EQ(opened, std::vector<QUrl>{QUrl("https://brew.sh")});

    // Without an opener of its own a web address goes to the kit's URL opener.
    std::vector<QUrl> system;
    // The handler is global state, so it is cleared again before the checks and later tests do not
    // see it.
    ks::KSUrlOpener::setHandler([&system](const QUrl& url) {
        system.push_back(url);
        return true;
    });
    KSFailedApplication plain("Title", message);
    emit plain.messageLabel()->linkActivated(href.captured(1));
    ks::KSUrlOpener::setHandler({});
    EXPECT_EQ(system, std::vector<QUrl>{QUrl("https://brew.sh")});
}

TEST(KSFailedApplication, DrawsTheMessageWhiteOnARedBoxCentredOnThePage)
{
    KSFailedApplication app("Title", "Nothing to link here.", [](const QUrl&) {});
    app.resize(800, 600);
    app.show();
    const QImage image = app.grab().toImage();
    // kBoxColor is an RGBA value. The loop joins every pixel that matches it exactly into the
    // box's bounding rectangle.
    const QColor red = QColor::fromRgba(KSFailedApplication::kBoxColor);
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == red)
                box |= QRect(x, y, 1, 1);
    ASSERT_FALSE(box.isEmpty());
    EXPECT_NEAR(box.center().x(), 400, 2);
    // Centred in the 544 pixels below the top 56: 56 + 544 / 2 = 328.
    EXPECT_NEAR(box.center().y(), 56 + (600 - 56) / 2, 2);
    // 16 of padding around the text, which is white.
    const QRect text = app.messageLabel()->geometry().translated(app.messageLabel()->parentWidget()->pos());
    EXPECT_EQ(text.left() - box.left(), 16);
    int white = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            white += qRed(image.pixel(x, y)) > 230 && qGreen(image.pixel(x, y)) > 230 && qBlue(image.pixel(x, y)) > 230;
    EXPECT_GT(white, 20);
}

TEST(KSFailedApplication, TheBoxHoldsEveryLineOfTheMessageAtAnyWindowWidth)
{
    const struct
    {
        const char* name;
        QString message;
    } messages[] = {
        {"hints",
         "https://exiftool.org\nUse 'brew install exiftool' to install Exiftool.\n\n"
         "https://github.com/danielgatis/rembg\nUse 'pip install rembg[cli]' to install rembg,\n"
         "or 'pip install rembg[gpu,cli]' to install rembg with CUDA support.\n"},
        {"one_line", "No address in this message at all."},
    };
    // One window resized in turn: the box follows every new width.
    const QSize sizes[] = {{1280, 720}, {420, 720}, {1280, 720}, {300, 500}};
    for (const auto& m : messages) {
        KSFailedApplication app("Title", m.message, [](const QUrl&) {});
        QLabel& label = *app.messageLabel();
        QWidget& box = *label.parentWidget();
        app.show();
        for (const QSize& size : sizes) {
            SCOPED_TRACE(std::string(m.name) + " at " + std::to_string(size.width()));
            app.resize(size);
            // The window system may apply the resize later, so events are run in 10 ms steps until
            // the size arrives or 5 s pass.
            for (QDeadlineTimer deadline(5000); app.size() != size && !deadline.hasExpired();)
                QApplication::processEvents(QEventLoop::AllEvents, 10);
            // One more pass lets the layout settle for the new size.
            QApplication::processEvents();
            ks::testing::savePicture(
                app, QString("failed_application_%1_%2x%3").arg(m.name).arg(size.width()).arg(size.height()));

            const QRect boxRect(box.mapTo(&app, QPoint(0, 0)), box.size());
            const QRect labelRect(label.mapTo(&app, QPoint(0, 0)), label.size());
            EXPECT_TRUE(app.rect().contains(boxRect)) << "box inside the window";
            EXPECT_TRUE(boxRect.contains(labelRect)) << "text inside the box";
            // The label must be at least as tall as its text needs at its current width, so no
            // wrapped line is cut off.
            EXPECT_GE(label.height(), label.heightForWidth(label.width())) << "room for every wrapped line";
            // Wrapped only where the window is too narrow for the longest line.
            const bool wraps = label.heightForWidth(label.width()) > label.heightForWidth(100000);
            EXPECT_EQ(wraps, boxRect.width() == app.width());
            // The red of the box behind the whole text, its last line too.
            const QImage image = app.grab().toImage();
            const QColor red = QColor::fromRgba(KSFailedApplication::kBoxColor);
            // Pixels 2 in from the box's bottom-left and top-right corners must be red, so the red
            // spans the whole text, down to its last line.
            EXPECT_EQ(image.pixelColor(boxRect.left() + 2, boxRect.bottom() - 2), red);
            EXPECT_EQ(image.pixelColor(boxRect.right() - 2, boxRect.top() + 2), red);
        }
    }
}

} // namespace
