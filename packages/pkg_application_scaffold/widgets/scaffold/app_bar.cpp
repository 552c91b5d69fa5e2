/*
 * Lays the title, stretched, and the actions out in a row, paints the bar's background, and takes
 * its height, text and icon colour and title font from the theme. A theme change event runs
 * refresh, which guards against the palette events its own applyTheme sends. The constructor's
 * refresh, run during base construction, reaches only this class's applyTheme, so a subclass has
 * to refresh again in its own constructor.
 */
#include "pkg_application_scaffold/widgets/scaffold/app_bar.h"

#include "pkg_icons/widgets/ks_icon_theme.h"
#include "pkg_widgets/extensions/text_style_extension.h"

#include "pkg_core_ui/extensions/color_extension.h"
#include "pkg_core_ui/utils/ks_refresh.h"
#include "pkg_themes/utils/theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>

#include <cmath>

namespace ks
{

namespace
{

// toolbarHeight if set and positive, rounded to the nearest integer (e.g. 63.6 to 64); unset, zero
// or negative gives 56.
int barHeight(const ThemeData& theme)
{
    const double height = theme.appBarTheme.toolbarHeight.value_or(AppBar::kPreferredHeight);
    return height > 0 ? static_cast<int>(std::lround(height)) : AppBar::kPreferredHeight;
}

} // namespace

AppBar::AppBar(QWidget* title, std::vector<QWidget*> actions, QWidget* parent)
    : QWidget(parent)
    , m_title(title)
    , m_actions(std::move(actions))
{
    // Vertically fixed: the actual height comes from setFixedHeight in applyTheme.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* layout = new QHBoxLayout(this);
    // The 16 inset is on the left only, so the last action reaches the right edge.
    layout->setContentsMargins(kTitleSpacing, 0, 0, 0);
    layout->setSpacing(0);
    // The title takes the room the actions leave.
    if (m_title != nullptr)
        layout->addWidget(m_title, 1, Qt::AlignVCenter);
    else
        layout->addStretch(1);
    // Null actions are left out of the layout but stay in m_actions.
    for (QWidget* action : m_actions) {
        if (action != nullptr)
            layout->addWidget(action, 0, Qt::AlignVCenter);
    }
    refresh();
}

QSize AppBar::preferredSize()
{
    // Static, so it cannot read a theme: always 56 high.
    return QSize(QWIDGETSIZE_MAX, kPreferredHeight);
}

QSize AppBar::sizeHint() const
{
    // The width comes from the layout, the height from the theme, matching setFixedHeight.
    return QSize(QWidget::sizeHint().width(), barHeight(Theme::of(this)));
}

QSize AppBar::minimumSizeHint() const
{
    return QSize(QWidget::minimumSizeHint().width(), barHeight(Theme::of(this)));
}

QColor AppBar::backgroundColor() const
{
    const ThemeData& theme = Theme::of(this);
    // Falls back to the scheme's surface colour where the app bar theme sets no background.
    return toColor(theme.appBarTheme.backgroundColor.value_or(theme.colorScheme.surface));
}

QColor AppBar::foregroundColor() const
{
    const ThemeData& theme = Theme::of(this);
    return toColor(theme.appBarTheme.foregroundColor.value_or(theme.colorScheme.onSurface));
}

bool AppBar::event(QEvent* event)
{
    // The bar's theme can change with the application's, or when it is placed under an override.
    return refreshAfter(
        event, KSRefreshOn::theme, [&] { return QWidget::event(event); }, [this] { refresh(); });
}

void AppBar::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), backgroundColor());
}

void AppBar::refresh()
{
    // applyTheme's setPalette sends change events that come back here; without the flag they would
    // recurse.
    if (m_refreshing)
        return;
    m_refreshing = true;
    applyTheme();
    m_refreshing = false;
}

void AppBar::applyTheme()
{
    const ThemeData& theme = Theme::of(this);
    const QColor foreground = foregroundColor();
    setFixedHeight(barHeight(theme));
    QPalette bar = palette();
    bar.setColor(QPalette::WindowText, foreground);
    setPalette(bar);
    // Icons below the bar take the foreground; the second field is left unset.
    KSIconTheme::set(this, KSIconThemeData{foreground, std::nullopt});
    // Only the fields titleLarge sets change on the title's current font.
    if (m_title != nullptr)
        m_title->setFont(fontOver(m_title->font(), theme.textTheme.titleLarge));
}

} // namespace ks
