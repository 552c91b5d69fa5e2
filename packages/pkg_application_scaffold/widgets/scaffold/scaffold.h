#pragma once

#include "pkg_core_ui/widgets/ks_painted_ground.h"

#include <QWidget>

namespace ks
{

class AppBar;

// A page as the toolkit frames it: its app bar on top and its body below, on the theme's page
// ground. Tab goes through the page in the order it is read.
class Scaffold : public QWidget, public KSPaintedGround
{
    Q_OBJECT

public:
    Scaffold(AppBar* appBar, QWidget* body, QWidget* parent = nullptr);

    AppBar* appBar() const { return m_appBar; }
    QWidget* body() const { return m_body; }

    // The theme's page background.
    std::optional<QColor> groundColor() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    // Tab and Backtab within the page: in the order it is read (bar, content, footer).
    bool focusNextPrevChild(bool next) override;

private:
    AppBar* m_appBar;
    QWidget* m_body;
};

} // namespace ks
