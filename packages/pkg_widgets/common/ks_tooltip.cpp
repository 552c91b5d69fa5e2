#include "pkg_widgets/common/ks_tooltip.h"

#include "pkg_widgets/common/ks_tooltip_popup.h"
#include "pkg_widgets/extensions/text_style_extension.h"

#include "pkg_core_ui/extensions/color_extension.h"
#include "pkg_core_ui/utils/ks_refresh.h"
#include "pkg_themes/utils/theme.h"

#include <QAbstractButton>
#include <QEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace ks
{

namespace
{

// The tooltip's distance below the centre of its child.
constexpr int kVerticalOffset = 24;
constexpr double kDefaultFontSize = 12;

QColor popupBackground(const QWidget* widget)
{
    return toColor(Theme::of(widget).colorScheme.onSurfaceVariant);
}

// The theme's tooltip text colour, else black or white, whichever reads on the box. The theme's
// colour is meant for its own tooltip box, not this one (white on the light box of the dark mode):
// where it does not read, the nearest shade of it that does.
QColor popupForeground(const QWidget* widget)
{
    const auto& style = Theme::of(widget).tooltipTheme.textStyle;
    if (style && style->color)
        return readableOn(toColor(*style->color), popupBackground(widget), kTextContrast);
    return mostContrastingBlackOrWhite(popupBackground(widget));
}

QFont popupFont(const QWidget* widget)
{
    TextStyle style = Theme::of(widget).tooltipTheme.textStyle.value_or(TextStyle{});
    if (!style.fontSize)
        style.fontSize = kDefaultFontSize;
    return fontOver(widget->font(), style);
}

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
    const QString text = message();
    m_hasTooltip = !text.isEmpty();
    // The message names the child, and the button inside it, for screen readers, unless they have a
    // name of their own (a button's label).
    const char* const namedHere = "ksNamedByTooltip";
    std::vector<QWidget*> targets{m_child};
    for (QAbstractButton* button : m_child->findChildren<QAbstractButton*>())
        targets.push_back(button);
    for (QWidget* target : targets) {
        if (target->accessibleName().isEmpty() || target->property(namedHere).toBool()) {
            target->setAccessibleName(text);
            target->setProperty(namedHere, true);
        }
    }
    if (m_hasTooltip) {
        setCursor(Qt::WhatsThisCursor);
    } else {
        unsetCursor();
        m_wait.reset();
        hidePopup();
    }
}

void KSTooltip::startWait()
{
    m_wait = m_timers(m_waitDuration, [this] {
        m_wait.reset();
        showPopup();
    });
}

void KSTooltip::showPopup()
{
    const QString text = message();
    if (text.isEmpty() || !isVisible())
        return;
    hidePopup();
    m_popup = new KSTooltipPopup(text, popupBackground(this), popupForeground(this), popupFont(this));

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
    if (watched != m_child)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // A press on the child closes the tooltip, as any press does.
        m_wait.reset();
        hidePopup();
        break;
    case QEvent::FocusIn: {
        // Brought by the keyboard or the program; not by a click, nor by the window coming back.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (m_shownOnFocus && reason != Qt::MouseFocusReason && reason != Qt::ActiveWindowFocusReason) {
            m_wait.reset();
            showPopup();
        }
        break;
    }
    case QEvent::FocusOut:
        if (m_shownOnFocus) {
            m_wait.reset();
            hidePopup();
        }
        break;
    case QEvent::KeyPress:
        if (m_popup && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            hidePopup();
            return true;
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

bool KSTooltip::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::Enter:
        if (m_hasTooltip)
            startWait();
        break;
    case QEvent::Leave:
    case QEvent::Hide:
    case QEvent::MouseButtonPress:
    case QEvent::WindowDeactivate:
        m_wait.reset();
        hidePopup();
        break;
    default:
        break;
    }
    return refreshAfter(
        event, KSRefreshOn::language, [&] { return QWidget::event(event); }, [this] { refresh(); });
}

} // namespace ks
