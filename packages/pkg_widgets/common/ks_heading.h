#pragma once

#include "pkg_widgets/common/ks_label.h"

#include <optional>

namespace ks
{

// A title: a form label in the size of the theme's large titles, nothing else of that style.
class KSHeading : public KSLabel
{
    Q_OBJECT

public:
    explicit KSHeading(KSTextGetter text, QWidget* parent = nullptr);

    // The font size of the theme's large titles at `widget`.
    static std::optional<double> titleLargeSize(const QWidget* widget);

protected:
    bool event(QEvent* event) override;
};

} // namespace ks
