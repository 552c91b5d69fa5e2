#pragma once

#include "pkg_widgets/common/ks_text_getter.h"

#include "pkg_core_ui/widgets/ks_focus_mark.h"

#include <QAbstractButton>

namespace ks
{

// The clickable part of the kit's buttons, which paint it themselves: it follows the pointer, the
// texts inside keep their own colour, Return, keypad Enter and Space press it alike (KSPressKeys),
// it knows whether the keyboard brought the focus and shows the kit's focus mark (KSFocusMark) in
// the shape its owner gives, and its label names it for screen readers.
class KSButtonSurface : public QAbstractButton
{
public:
    explicit KSButtonSurface(QWidget* parent = nullptr);

    // The label's text is the surface's accessible name, read where it can be read: from the first
    // polish on (by then the surface is in the tree), and again in a new language. Without a label
    // the name stays as it is (a tooltip around the button may give one, see KSTooltip).
    void setLabel(KSTextGetter label);
    // What the button does, read after its name; refreshed as the name is.
    void setDescription(KSTextGetter description);

protected:
    bool event(QEvent* event) override;
    // Focus shows only when the keyboard brought it (not when the window hands it the focus or a
    // click takes it).
    bool keyboardFocus() const { return hasFocus() && m_keyboardFocus; }
    // The focus mark's shape; by default the surface's box in the colour of its text.
    virtual KSFocusMark::Shape focusMarkShape() const;

    void focusInEvent(QFocusEvent* event) override;

private:
    void refreshName();

    KSTextGetter m_label;
    KSTextGetter m_description;
    bool m_keyboardFocus = false;
};

} // namespace ks
