#pragma once

#include "pkg_core_ui/vo/ks_log_info.h"

#include <QAbstractScrollArea>
#include <QColor>
#include <QFont>
#include <QFontMetrics>

#include <optional>
#include <vector>

namespace ks
{

// The rows of a KSLogViewer, painted straight onto one scrolling surface: only the rows in view
// are drawn, and a row's height is measured once per width, so thousands of rows stay cheap.
//
// A row: the entry's time in a cell 170 wide, then its message in a cell as wide as the room
// inside the padding less 230 (so 60 stay free at the right); the message wraps, at word
// boundaries where it can; both in the monospace font at 11 px, the cells aligned at their tops.
// The time is always 0xFFDC3545 and of normal weight; the message takes the colour of its
// severity and is bold (700) when the entry says so.
class KSLogViewerList : public QAbstractScrollArea
{
    Q_OBJECT

public:
    static constexpr int kTimeWidth = 170;
    static constexpr int kReservedWidth = 230;
    static constexpr int kFontSize = 11;

    explicit KSLogViewerList(QWidget* parent = nullptr);

    // Space around the rows, inside the scrolling surface.
    QMargins padding() const { return m_padding; }
    void setPadding(const QMargins& padding);

    // Replaces the rows, oldest first. Rows whose entry (by id) was shown before keep their
    // measured height.
    void setEntries(std::vector<KSLogInfo> entries);

    int rowCount() const { return static_cast<int>(m_rows.size()); }
    const KSLogInfo& entry(int row) const { return m_rows.at(static_cast<std::size_t>(row)).entry; }
    // The row's place on the scrolling surface (0 is the top of the content, padding included).
    QRect rowRect(int row) const;
    int contentHeight() const;
    int messageWidth() const;

    static QColor timeColor();
    static QColor messageColor(ErrorSeverity severity);
    QFont timeFont() const;
    QFont messageFont(bool bold) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    struct Row
    {
        KSLogInfo entry;
        int height = -1;
    };

    struct Fonts
    {
        Fonts(const QFont& timeFont, const QFont& normalFont, const QFont& boldFont)
            : time(timeFont)
            , normal(normalFont)
            , bold(boldFont)
            , timeMetrics(timeFont)
            , normalMetrics(normalFont)
            , boldMetrics(boldFont)
        { }
        QFont time;
        QFont normal;
        QFont bold;
        QFontMetrics timeMetrics;
        QFontMetrics normalMetrics;
        QFontMetrics boldMetrics;
    };

    const Fonts& fonts() const;
    int measure(const KSLogInfo& entry, int width) const;
    void relayout();

    std::vector<Row> m_rows;
    // m_tops[i]: the top of row i below the padding; one more element holds the total height.
    std::vector<int> m_tops{0};
    QMargins m_padding;
    int m_measuredWidth = -1;
    bool m_layoutPending = false;
    mutable std::optional<Fonts> m_fonts;
};

} // namespace ks
