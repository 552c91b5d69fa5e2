#pragma once

#include "pkg_core_ui/widgets/ks_painted_ground.h"

#include <QColor>
#include <QWidget>

#include <vector>

namespace ks
{

// The title bar of a page: `title` at the start and the `trailing` views at the end, in the app
// bar colours of the theme (background, foreground F, height; 56 high where the theme sets none).
// Text and icons in the bar take F. Each trailing view sits in a slot that gives it the theme with
// icons in F and, as its only extension, a button extension with every flag on and no sizes (so a
// filled button in the bar has no minimum size); the last slot has 16 of padding on the right.
// No back button and nothing else at the start.
class KSAppBar : public QWidget, public KSPaintedGround
{
    Q_OBJECT

public:
    static constexpr int kPreferredHeight = 56;
    static constexpr int kTitleSpacing = 16;
    static constexpr int kEndPadding = 16;

    explicit KSAppBar(QWidget* title, std::vector<QWidget*> trailing = {}, QWidget* parent = nullptr);

    QWidget* title() const { return m_title; }
    const std::vector<QWidget*>& trailing() const { return m_trailing; }
    // The slot around trailing view `index`.
    QWidget* trailingSlot(std::size_t index) const { return m_slots.at(index); }

    // As wide as it is given, 56 high.
    static QSize preferredSize();
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    QColor backgroundColor() const;
    QColor foregroundColor() const;
    std::optional<QColor> groundColor() const override { return backgroundColor(); }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();

    QWidget* m_title;
    std::vector<QWidget*> m_trailing;
    std::vector<QWidget*> m_slots;
    bool m_refreshing = false;
};

} // namespace ks
