#pragma once

#include "pkg_core_ui/widgets/ks_painted_ground.h"

#include <QColor>
#include <QWidget>

#include <vector>

namespace ks
{

// The title bar of a page as the toolkit draws it: `title` at the start, 16 in, and the `actions`
// side by side at the end, up to the bar's right edge, in the app bar look of the theme
// (background, foreground F, height; 56 high where the theme sets none). Text and icons in the bar
// take F; everything else of the theme reaches the title and the actions as it is. No back button
// and nothing else at the start.
class AppBar : public QWidget, public KSPaintedGround
{
    Q_OBJECT

public:
    static constexpr int kPreferredHeight = 56;
    static constexpr int kTitleSpacing = 16;

    explicit AppBar(QWidget* title, std::vector<QWidget*> actions = {}, QWidget* parent = nullptr);

    QWidget* title() const { return m_title; }
    const std::vector<QWidget*>& actions() const { return m_actions; }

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

    // Reads the theme again: the height, the foreground of text and icons, the title's font. A bar
    // that adds to the look extends it, calling the base first.
    virtual void applyTheme();
    // applyTheme, unless it is under way already: what it sets sends palette changes of its own.
    void refresh();

private:
    QWidget* m_title;
    std::vector<QWidget*> m_actions;
    bool m_refreshing = false;
};

} // namespace ks
