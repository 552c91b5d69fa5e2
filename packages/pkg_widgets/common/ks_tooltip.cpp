#include "pkg_widgets/common/ks_tooltip.h"

#include "pkg_widgets/common/ks_tooltip_popup.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace ks
{

namespace
{

// The tooltip's distance below the centre of its child.
constexpr int kVerticalOffset = 24;

} // namespace

KSTooltip::KSTooltip(KSTextGetter message, QWidget* child, QWidget* parent)
    : QWidget(parent)
    , m_message(std::move(message))
    , m_child(child)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (m_child != nullptr) {
        layout->addWidget(m_child);
        m_child->installEventFilter(this);
    }
    m_timer.setSingleShot(true);
    m_timer.setInterval(kWaitDuration);
    connect(&m_timer, &QTimer::timeout, this, &KSTooltip::showPopup);
    refresh();
}

KSTooltip::~KSTooltip()
{
    hidePopup();
}

QString KSTooltip::message() const
{
    return m_message ? m_message() : QString();
}

QWidget* KSTooltip::popup() const
{
    return m_popup.data();
}

void KSTooltip::refresh()
{
    m_hasTooltip = !message().isEmpty();
    if (m_hasTooltip) {
        setCursor(Qt::WhatsThisCursor);
    } else {
        unsetCursor();
        m_timer.stop();
        hidePopup();
    }
}

void KSTooltip::showPopup()
{
    const QString text = message();
    if (text.isEmpty() || !isVisible())
        return;
    hidePopup();
    // The tooltip text reads as the theme's tooltip text: light and small on the dark box.
    const QColor background = palette().color(QPalette::WindowText);
    QFont font = this->font();
    font.setPixelSize(12);
    m_popup = new KSTooltipPopup(text, background, Qt::white, font);

    const QPoint centre = mapToGlobal(rect().center());
    QPoint topLeft(centre.x() - m_popup->width() / 2, centre.y() + kVerticalOffset);
    if (const QScreen* screen = this->screen()) {
        const QRect area = screen->availableGeometry();
        topLeft.setX(std::clamp(topLeft.x(), area.left(), std::max(area.left(), area.right() - m_popup->width())));
        // No room below: above the child instead.
        if (topLeft.y() + m_popup->height() > area.bottom())
            topLeft.setY(centre.y() - kVerticalOffset - m_popup->height());
    }
    m_popup->move(topLeft);
    m_popup->show();
}

void KSTooltip::hidePopup()
{
    if (m_popup)
        m_popup->close();
    m_popup = nullptr;
}

bool KSTooltip::eventFilter(QObject* watched, QEvent* event)
{
    // A press on the child closes the tooltip, as any press does.
    if (watched == m_child && event->type() == QEvent::MouseButtonPress) {
        m_timer.stop();
        hidePopup();
    }
    return QWidget::eventFilter(watched, event);
}

bool KSTooltip::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::Enter:
        if (m_hasTooltip)
            m_timer.start();
        break;
    case QEvent::Leave:
    case QEvent::Hide:
    case QEvent::MouseButtonPress:
    case QEvent::WindowDeactivate:
        m_timer.stop();
        hidePopup();
        break;
    case QEvent::LanguageChange:
        refresh();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

} // namespace ks
