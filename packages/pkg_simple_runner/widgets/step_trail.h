#pragma once

#include "pkg_simple_runner/vo/bread_crumb_item.h"

#include <QColor>
#include <QWidget>

#include <vector>

namespace ks
{

// The trail of a run's steps under the log: the labels in order, a chevron between each two,
// wrapping onto further lines when too long and centred across each line. Labels are drawn in
// the trail's colour unless a step has a colour of its own. Screen readers read it as the list
// "Steps" with the last step as the current one (see StepTrailAccessible).
class StepTrail : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kChevronSize = 24;

    explicit StepTrail(QWidget* parent = nullptr);

    void setItems(std::vector<BreadCrumbItem> items);
    const std::vector<BreadCrumbItem>& items() const { return m_items; }
    void setColor(const QColor& color);
    const QColor& color() const { return m_color; }

    // Where each label and chevron stands for a given width, line by line.
    struct Piece
    {
        QRect rect;
        int item = -1; // index of the label; -1 for a chevron
    };
    std::vector<Piece> layoutFor(int width) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void nameForScreenReaders();

    std::vector<BreadCrumbItem> m_items;
    QColor m_color;
};

} // namespace ks
