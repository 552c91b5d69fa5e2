#pragma once

#include "pkg_core_ui/flux/ks_log_viewer_store.h"

#include <QAbstractScrollArea>
#include <QColor>
#include <QFont>
#include <QFontMetrics>

#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

class QTextLayout;

namespace ks
{

// The rows of a KSLogViewer: the last `limit` entries of a log store, painted straight onto one
// scrolling surface and read from the store in place.
//
// A row: the entry's time in a cell 170 wide, then its message in a cell as wide as the room
// inside the padding less 230 (so 60 stay free at the right); the message wraps, at word
// boundaries where it can; both in the monospace font at 11 px, the cells aligned at their tops.
// The time is always 0xFFDC3545 and of normal weight; the message takes the colour of its
// severity and is bold (700) when the entry says so.
//
// A log can hold a hundred thousand rows, so nothing here costs in proportion to it but a few
// integers per row: a row is laid out only when it comes into view (or within a page below), its
// height kept until the width changes; until then it counts with an estimate from the length of
// its message. Rows are measured from the top of the view down, so measuring never moves what is
// shown. A change of width keeps the row at the top of the view at the top, or the end in view
// when the view was at the end.
//
// The keyboard walks the rows: one of them is the current line, marked by an outline while the
// list has the focus. Up and Down move it a line, Page Up and Page Down a page, Home (and
// Ctrl+Home) to the oldest line and End (and Ctrl+End) to the newest, which it then follows as
// lines arrive; a key held down moves it on, and a reader hears the line it stopped on when the key
// comes up; a click puts it on the line clicked. The "." lines between the parts of a log are
// passed over. Lines that arrive do not move a current line that is not following, and a change of
// the rows shown keeps it where it is in the view; when older rows make way for newer ones (a limit)
// and take it with them, it goes to the oldest line left. The focus arriving with no current line,
// other than by a click, puts it on the newest line, following.
//
// Screen readers see the rows as the items of a list (KSLogViewerListAccessible), the current line
// as its focused item.
class KSLogViewerList : public QAbstractScrollArea
{
    Q_OBJECT

public:
    static constexpr int kTimeWidth = 170;
    static constexpr int kReservedWidth = 230;
    static constexpr int kFontSize = 11;

    // Shows the entries of `store`, which must outlive the list.
    explicit KSLogViewerList(const KSLogViewerStore& store, QWidget* parent = nullptr);
    ~KSLogViewerList() override;

    // Space around the rows, inside the scrolling surface.
    QMargins padding() const { return m_padding; }
    void setPadding(const QMargins& padding);

    // How many of the most recent entries are shown (infinite: all). The scroll position stays.
    double limit() const { return m_limit; }
    void setLimit(double limit);

    // Whether a run is filling the log now: screen readers read the list as busy meanwhile, and
    // hear when that changes.
    bool isBusy() const { return m_busy; }
    void setBusy(bool busy);

    // Takes in what the store holds now: the entries added since the last call or, with
    // `cleared` (the store was cleared meanwhile), every entry anew.
    void sync(bool cleared = false);

    // How the list moves its scroll position when a change of width re-anchors it; by default it
    // sets the scroll bar. Its owner may route it where a move that the user did not make is told
    // apart from scrolling.
    void setRelocator(std::function<void(int value)> relocate);

    int rowCount() const { return static_cast<int>(m_count - m_first); }
    // The store index of the entry in row 0.
    std::size_t firstEntry() const { return m_first; }
    KSLogInfo entry(int row) const;
    // The row's place on the scrolling surface (0 is the top of the content, padding included);
    // a row that has not been in view yet has its estimated height.
    QRect rowRect(int row) const;
    // The row at height `y` of the scrolling surface (clamped to the rows; -1 without rows).
    int rowAt(int y) const;
    int contentHeight() const;
    int messageWidth() const;

    // The current line's row, -1 when there is none.
    int currentRow() const;
    // Whether the current line follows the newest line as lines arrive.
    bool isFollowing() const { return m_following; }
    // Makes `row` the current line (a "." line: the nearest line after it, else before), not
    // following, brings it into view and tells a reader.
    void setCurrentRow(int row);
    // Makes the newest line the current line, following, brings it into view and tells a reader.
    void followNewest();
    // Tells a listening reader which line is current, when the list has the focus and the reader
    // was not told of this line last. (Following moves the line without telling: its owner tells once
    // the lines pause, so that a reader is not cut off line after line.)
    void tellCurrent();
    // Brings the current line into view, moving the view as little as it can.
    void showCurrent();
    // The rows that show in the view, first and last; {0, -1} when none does.
    std::pair<int, int> rowsInView() const;
    // Whether the row's entry is one of the "." lines between the parts of a log.
    bool isSeparator(int row) const;
    // The outline round the current line as it is drawn now (in viewport coordinates), and its
    // colour: black or white, whichever stands out more from the log's ground and from the colours
    // of its lines.
    QRect currentMarkRect() const;
    QColor currentMarkColor();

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
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // Per entry of the store: its height, measured or estimated, and the sums of the heights in a
    // Fenwick tree, so that a row's top and the row at a height cost log(rows).
    class Heights
    {
    public:
        void clear();
        void append(int height, bool measured);
        // Replaces every height by an estimate, in one pass.
        void assign(std::vector<int> estimates);
        void setMeasured(std::size_t row, int height);
        std::size_t size() const { return m_heights.size(); }
        int height(std::size_t row) const;
        bool isMeasured(std::size_t row) const { return m_heights[row] > 0; }
        // Sum of the heights of the rows before `row`.
        std::int64_t sumBefore(std::size_t row) const;
        // The last row whose top is at or above `y` (0 for y <= 0).
        std::size_t rowAt(std::int64_t y) const;

    private:
        // Positive when measured; an estimate is kept as its negative.
        std::vector<int> m_heights;
        // m_tree[i] (from 1): the sum of the heights of rows (i - lowbit(i), i].
        std::vector<std::int64_t> m_tree{0};
    };

    struct Fonts
    {
        Fonts(const QFont& timeFont, const QFont& normalFont, const QFont& boldFont);
        QFont time;
        QFont normal;
        QFont bold;
        QFontMetrics timeMetrics;
        QFontMetrics normalMetrics;
        QFontMetrics boldMetrics;
        // The advance of one character of the monospace message fonts, for estimates.
        qreal normalAdvance;
        qreal boldAdvance;
        // The height of one line of each font as a layout sets it.
        int timeLine;
        int normalLine;
        int boldLine;
    };

    // The laid-out texts of a row in view, for the width it was measured at.
    struct RowLayout;

    enum class Anchor
    {
        top,
        end,
    };

    const Fonts& fonts() const;
    int estimate(std::size_t index, int width) const;
    const RowLayout& layoutOf(std::size_t index);
    void measureAll(int width);
    std::size_t firstShown() const;
    // Lays out the rows in view (and a page below) and sets the scroll range; `anchor` end keeps
    // the view at the end.
    void layoutView(Anchor anchor, bool repaint);
    void measureDown(std::size_t from, std::int64_t bottom);
    void measureUp(std::int64_t height);
    void updateRange();
    void relocate(int value);
    void dropFarLayouts(std::size_t top, std::size_t bottom);
    std::int64_t base() const { return m_heights.sumBefore(m_first); }
    // The top of the content's row `index` of the store, below the padding.
    std::int64_t topOf(std::size_t index) const { return m_heights.sumBefore(index) - base(); }
    std::size_t indexAt(std::int64_t y) const;
    bool isSeparatorAt(std::size_t index) const;
    // The nearest entry at or after (step 1) or at or before (step -1) `index` among those shown
    // that is not a "." line.
    std::optional<std::size_t> lineFrom(std::int64_t index, int step) const;
    // Moves the current line to `index` (following or not), brings it into view and tells a reader.
    void moveTo(std::optional<std::size_t> index, bool following);
    // The first line that shows in the view, else the oldest.
    std::optional<std::size_t> firstLineInView() const;
    // The current line's top in the view, while it shows there.
    std::optional<std::int64_t> currentOffsetInView() const;
    // Scrolls so that the current line's top is `offset` below the view's top: as the user scrolls
    // (`byUser`), or as a move the user did not make.
    void keepCurrentAt(std::int64_t offset, bool byUser);
    // Moves the current line by a line or a page up (-1) or down (1), telling a reader or not.
    void step(int direction, bool page, bool tell);
    // Tells readers when the rows they are given (those in view, and the current line) changed.
    void windowMaybeChanged();

    const KSLogViewerStore* m_store;
    double m_limit = std::numeric_limits<double>::infinity();
    // Entries of the store taken in, and the first of them shown.
    std::size_t m_count = 0;
    std::size_t m_first = 0;
    Heights m_heights;
    std::unordered_map<std::size_t, std::unique_ptr<RowLayout>> m_layouts;
    std::function<void(int)> m_relocate;
    QMargins m_padding;
    // The row colours as drawn on the last ground seen.
    struct Colours
    {
        QColor ground;
        QColor time;
        std::array<QColor, 3> messages;
        QColor mark;
    };
    const Colours& coloursOn(const QColor& ground);
    Colours m_colours;
    // The message width that the heights are for; -1 before the view knows its width.
    int m_measuredWidth = -1;
    bool m_inLayout = false;
    bool m_busy = false;
    // The store index of the current line, and whether it follows the newest line.
    std::optional<std::size_t> m_current;
    bool m_following = false;
    // The store index of the line a reader was last told of as the focused item.
    std::optional<std::size_t> m_told;
    // The store indices of the rows readers were last given: the first and last in view, and the
    // current line (-1: none).
    std::array<std::int64_t, 3> m_window{-1, -1, -1};
    mutable std::optional<Fonts> m_fonts;
};

} // namespace ks
