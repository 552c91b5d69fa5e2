#include "pkg_widgets/common/ks_about_dialog.h"

#include "pkg_widgets/buttons/ks_icon_button.h"
#include "pkg_widgets/common/ks_about.h"
#include "pkg_widgets/common/ks_heading.h"
#include "pkg_widgets/common/ks_scrollbar.h"
#include "pkg_widgets/common/ks_text.h"
#include "pkg_widgets/dialog/ks_dialog.h"
#include "pkg_widgets/dialog/ks_dialog_body.h"
#include "pkg_widgets/dialog/ks_dialog_footer.h"
#include "pkg_widgets/dialog/ks_dialog_header.h"
#include "pkg_widgets/extensions/text_style_extension.h"
#include "pkg_widgets/l10n/pkg_widgets_text.h"

#include "pkg_core_ui/extensions/color_extension.h"
#include "pkg_core_ui/utils/ks_refresh.h"
#include "pkg_core_ui/widgets/ks_accessible.h"
#include "pkg_core_ui/widgets/ks_focus_mark.h"
#include "pkg_themes/utils/theme.h"
#include "pkg_themes/utils/theme_colors.h"

#include "ks_platform_qt/license_registry.h"
#include "ks_platform_qt/window_system.h"

#include <QAbstractButton>
#include <QEvent>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>
#include <cctype>

namespace ks
{
namespace
{

constexpr int kLogoSize = 64;
constexpr RGB kGrey = argb(0xFF9E9E9E);

// One short line of the body.
KSText* line(const QString& text, std::optional<TextStyle> style = std::nullopt)
{
    return new KSText(text, KSText::Options{.style = std::move(style), .softWrap = false});
}

} // namespace

const QString KSAboutDialog::kMaker = QStringLiteral("Kestrane");

KSAboutDialog::KSAboutDialog(QString title, const KSBuildVersion& buildVersion, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , m_title(std::move(title))
{
    setAttribute(Qt::WA_DeleteOnClose);
    // Only the frame shows, its rounded corners and shadow standing on what is below, where the
    // window system blends. Where it cannot (X11 without a compositor) the translucent pixels
    // would show black: the frame stands on the window colour instead.
    const bool blends = WindowSystem::blendsTranslucentWindows();
    setAttribute(Qt::WA_TranslucentBackground, blends);
    setAutoFillBackground(!blends);

    auto* logoLabel = new QLabel;
    logoLabel->setPixmap(logo(kLogoSize, devicePixelRatioF()));
    logoLabel->setFixedSize(kLogoSize, kLogoSize);

    m_name = line(QString::fromStdString(buildVersion.name()), TextStyle{.fontSize = 16, .fontWeight = 700});
    m_version = line(QString::fromStdString(buildVersion.version() + ", " + buildVersion.revision()));
    m_build = line(QString::fromStdString(buildVersion.build()));
    m_legal = line(legalLine(buildVersion), TextStyle{.fontSize = 12, .color = kGrey});

    auto* texts = new QVBoxLayout;
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(4);
    texts->addWidget(m_name);
    texts->addSpacing(8);
    texts->addWidget(m_version);
    texts->addWidget(m_build);
    texts->addSpacing(16);
    texts->addWidget(m_legal);

    auto* info = new QWidget;
    auto* infoColumn = new QVBoxLayout(info);
    infoColumn->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout;
    // In the middle of the body's height.
    infoColumn->addStretch(1);
    infoColumn->addLayout(row);
    infoColumn->addStretch(1);
    row->setSpacing(20);
    row->addWidget(logoLabel, 0, Qt::AlignTop);
    row->addLayout(texts, 1);

    m_licencesView = makeLicencesView();
    m_pages = new QStackedWidget;
    m_pages->addWidget(info);
    m_pages->addWidget(m_licencesView);
    // The body's whole room, so that the licences can scroll in it.
    m_pages->setFixedHeight(static_cast<int>(kHeight + KSDialog::kExtraHeight - KSDialogHeader::kHeight
                                             - KSDialogFooter::kHeight - 2 * KSDialogBody::kPadding));

    m_close = new KSIconButton(KSIcons::close, KSIconButton::Options{.onTap = [this] { close(); }});
    m_licences = new KSIconButton(KSIcons::fileContent,
                                  KSIconButton::Options{.onTap = [this] { showLicences(!showsLicences()); }});
    m_licences->setVisible(!LicenseRegistry::licenses().empty());
    // To screen readers a button that shows and hides the licence texts: expanded while they show.
    QAbstractButton* licences = m_licences->button();
    KSAccessible::attach(licences,
                         {.press = [licences] { licences->click(); }, .expanded = [this] { return showsLicences(); }});

    m_frame = new KSDialog(KSDialog::Options{
        .width = kWidth,
        .height = kHeight,
        .footer = new KSDialogFooter({m_licences, KSDialogFooter::spacer(), m_close}),
        .body = new KSDialogBody({m_pages}),
        .header = new KSDialogHeader([this] { return PkgWidgetsText::of(this)->about(m_title); }),
    });

    // To readers the window is the dialog, named by the same title: its frame is only its content.
    KSAccessible::attach(m_frame, {.role = QAccessible::Client});

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_frame);
    refresh();
    nameButtons();
}

void KSAboutDialog::nameButtons()
{
    // Icons alone: named for screen readers, with what they do, in the language of the scope above;
    // the dialog by its header.
    const auto texts = PkgWidgetsText::ofOrEnglish(this);
    setAccessibleName(texts->about(m_title));
    m_close->button()->setAccessibleName(texts->close());
    m_close->button()->setAccessibleDescription(texts->closeDescription());
    m_licences->button()->setAccessibleName(texts->licences());
    m_licences->button()->setAccessibleDescription(texts->licencesDescription());
    m_licencesView->setAccessibleName(texts->licenceTexts());
}

QPlainTextEdit* KSAboutDialog::makeLicencesView()
{
    auto* view = new QPlainTextEdit;
    view->setReadOnly(true);
    view->setFrameShape(QFrame::NoFrame);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // A caret that the arrow, page, Home and End keys move: screen readers read the line it comes
    // to (a view that only scrolls gives them nothing to follow).
    view->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    // Each entry: its packages in bold, its text below in the body's small size, a blank line after.
    // Written into a document of its own, then shown: written in the view, every piece would be
    // news to a listening screen reader (text inserted, caret moved), a burst in which it drops
    // what it is told next.
    auto* document = new QTextDocument(view);
    document->setDocumentLayout(new QPlainTextDocumentLayout(document));
    document->setDefaultFont(view->font());
    QTextCharFormat heading;
    heading.setFontWeight(QFont::Bold);
    QTextCharFormat body;
    body.setFont(fontOver(view->font(), TextStyle{.fontSize = 12}), QTextCharFormat::FontPropertiesSpecifiedOnly);
    QTextCursor cursor(document);
    bool first = true;
    for (const LicenseEntry& entry : LicenseRegistry::licenses()) {
        if (!first)
            cursor.insertBlock(QTextBlockFormat(), body);
        first = false;
        cursor.insertText(entry.packages.join(QStringLiteral(", ")), heading);
        cursor.insertBlock(QTextBlockFormat(), body);
        cursor.insertText(entry.text, body);
        cursor.insertBlock(QTextBlockFormat(), body);
    }
    view->setDocument(document);
    // The kit's bar, always shown, whose thumb stands out from its track (the style's own hardly
    // does).
    new KSScrollbar(view);
    // The body's colour shows through.
    view->viewport()->setAutoFillBackground(false);
    // Marked as every control of the kit is while it has the focus.
    KSFocusMark::attach(view, [view] {
        return KSFocusMark::Shape{.color = toColor(Theme::of(view).colorScheme.onSurface), .radius = 2};
    });
    return view;
}

void KSAboutDialog::done(int result)
{
    QDialog::done(result);
    giveTheFocusBack();
}

void KSAboutDialog::giveTheFocusBack()
{
    // Whether the window below is activated again when the box goes is the window system's choice:
    // without a window manager nothing is, and the keyboard would reach no control until a click.
    QWidget* opener = parentWidget();
    if (!opener || !opener->isVisible())
        return;
    const auto takesFocus = [](const QWidget* widget) {
        return widget && widget->isVisible() && widget->isEnabled() && (widget->focusPolicy() & Qt::TabFocus);
    };
    QWidget* window = opener->window();
    QWidget* target = window->focusWidget();
    if (!takesFocus(target)) {
        const auto controls = opener->findChildren<QWidget*>();
        const auto first = std::find_if(controls.begin(), controls.end(), takesFocus);
        target = first != controls.end() ? *first : nullptr;
    }
    window->activateWindow();
    if (target)
        target->setFocus(Qt::OtherFocusReason);
}

void KSAboutDialog::showLicences(bool show)
{
    if (show == showsLicences())
        return;
    m_pages->setCurrentWidget(show ? m_licencesView : m_pages->widget(0));
    KSAccessible::expandedChanged(m_licences->button());
    // Qt's Linux bridge passes no change of the expanded state on: said in words as well.
    const auto texts = PkgWidgetsText::ofOrEnglish(this);
    KSAccessible::announce(m_licences->button(), show ? texts->licenceTextsShown() : texts->licenceTextsHidden());
}

bool KSAboutDialog::showsLicences() const
{
    return m_pages->currentWidget() == m_licencesView;
}

QString KSAboutDialog::heading() const
{
    return m_frame->header()->heading()->text();
}

std::optional<std::string> KSAboutDialog::buildYear(const std::string& buildText)
{
    static const std::string prefix = "Build ";
    if (!buildText.starts_with(prefix) || buildText.size() < prefix.size() + 5)
        return std::nullopt;
    const std::string year = buildText.substr(prefix.size(), 4);
    if (!std::all_of(year.begin(), year.end(), [](unsigned char c) { return std::isdigit(c); })
        || buildText[prefix.size() + 4] != '-')
        return std::nullopt;
    return year;
}

QString KSAboutDialog::legalLine(const KSBuildVersion& buildVersion)
{
    const auto year = buildYear(buildVersion.build());
    return year ? QStringLiteral("© %1 %2").arg(QString::fromStdString(*year), kMaker) : QStringLiteral("© ") + kMaker;
}

QPixmap KSAboutDialog::logo(int width, qreal devicePixelRatio)
{
    // Read by Qt's own PNG reader as such: a reader left to find the format loads every image
    // format plugin there is to ask it, and the footer shows the logo at start-up.
    QImageReader reader(KSAbout::kLogo, "png");
    reader.setAutoDetectImageFormat(false);
    QPixmap pixmap = QPixmap::fromImage(reader.read());
    if (pixmap.isNull())
        return pixmap;
    pixmap = pixmap.scaledToWidth(qRound(width * devicePixelRatio), Qt::SmoothTransformation);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    return pixmap;
}

void KSAboutDialog::refresh()
{
    // The close button reads on whatever colour the theme gives the footer.
    const QColor color = mostContrastingBlackOrWhite(m_frame->footer()->backgroundColor());
    for (KSIconButton* button : {m_close, m_licences})
        if (button->options().color != color)
            button->setColor(color);
    // The licence texts in the body's own text colour (a text box's would be the style's), on the
    // body.
    QPalette licences = m_licencesView->palette();
    licences.setColor(QPalette::Text, m_name->palette().color(QPalette::WindowText));
    licences.setColor(QPalette::Base, Qt::transparent);
    m_licencesView->setPalette(licences);
    // The copyright's grey, or the nearest grey that reads on the body (it does not on white).
    m_legal->setTextStyle(TextStyle{
        .fontSize = 12, .color = toRGB(readableOn(toColor(kGrey), m_frame->body()->backgroundColor(), kTextContrast))});
}

bool KSAboutDialog::event(QEvent* event)
{
    const bool handled = refreshAfter(
        event, KSRefreshOn::theme, [&] { return QDialog::event(event); }, [this] { refresh(); });
    if (isRefreshEvent(event, KSRefreshOn::language))
        nameButtons();
    return handled;
}

} // namespace ks
