#pragma once

// Qt's headers before the theme's: moc cannot read <compare> (pulled in by the colour values)
// ahead of them.
#include <QAbstractButton>
#include <QColor>
#include <QWidget>

#include "pkg_widgets/common/ks_text_getter.h"

#include "pkg_themes/vo/decoration.h"

#include <functional>
#include <optional>

class QHBoxLayout;

namespace ks
{

class KSDisabled;
class KSLabel;

struct KSFilledButtonOptions
{
    // Run on a click while the button is not disabled.
    std::function<void()> onPressed{};
    KSTextGetter label{};
    // The fill; the label is black or white, whichever reads better on it.
    QColor color = Qt::black;
    // Ignores clicks and shows at half opacity.
    bool disabled = false;
    // Around the label, inside the button.
    EdgeInsets padding{};
};

// The kit's filled button: its label upper-cased on a fill of the given colour, in the theme's
// filled-button shape. Sizes come from the theme's button extension (no minimum without one). No
// tooltip: callers that want one wrap the button in a KSTooltip.
class KSFilledButton : public QWidget
{
    Q_OBJECT

public:
    using Options = KSFilledButtonOptions;

    // The toolkit's own smallest filled button, whatever the theme says.
    static constexpr QSize kToolkitMinimumSize{64, 40};
    // The toolkit's padding of a filled button where the theme has no filled-button style.
    static constexpr double kToolkitHorizontalPadding = 24;

    explicit KSFilledButton(Options options, QWidget* parent = nullptr);

    const Options& options() const { return m_options; }
    void setOnPressed(std::function<void()> onPressed);
    void setLabel(KSTextGetter label);
    void setColor(const QColor& color);
    bool disabled() const { return m_options.disabled; }
    void setDisabledFlag(bool disabled);

    // The clickable part (disabled while the button is).
    QAbstractButton* button() const { return m_button; }
    KSLabel* label() const { return m_label; }
    KSDisabled* dimmer() const { return m_dimmer; }

    // The label's colour: black or white, whichever contrasts most with the fill.
    QColor contrastColor() const;
    // What the theme asks of the content: laid out as if it showed an icon (at the start of its row)
    // or not (centred).
    bool showIcon() const;
    Qt::Alignment contentAlignment() const;
    // The theme's minimum size (0 by 0 without a button extension).
    QSizeF minimumButtonSize() const;
    // The gap between the children of the content row.
    double spacing() const;

    // Re-reads the label and the theme.
    void refresh();

protected:
    bool event(QEvent* event) override;

private:
    void rebuildLabel();

    Options m_options;
    QAbstractButton* m_button;
    KSDisabled* m_dimmer;
    QWidget* m_row;
    QHBoxLayout* m_rowLayout;
    KSLabel* m_label = nullptr;
};

} // namespace ks
