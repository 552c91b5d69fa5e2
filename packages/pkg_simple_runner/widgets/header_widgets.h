#pragma once

#include "pkg_simple_runner/widgets/positioned_stack.h"

#include <QWidget>

#include <vector>

class QObject;

namespace ks
{

class KSLocalePicker;

// The first view of headerWidgets(): the application's header view and the locale picker, 20
// apart. It follows the busy flag: while a run is busy the picker takes no input.
class HeaderGroup : public QWidget
{
    Q_OBJECT

public:
    explicit HeaderGroup(QWidget* parent = nullptr);

    KSLocalePicker* localePicker() const { return m_picker; }
    QWidget* headerView() const { return m_headerView; }

protected:
    bool event(QEvent* event) override;

private:
    void build();

    KSLocalePicker* m_picker = nullptr;
    QWidget* m_headerView = nullptr;
};

// The title row of an app bar: the header icon of `title`, a gap of 20 and the title.
QWidget* appBarTitle(const QString& title);

// The views for the right end of an app bar: the header group (the application's header view and
// the locale picker, which stores its choice under "userlocale"), a gap 20 wide and the dark-mode
// toggle (24, with 12 on its right). They read the provider tree once placed in it.
std::vector<QWidget*> headerWidgets();

// One of the footer's views and where it stands on the page.
struct FooterWidget
{
    QWidget* widget;
    StackPosition position;
};

// The footer laid over the bottom of a page, 20 in from its sides: `left` at its left end and
// `right` at its right end. Where the page is too narrow for both, the right one gives way (its
// text ends in "…") before the two would meet. Only its two views take clicks: the page between
// them stays within reach.
class FooterBar : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kLeastGap = 20;

    FooterBar(QWidget* left, QWidget* right, QWidget* parent = nullptr);

    QWidget* left() const { return m_left; }
    QWidget* right() const { return m_right; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    void updateMask();

    QWidget* m_left;
    QWidget* m_right;
};

// The footer of a page, as one FooterBar at 20 from the left and right and 10 from the bottom: at
// its left a row, 10 apart, of the about box (with the window's title), the package page, the
// feedback button and the application's footer view; at its right the build version. Reads the
// FooterWidgetsBuilder provided at `context` now ("Provider not found: FooterWidgetsBuilder"
// without one).
std::vector<FooterWidget> footerWidgets(QWidget* context);

} // namespace ks
