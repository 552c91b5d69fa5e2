#pragma once

#include "pkg_widgets/decorations/ks_decorated_box.h"

#include <QColor>

#include <vector>

namespace ks
{

// The bottom of the kit's dialog frame: a band 72 high with rounded bottom corners holding a row of
// buttons, on the theme's dialog footer colour (the theme's primary colour without one). The row
// starts at the left; a spacer() between the left-hand and the right-hand buttons pushes the latter
// to the right. Tab moves through the row from left to right.
class KSDialogFooter : public KSDecoratedBox
{
    Q_OBJECT

public:
    static constexpr int kHeight = 72;
    static constexpr int kPadding = 20;

    explicit KSDialogFooter(std::vector<QWidget*> children, QWidget* parent = nullptr);

    const std::vector<QWidget*>& items() const { return m_items; }

    QColor backgroundColor() const;
    void refresh();

    // A box that takes the width left over in the row.
    static QWidget* spacer();

protected:
    bool event(QEvent* event) override;

private:
    std::vector<QWidget*> m_items;
};

} // namespace ks
