#include "pkg_application_scaffold/widgets/scaffold/ks_app_bar.h"

#include "pkg_core_ui/extensions/color_extension.h"
#include "pkg_themes/extensions/ks_button_theme_extension.h"
#include "pkg_themes/utils/theme.h"

#include <QHBoxLayout>

#include <memory>

namespace ks
{

namespace
{

// Each trailing view in a slot of its own, the last one padded on the right.
std::vector<QWidget*> inSlots(const std::vector<QWidget*>& trailing)
{
    std::vector<QWidget*> wrapped;
    for (std::size_t i = 0; i < trailing.size(); ++i) {
        auto* slot = new QWidget;
        auto* slotLayout = new QHBoxLayout(slot);
        const bool last = i + 1 == trailing.size();
        slotLayout->setContentsMargins(0, 0, last ? KSAppBar::kEndPadding : 0, 0);
        slotLayout->setSpacing(0);
        if (trailing[i] != nullptr)
            slotLayout->addWidget(trailing[i], 0, Qt::AlignVCenter);
        wrapped.push_back(slot);
    }
    return wrapped;
}

} // namespace

KSAppBar::KSAppBar(QWidget* title, std::vector<QWidget*> trailing, QWidget* parent)
    : AppBar(title, inSlots(trailing), parent)
    , m_trailing(std::move(trailing))
{
    // The base took the bar's look while it was being made; the slots' part follows now.
    refresh();
}

void KSAppBar::applyTheme()
{
    AppBar::applyTheme();
    // Inside the bar buttons take no minimum size, icon buttons their own gap, and both show their
    // icons; nothing else of the theme's extensions applies there.
    const ThemeData& theme = Theme::of(this);
    ThemeData slotTheme = theme.withExtensions({std::make_shared<KSButtonThemeExtension>(
        std::nullopt, std::nullopt, std::nullopt, std::nullopt, true, true, true)});
    slotTheme.iconTheme = IconThemeData{toRGB(foregroundColor()), std::nullopt};
    for (QWidget* slot : actions())
        Theme::override(slot, slotTheme);
}

} // namespace ks
