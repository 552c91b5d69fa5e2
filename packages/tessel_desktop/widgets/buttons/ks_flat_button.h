#pragma once

#include "pkg_widgets/common/ks_text_getter.h"

#include <QAbstractButton>
#include <QColor>

#include <functional>
#include <optional>

namespace ks
{

class KSLabel;

struct KSFlatButtonOptions
{
    bool upperCase = false;
    bool disabled = false;
    bool italic = false;
    // Absent: the theme's size.
    std::optional<double> fontSize{};
};

// A flat text button whose content is a kit label (read again on a change of language). Return,
// keypad Enter and Space press it as a click does (KSPressKeys). While disabled it ignores clicks
// and keys, shows its text at half opacity and the plain arrow cursor; enabled it shows the
// pointing hand. Colours and shape follow the theme's text-button style; the kit's
// focus mark is drawn in the label's colour.
class KSFlatButton : public QAbstractButton
{
    Q_OBJECT

public:
    using Options = KSFlatButtonOptions;

    KSFlatButton(KSTextGetter label, std::function<void()> onPressed, Options options = {}, QWidget* parent = nullptr);

    // The button's own flag; an ancestor that is disabled does not dim the button.
    bool disabled() const { return m_options.disabled; }
    void setDisabledFlag(bool disabled);

    const Options& options() const { return m_options; }
    KSLabel* label() const { return m_label; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    void refreshStyle();

    std::function<void()> m_onPressed;
    // Read again for the accessible name on a change of language.
    KSTextGetter m_labelText;
    Options m_options;
    KSLabel* m_label;
    QColor m_labelColor;
};

} // namespace ks
