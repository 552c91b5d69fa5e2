#pragma once

#include "pkg_widgets/common/ks_text_getter.h"
#include "pkg_widgets/decorations/ks_decorated_box.h"

#include <QColor>

namespace ks
{

class KSHeading;

// The top of the kit's dialog frame: a band 72 high with rounded top corners holding the title, in
// the colours of the theme's dialog extension (the colour scheme's secondary colour, with text in
// on-primary and icons in on-secondary, where the theme has none).
class KSDialogHeader : public KSDecoratedBox
{
    Q_OBJECT

public:
    static constexpr int kHeight = 72;
    static constexpr int kPadding = 20;

    explicit KSDialogHeader(KSTextGetter title, QWidget* parent = nullptr);

    KSHeading* heading() const { return m_heading; }

    QColor backgroundColor() const;
    // The colour of the header's text and of its icons.
    QColor textColor() const;
    QColor iconColor() const;

    // Re-reads the theme's colours.
    void refresh();

protected:
    bool event(QEvent* event) override;

private:
    KSHeading* m_heading;
    bool m_refreshing = false;
};

} // namespace ks
