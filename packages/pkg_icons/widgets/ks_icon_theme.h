#pragma once

#include <QColor>

#include <optional>

class QWidget;

namespace ks
{

// The colour and size that icons below a widget take when they are given none.
struct KSIconThemeData
{
    std::optional<QColor> color;
    std::optional<double> size;

    // This data with the members it lacks taken from `outer`.
    KSIconThemeData mergedOver(const KSIconThemeData& outer) const;

    friend bool operator==(const KSIconThemeData&, const KSIconThemeData&) = default;
};

// The ambient icon theme: a widget can carry an icon theme for the icons in its subtree; the
// nearest one wins member by member, and the theme's icon theme (Theme::of) fills what no widget
// sets.
class KSIconTheme
{
public:
    // Gives `host` (and so its subtree) the icon theme and refreshes the kit's icons below it.
    static void set(QWidget* host, const KSIconThemeData& data);
    static void clear(QWidget* host);

    // What `host` itself carries, none when it carries nothing.
    static std::optional<KSIconThemeData> at(const QWidget* host);

    // The icon theme in effect at `widget`: the widget's own and its ancestors', nearest first, over
    // the theme's icon theme. Members nobody sets stay none.
    static KSIconThemeData of(const QWidget* widget);

    // Makes the kit's icons at and below `root` re-read their icon theme.
    static void refreshIcons(QWidget* root);
};

} // namespace ks
