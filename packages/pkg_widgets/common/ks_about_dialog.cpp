#include "pkg_widgets/common/ks_about_dialog.h"

#include "pkg_widgets/common/ks_about.h"
#include "pkg_widgets/common/ks_ink_well.h"
#include "pkg_widgets/common/ks_text.h"

#include "pkg_core_ui/extensions/color_extension.h"
#include "pkg_icons/widgets/ks_icon.h"
#include "pkg_themes/utils/theme.h"
#include "pkg_themes/utils/theme_colors.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>
#include <cctype>

namespace ks
{
namespace
{

constexpr int kLogoSize = 64;
constexpr RGB kGrey = argb(0xFF9E9E9E);

} // namespace

const QString KSAboutDialog::kMaker = QStringLiteral("Kestrane");

KSAboutDialog::KSAboutDialog(const QString& title,
                             const KSBuildVersion& buildVersion,
                             const QString& windowTitle,
                             QWidget* parent)
    : QDialog(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(windowTitle);
    setAutoFillBackground(true);

    auto* logoLabel = new QLabel;
    logoLabel->setPixmap(logo(kLogoSize, devicePixelRatioF()));
    logoLabel->setFixedSize(kLogoSize, kLogoSize);

    // Short lines, each on one line: the dialog is as wide as the longest.
    const TextStyle small{.fontSize = 12, .color = kGrey};
    const auto line = [](const QString& text, std::optional<TextStyle> style = std::nullopt) {
        return new KSText(text, KSText::Options{.style = std::move(style), .softWrap = false});
    };
    m_title = line(title, TextStyle{.fontSize = 18, .fontWeight = 700});
    m_name = line(QString::fromStdString(buildVersion.name()), small);
    m_version = line(QString::fromStdString(buildVersion.version() + ", " + buildVersion.revision()));
    m_build = line(QString::fromStdString(buildVersion.build()));
    m_legal = line(legalLine(buildVersion), small);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addWidget(m_title);
    texts->addWidget(m_name);
    texts->addSpacing(12);
    texts->addWidget(m_version);
    texts->addWidget(m_build);
    texts->addSpacing(20);
    texts->addWidget(m_legal);

    m_close = new KSInkWell(new KSIcon(KSIcons::close, std::nullopt, 24), [this] { close(); });
    m_close->setRadius(12);

    auto* closeColumn = new QVBoxLayout;
    closeColumn->addWidget(m_close);
    closeColumn->addStretch();

    auto* logoColumn = new QVBoxLayout;
    logoColumn->addWidget(logoLabel);
    logoColumn->addStretch();

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(24, 24, 16, 24);
    row->setSpacing(20);
    row->addLayout(logoColumn);
    row->addLayout(texts, 1);
    row->addLayout(closeColumn);
    row->setSizeConstraint(QLayout::SetMinimumSize);
    refresh();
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
    QPixmap pixmap(KSAbout::kLogo);
    if (pixmap.isNull())
        return pixmap;
    pixmap = pixmap.scaledToWidth(qRound(width * devicePixelRatio), Qt::SmoothTransformation);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    return pixmap;
}

void KSAboutDialog::refresh()
{
    // Only the ground is set here; every other colour stays the theme's.
    QPalette palette;
    palette.setColor(QPalette::Window, toColor(Theme::of(this).dialogBackgroundColor));
    setPalette(palette);
}

bool KSAboutDialog::event(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange) {
        // Our own setPalette sends one too; only a theme change needs the colour again.
        const QColor wanted = toColor(Theme::of(this).dialogBackgroundColor);
        if (palette().color(QPalette::Window) != wanted)
            refresh();
    }
    return QDialog::event(event);
}

} // namespace ks
