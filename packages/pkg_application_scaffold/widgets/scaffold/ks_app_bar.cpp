#include "pkg_application_scaffold/widgets/scaffold/ks_app_bar.h"

#include "pkg_icons/widgets/ks_icon_theme.h"
#include "pkg_widgets/extensions/text_style_extension.h"

#include "pkg_core_ui/extensions/color_extension.h"
#include "pkg_core_ui/utils/ks_refresh.h"
#include "pkg_themes/extensions/ks_button_theme_extension.h"
#include "pkg_themes/utils/theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>

#include <cmath>
#include <memory>

namespace ks
{

namespace
{

int barHeight(const ThemeData& theme)
{
    const double height = theme.appBarTheme.toolbarHeight.value_or(KSAppBar::kPreferredHeight);
    return height > 0 ? static_cast<int>(std::lround(height)) : KSAppBar::kPreferredHeight;
}

} // namespace

KSAppBar::KSAppBar(QWidget* title, std::vector<QWidget*> trailing, QWidget* parent)
    : QWidget(parent)
    , m_title(title)
    , m_trailing(std::move(trailing))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(kTitleSpacing, 0, 0, 0);
    layout->setSpacing(0);
    // The title takes the room the trailing views leave.
    if (m_title != nullptr)
        layout->addWidget(m_title, 1, Qt::AlignVCenter);
    else
        layout->addStretch(1);
    for (std::size_t i = 0; i < m_trailing.size(); ++i) {
        auto* slot = new QWidget;
        auto* slotLayout = new QHBoxLayout(slot);
        const bool last = i + 1 == m_trailing.size();
        slotLayout->setContentsMargins(0, 0, last ? kEndPadding : 0, 0);
        slotLayout->setSpacing(0);
        if (m_trailing[i] != nullptr)
            slotLayout->addWidget(m_trailing[i], 0, Qt::AlignVCenter);
        layout->addWidget(slot, 0, Qt::AlignVCenter);
        m_slots.push_back(slot);
    }
    refresh();
}

QSize KSAppBar::preferredSize()
{
    return QSize(QWIDGETSIZE_MAX, kPreferredHeight);
}

QSize KSAppBar::sizeHint() const
{
    return QSize(QWidget::sizeHint().width(), barHeight(Theme::of(this)));
}

QSize KSAppBar::minimumSizeHint() const
{
    return QSize(QWidget::minimumSizeHint().width(), barHeight(Theme::of(this)));
}

QColor KSAppBar::backgroundColor() const
{
    const ThemeData& theme = Theme::of(this);
    return toColor(theme.appBarTheme.backgroundColor.value_or(theme.colorScheme.surface));
}

QColor KSAppBar::foregroundColor() const
{
    const ThemeData& theme = Theme::of(this);
    return toColor(theme.appBarTheme.foregroundColor.value_or(theme.colorScheme.onSurface));
}

bool KSAppBar::event(QEvent* event)
{
    // The bar's theme can change with the application's, or when it is placed under an override.
    return refreshAfter(
        event, KSRefreshOn::theme, [&] { return QWidget::event(event); }, [this] { refresh(); });
}

void KSAppBar::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), backgroundColor());
}

void KSAppBar::refresh()
{
    // Setting palettes and overrides below sends palette changes of their own.
    if (m_refreshing)
        return;
    m_refreshing = true;
    const ThemeData& theme = Theme::of(this);
    const QColor foreground = foregroundColor();
    const RGB foregroundRgb = toRGB(foreground);
    setFixedHeight(barHeight(theme));

    QPalette bar = palette();
    bar.setColor(QPalette::WindowText, foreground);
    setPalette(bar);
    KSIconTheme::set(this, KSIconThemeData{foreground, std::nullopt});
    if (m_title != nullptr)
        m_title->setFont(fontOver(m_title->font(), theme.textTheme.titleLarge));

    // Inside the bar buttons take no minimum size, icon buttons their own gap, and both show their
    // icons; nothing else of the theme's extensions applies there.
    ThemeData slotTheme = theme.withExtensions({std::make_shared<KSButtonThemeExtension>(
        std::nullopt, std::nullopt, std::nullopt, std::nullopt, true, true, true)});
    slotTheme.iconTheme = IconThemeData{foregroundRgb, std::nullopt};
    for (QWidget* slot : m_slots)
        Theme::override(slot, slotTheme);
    m_refreshing = false;
}

} // namespace ks
