#pragma once

#include "pkg_widgets/decorations/ks_decorated_box.h"

#include <QColor>

#include <vector>

namespace ks
{

struct KSDialogBodyOptions
{
    // The body's share of the frame's height left by the header and the footer.
    int flex = 1;
    // Where the children stand along the height: Qt::AlignTop, Qt::AlignVCenter or Qt::AlignBottom.
    Qt::Alignment mainAxisAlignment = Qt::AlignVCenter;
};

// The middle of the kit's dialog frame: the children one below the other, at the start across, with
// 20 of padding, on the theme's dialog body colour (the theme's dialog background without one).
// Gaps between the children are children too (gap()).
class KSDialogBody : public KSDecoratedBox
{
    Q_OBJECT

public:
    using Options = KSDialogBodyOptions;

    static constexpr int kPadding = 20;

    explicit KSDialogBody(std::vector<QWidget*> children, Options options = {}, QWidget* parent = nullptr);

    int flex() const { return m_options.flex; }
    Qt::Alignment mainAxisAlignment() const { return m_options.mainAxisAlignment; }
    const std::vector<QWidget*>& items() const { return m_items; }

    QColor backgroundColor() const;
    void refresh();

    // An empty box `height` high, to keep two children apart.
    static QWidget* gap(int height);

protected:
    bool event(QEvent* event) override;

private:
    Options m_options;
    std::vector<QWidget*> m_items;
};

} // namespace ks
