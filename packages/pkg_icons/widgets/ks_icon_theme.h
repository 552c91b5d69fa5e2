#pragma once

#include <QColor>

#include <functional>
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
// nearest one wins member by member, and the application theme's icon theme (through the resolver)
// fills what no widget sets.
class KSIconTheme
{
public:
    using Resolver = std::function<KSIconThemeData(const QWidget* widget)>;

    // Gives `host` (and so its subtree) the icon theme and refreshes the kit's icons below it.
    static void set(QWidget* host, const KSIconThemeData& data);
    static void clear(QWidget* host);

    // What `host` itself carries, none when it carries nothing.
    static std::optional<KSIconThemeData> at(const QWidget* host);

    // The icon theme in effect at `widget`: the widget's own and its ancestors', nearest first, over
    // the application theme's. Members nobody sets stay none.
    static KSIconThemeData of(const QWidget* widget);

    // The theme package installs the application theme's icon theme here; without one only the
    // widgets' own icon themes count.
    static void setThemeResolver(Resolver resolver);

    // Makes the kit's icons below `root` re-read their icon theme (after the application theme or a
    // resolver changed).
    static void refreshIcons(QWidget* root);
};

} // namespace ks
