#pragma once

#include "pkg_widgets/common/ks_text_getter.h"

class QAbstractButton;
class QEvent;

namespace ks
{

// Names the kit button's clickable part for screen readers by its label's text. Without a label the
// name stays as it is (a tooltip around the button may give one, see KSTooltip).
void nameByLabel(QAbstractButton* button, const KSTextGetter& label);

// The same, after the button's owner handled `event`, where the label's text can be read: once the
// owner is in the tree (polished), and again in a new language.
void nameByLabel(QAbstractButton* button, const KSTextGetter& label, const QEvent* event);

} // namespace ks
