/*
 * Sets a button's accessible name from its label getter, and reads it again on polish and on a
 * language change so translated text reaches screen readers.
 */
#include "pkg_widgets/buttons/ks_button_name.h"

#include <QAbstractButton>
#include <QEvent>

namespace ks
{

void nameByLabel(QAbstractButton* button, const KSTextGetter& label)
{
    if (label)
        button->setAccessibleName(label());
}

void nameByLabel(QAbstractButton* button, const KSTextGetter& label, const QEvent* event)
{
    if (event->type() == QEvent::Polish || event->type() == QEvent::LanguageChange)
        nameByLabel(button, label);
}

} // namespace ks
