#pragma once

#include "pkg_application_scaffold/widgets/scaffold/app_bar.h"

#include <vector>

namespace ks
{

// The kit's title bar of a page: the toolkit's bar (AppBar) with `title` at the start and each of
// the `trailing` views in a slot of its own at the end. A slot gives its view the theme with icons
// in the bar's foreground F and, as its only extension, a button extension with every flag on and
// no sizes (so a filled button in the bar has no minimum size); the last slot has 16 of padding
// on the right.
class KSAppBar : public AppBar
{
    Q_OBJECT

public:
    static constexpr int kEndPadding = 16;

    explicit KSAppBar(QWidget* title, std::vector<QWidget*> trailing = {}, QWidget* parent = nullptr);

    const std::vector<QWidget*>& trailing() const { return m_trailing; }
    // The slot around trailing view `index`.
    QWidget* trailingSlot(std::size_t index) const { return actions().at(index); }

protected:
    void applyTheme() override;

private:
    std::vector<QWidget*> m_trailing;
};

} // namespace ks
