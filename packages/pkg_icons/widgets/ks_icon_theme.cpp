/*
 * Stores an icon theme on a widget as a hidden child object, and works out the theme in effect at
 * any widget by walking up its parents. Setting or clearing a host's theme refreshes every KSIcon
 * and KSSvgIcon at and below it, so they re-read their size and colour. The lookup merges member
 * by member, nearest host first, and fills what is left from the widget's Theme.
 */
#include "pkg_icons/widgets/ks_icon_theme.h"

#include "pkg_icons/widgets/ks_icon.h"
#include "pkg_icons/widgets/ks_svg_icon.h"

#include "pkg_core_ui/extensions/color_extension.h"
#include "pkg_themes/utils/theme.h"

#include <QObject>
#include <QWidget>

namespace ks
{

namespace
{

// Carried as a child object of the host, so it ends with the host.
class IconThemeScope : public QObject
{
public:
    IconThemeScope(QWidget* host, const KSIconThemeData& data)
        : QObject(host)
        , data(data)
    {
        setObjectName(QStringLiteral("ks_icon_theme_scope"));
    }

    KSIconThemeData data;
};

// Returns the first scope among the host's direct children; set reuses an existing scope, so a
// host carries at most one. The class has no Q_OBJECT, so dynamic_cast is used rather than
// qobject_cast.
IconThemeScope* scopeOf(const QWidget* host)
{
    if (host == nullptr)
        return nullptr;
    for (QObject* child : host->children()) {
        if (auto* scope = dynamic_cast<IconThemeScope*>(child))
            return scope;
    }
    return nullptr;
}

} // namespace

KSIconThemeData KSIconThemeData::mergedOver(const KSIconThemeData& outer) const
{
    // Each member keeps its own value when set: {red, none} over {blue, 16} gives {red, 16}.
    return {color ? color : outer.color, size ? size : outer.size};
}

void KSIconTheme::set(QWidget* host, const KSIconThemeData& data)
{
    if (auto* scope = scopeOf(host))
        scope->data = data;
    else
        new IconThemeScope(host, data);
    refreshIcons(host);
}

void KSIconTheme::clear(QWidget* host)
{
    // Deleting a null pointer does nothing, so clearing a host without a scope only refreshes it.
    delete scopeOf(host);
    refreshIcons(host);
}

std::optional<KSIconThemeData> KSIconTheme::at(const QWidget* host)
{
    if (const auto* scope = scopeOf(host))
        return scope->data;
    return std::nullopt;
}

KSIconThemeData KSIconTheme::of(const QWidget* widget)
{
    KSIconThemeData result;
    // Merging the result so far over each farther scope keeps the members already set, so a
    // child's colour beats its parent's.
    for (const QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
        if (const auto* scope = scopeOf(w))
            result = result.mergedOver(scope->data);
    }
    const IconThemeData& theme = Theme::of(widget).iconTheme;
    KSIconThemeData fromTheme;
    if (theme.color)
        fromTheme.color = toColor(*theme.color);
    fromTheme.size = theme.size;
    return result.mergedOver(fromTheme);
}

void KSIconTheme::refreshIcons(QWidget* root)
{
    if (root == nullptr)
        return;
    // The root is checked on its own because findChildren returns only descendants.
    if (auto* icon = qobject_cast<KSIcon*>(root))
        icon->refresh();
    if (auto* svgIcon = qobject_cast<KSSvgIcon*>(root))
        svgIcon->refresh();
    for (KSIcon* icon : root->findChildren<KSIcon*>())
        icon->refresh();
    for (KSSvgIcon* svgIcon : root->findChildren<KSSvgIcon*>())
        svgIcon->refresh();
}

} // namespace ks
