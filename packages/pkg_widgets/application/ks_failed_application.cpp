#include "pkg_widgets/application/ks_failed_application.h"

#include "pkg_widgets/common/ks_text.h"
#include "pkg_widgets/extensions/text_style_extension.h"
#include "pkg_widgets/utils/ks_url_opener.h"

#include "pkg_core_ui/extensions/color_extension.h"
#include "pkg_themes/services/theme_applier.h"
#include "pkg_themes/utils/theme.h"

#include <QDesktopServices>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <algorithm>

namespace ks
{

namespace
{

constexpr int kBarHeight = 56;
constexpr int kBoxPadding = 16;

// The title bar of the failed application, in the standard theme's app-bar colours.
class FailedAppBar : public QWidget
{
public:
    FailedAppBar(KSText* title, QWidget* parent)
        : QWidget(parent)
    {
        setFixedHeight(kBarHeight);
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(16, 0, 16, 0);
        layout->addWidget(title, 1, Qt::AlignVCenter);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(rect(), toColor(ThemeData::standardLight().colorScheme.surface));
    }
};

// The message, as wide as its longest line: a word-wrapped QLabel would otherwise guess a width of
// its own and leave the rest of the text to lines the box has no room for.
class MessageLabel : public QLabel
{
public:
    QSize sizeHint() const override
    {
        const int width = naturalWidth();
        return {width, heightForWidth(width)};
    }

protected:
    void changeEvent(QEvent* event) override
    {
        if (event->type() == QEvent::FontChange)
            m_naturalWidth = -1;
        QLabel::changeEvent(event);
    }

private:
    // The narrowest width at which no line wraps. Every wrap adds a line, so that is the narrowest
    // width at which the text is as short as it gets.
    int naturalWidth() const
    {
        if (m_naturalWidth < 0 || m_naturalText != text()) {
            constexpr int kWidest = 1 << 20;
            const int unwrapped = heightForWidth(kWidest);
            int low = 1;
            int high = kWidest;
            while (low < high) {
                const int mid = low + (high - low) / 2;
                if (heightForWidth(mid) <= unwrapped)
                    high = mid;
                else
                    low = mid + 1;
            }
            m_naturalWidth = low;
            m_naturalText = text();
        }
        return m_naturalWidth;
    }

    mutable int m_naturalWidth = -1;
    mutable QString m_naturalText;
};

// The page under the title bar: the box in its middle, as wide as the box would be where the page
// has room, as wide as the page where it has not, and as high as its content at that width.
class CentredBox : public QWidget
{
public:
    explicit CentredBox(QWidget* box)
        : m_box(box)
    {
        box->setParent(this);
    }

    QSize sizeHint() const override { return m_box->sizeHint(); }

protected:
    bool event(QEvent* event) override
    {
        // The box asks for another size when its text or font changes.
        if (event->type() == QEvent::LayoutRequest)
            place();
        return QWidget::event(event);
    }

    void resizeEvent(QResizeEvent* event) override
    {
        place();
        QWidget::resizeEvent(event);
    }

private:
    void place()
    {
        const int boxWidth = std::min(m_box->sizeHint().width(), width());
        const int boxHeight = m_box->heightForWidth(boxWidth);
        // A box taller than the page starts at its top, so the message reads from its beginning.
        m_box->setGeometry((width() - boxWidth) / 2, std::max(0, (height() - boxHeight) / 2), boxWidth, boxHeight);
    }

    QWidget* m_box;
};

const QRegularExpression& linkPattern()
{
    // Web addresses first, so an '@' inside one does not start an e-mail address.
    static const QRegularExpression pattern(
        QStringLiteral(R"((?:https?://|www\.)[^\s<>"']+|[A-Za-z0-9._%+-]+@[A-Za-z0-9](?:[A-Za-z0-9-]*[A-Za-z0-9])?)"
                       R"((?:\.[A-Za-z0-9](?:[A-Za-z0-9-]*[A-Za-z0-9])?)+)"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

QString colorName(QRgb rgb)
{
    return QColor::fromRgba(rgb).name(QColor::HexRgb);
}

// The message as rich text of our own making: every character of it escaped, the addresses as links.
QString linkedHtml(const QString& message)
{
    QString html = QStringLiteral("<div style=\"white-space: pre-wrap;\">");
    qsizetype at = 0;
    for (const KSTextLink& link : KSFailedApplication::findLinks(message)) {
        html += message.mid(at, link.start - at).toHtmlEscaped();
        html += QStringLiteral("<a href=\"%1\"><span style=\"color: %2;\">%3</span></a>")
                    .arg(link.url.toString(QUrl::FullyEncoded).toHtmlEscaped(),
                         colorName(KSFailedApplication::kLinkColor), link.text.toHtmlEscaped());
        at = link.start + link.text.size();
    }
    html += message.mid(at).toHtmlEscaped();
    html += QStringLiteral("</div>");
    return html;
}

} // namespace

KSFailedApplication::KSFailedApplication(QString title, QString message, UrlOpener opener, QWidget* parent)
    : QWidget(parent)
    , m_title(std::move(title))
    , m_message(std::move(message))
    , m_opener(std::move(opener))
{
    // Independent of whatever theme and language the application would have had.
    const ThemeData& theme = ThemeData::standardLight();
    Theme::override(this, theme);
    setPalette(ThemeApplier::paletteFor(theme));
    setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    setWindowTitle(m_title);

    TextStyle titleStyle = theme.textTheme.titleLarge;
    titleStyle.color = theme.colorScheme.onSurface;
    m_titleText = new KSText(m_title, KSText::Options{titleStyle});
    auto* bar = new FailedAppBar(m_titleText, this);

    m_messageLabel = new MessageLabel;
    m_messageLabel->setTextFormat(Qt::RichText);
    m_messageLabel->setText(linkedHtml(m_message));
    m_messageLabel->setWordWrap(true);
    m_messageLabel->setOpenExternalLinks(false);
    m_messageLabel->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse);
    m_messageLabel->setFont(fontOver(m_messageLabel->font(), theme.textTheme.bodyMedium));
    QPalette labelPalette = m_messageLabel->palette();
    labelPalette.setColor(QPalette::WindowText, Qt::white);
    labelPalette.setColor(QPalette::Text, Qt::white);
    labelPalette.setColor(QPalette::Link, QColor::fromRgba(kLinkColor));
    labelPalette.setColor(QPalette::LinkVisited, QColor::fromRgba(kLinkColor));
    m_messageLabel->setPalette(labelPalette);
    connect(m_messageLabel, &QLabel::linkActivated, this, &KSFailedApplication::openLink);

    auto* box = new QWidget;
    box->setAutoFillBackground(true);
    QPalette boxPalette = box->palette();
    boxPalette.setColor(QPalette::Window, QColor::fromRgba(kBoxColor));
    box->setPalette(boxPalette);
    auto* boxLayout = new QVBoxLayout(box);
    boxLayout->setContentsMargins(kBoxPadding, kBoxPadding, kBoxPadding, kBoxPadding);
    boxLayout->addWidget(m_messageLabel);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(new CentredBox(box), 1);
}

std::vector<KSTextLink> KSFailedApplication::findLinks(const QString& text)
{
    std::vector<KSTextLink> links;
    auto matches = linkPattern().globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        QString written = match.captured(0);
        while (written.endsWith(QLatin1Char('.')))
            written.chop(1);
        if (written.isEmpty())
            continue;
        QUrl url;
        if (written.contains(QLatin1String("://")))
            url = QUrl(written);
        else if (written.startsWith(QLatin1String("www."), Qt::CaseInsensitive))
            url = QUrl(QStringLiteral("http://") + written);
        else
            url = QUrl(QStringLiteral("mailto:") + written);
        links.push_back(KSTextLink{match.capturedStart(0), written, url});
    }
    return links;
}

void KSFailedApplication::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), toColor(ThemeData::standardLight().scaffoldBackgroundColor));
}

void KSFailedApplication::openLink(const QString& href)
{
    const QUrl url(href);
    if (m_opener)
        m_opener(url);
    else if (KSUrlOpener::isWebAddress(url))
        KSUrlOpener::open(href);
    else if (url.scheme() == QLatin1String("mailto"))
        QDesktopServices::openUrl(url);
}

} // namespace ks
