#include "pkg_widgets/common/ks_disabled.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QVBoxLayout>

#include <optional>

namespace ks
{

KSDisabled::KSDisabled(bool disabled, QWidget* child, QWidget* parent)
    : QWidget(parent)
    , m_disabled(disabled)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    setChild(child);
    refresh();
}

void KSDisabled::setDisabledFlag(bool disabled)
{
    if (m_disabled == disabled)
        return;
    m_disabled = disabled;
    refresh();
}

void KSDisabled::setChild(QWidget* child)
{
    if (child == m_child)
        return;
    if (m_child != nullptr) {
        // Taken out at once but deleted later: whoever is walking the widget tree right now (a
        // theme or language change going through every widget) may still hold it.
        m_child->hide();
        m_child->setParent(nullptr);
        m_child->deleteLater();
    }
    m_child = child;
    if (m_child != nullptr)
        layout()->addWidget(m_child);
}

double KSDisabled::opacity() const
{
    if (m_dims)
        return kDimmedOpacity;
    return inheritedOpacity(this).value_or(1.0);
}

std::optional<double> KSDisabled::inheritedOpacity(const QWidget* widget)
{
    for (const QWidget* w = widget ? widget->parentWidget() : nullptr; w != nullptr; w = w->parentWidget()) {
        const auto* marker = qobject_cast<const KSDisabled*>(w);
        if (marker != nullptr && marker->m_dims)
            return kDimmedOpacity;
    }
    return std::nullopt;
}

void KSDisabled::refresh()
{
    const bool dims = m_disabled && !inheritedOpacity(this);
    if (dims != m_dims) {
        m_dims = dims;
        if (m_dims) {
            auto* effect = new QGraphicsOpacityEffect(this);
            effect->setOpacity(kDimmedOpacity);
            setGraphicsEffect(effect);
        } else {
            setGraphicsEffect(nullptr);
        }
    }
    // Elements below depend on this one: they dim only when nothing above them does. Only the
    // nearest ones need telling; each tells its own.
    for (KSDisabled* inner : findChildren<KSDisabled*>()) {
        const QWidget* above = inner->parentWidget();
        while (above != nullptr && above != this && qobject_cast<const KSDisabled*>(above) == nullptr)
            above = above->parentWidget();
        if (above == this)
            inner->refresh();
    }
}

bool KSDisabled::event(QEvent* event)
{
    switch (event->type()) {
    // Moved into or out of dimmed content, or given content that may carry its own dimming.
    case QEvent::ParentChange:
    case QEvent::ChildAdded:
    case QEvent::Show:
        refresh();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

} // namespace ks
