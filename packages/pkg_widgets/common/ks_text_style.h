#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include <optional>

class QWidget;

namespace ks
{

// A text style whose members are all optional: a member that is not set is inherited from the
// surroundings (the parent widget's font and palette), so a style only says what it changes.
struct KSTextStyle
{
    std::optional<QColor> color{};
    // In logical pixels, as the themes give them.
    std::optional<double> fontSize{};
    // 100 to 900; 400 is normal, 700 bold.
    std::optional<int> fontWeight{};
    std::optional<QString> fontFamily{};
    std::optional<bool> italic{};

    // This style with the members that `over` sets taken from `over`.
    KSTextStyle merge(const KSTextStyle& over) const;

    // A font carrying only this style's font members: set on a widget it changes only those and
    // leaves the rest to inheritance.
    QFont font() const;
    // `base` with this style's font members applied.
    QFont fontOver(const QFont& base) const;

    // Sets the style's font and colour members on `widget`, everything else stays inherited.
    void applyTo(QWidget* widget) const;

    friend bool operator==(const KSTextStyle&, const KSTextStyle&) = default;
};

} // namespace ks
