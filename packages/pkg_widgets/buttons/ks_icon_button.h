#pragma once

// Qt's headers before the theme's: moc cannot read <compare> (pulled in by the colour values)
// ahead of them.
#include <QAbstractButton>
#include <QColor>
#include <QWidget>

#include "pkg_widgets/common/ks_text_getter.h"

#include "pkg_icons/enums/ks_icons.h"

#include <functional>
#include <optional>

class QHBoxLayout;

namespace ks
{

class KSIcon;
class KSLabel;

struct KSIconButtonOptions
{
    // Run on a click; without one the button takes no clicks and no focus.
    std::function<void()> onTap{};
    // Shown upper-cased beside the icon; none: the icon alone.
    KSTextGetter label{};
    // The icon's colour and the tint under the pointer; none: the icon theme's colour.
    std::optional<QColor> color{};
    // What the button does, for screen readers (which read the label, or a tooltip, as its name).
    KSTextGetter description{};
};

// An icon with an optional label that reacts to clicks: a faint tint of its colour under the pointer,
// in a circle when there is no label text, else in its rectangle. No tooltip: callers that want one
// wrap the button in a KSTooltip.
class KSIconButton : public QWidget
{
    Q_OBJECT

public:
    using Options = KSIconButtonOptions;

    // The tint's alpha under the pointer and while pressed.
    static constexpr double kHoverAlpha = 0.08;
    static constexpr double kHighlightAlpha = 0.01;

    explicit KSIconButton(KSIcons icon, Options options = {}, QWidget* parent = nullptr);

    KSIcons icon() const { return m_icon; }
    const Options& options() const { return m_options; }
    void setOnTap(std::function<void()> onTap);
    void setLabel(KSTextGetter label);
    void setColor(std::optional<QColor> color);

    QAbstractButton* button() const { return m_button; }
    // The parts shown now (null when not shown).
    KSIcon* iconView() const { return m_iconView; }
    KSLabel* label() const { return m_label; }

    // The label's text as the button shows it, empty without a label.
    QString labelText() const;
    // Whether the theme lets the icon show next to this label.
    bool showIcon() const;
    // The ink is a circle (no label text) or the button's rectangle.
    bool circularInk() const;
    // The colour the ink is made of: the button's colour, else the theme's icon colour.
    std::optional<QColor> tint() const;
    QColor hoverColor() const;
    QColor highlightColor() const;
    // The label's colour: the ambient text colour where it reads on the ground, the pointer's ink
    // over it included, else the nearest shade of it that does.
    QColor labelColor() const;
    double spacing() const;

    // Re-reads the label and the theme and shows the parts anew.
    void refresh();

protected:
    bool event(QEvent* event) override;

private:
    void rebuild(bool force);

    KSIcons m_icon;
    Options m_options;
    QAbstractButton* m_button;
    QWidget* m_row;
    QHBoxLayout* m_rowLayout;
    KSIcon* m_iconView = nullptr;
    KSLabel* m_label = nullptr;
};

} // namespace ks
