#include "pkg_dark_mode/widgets/ks_dark_mode_toggle_button.h"

#include "pkg_core_ui/utils/ks_refresh.h"
#include "pkg_core_ui/widgets/ks_accessible.h"
#include "pkg_core_ui/widgets/ks_focus_mark.h"
#include "pkg_core_ui/widgets/ks_press_keys.h"
#include "pkg_dark_mode/l10n/pkg_dark_mode_text.h"
#include "pkg_dark_mode/models/ks_dark_mode_model.h"
#include "pkg_icons/widgets/ks_icon.h"
#include "pkg_state_management/ks_consumer.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace ks
{

KSDarkModeToggleButton::KSDarkModeToggleButton(double size, QMarginsF padding, QWidget* parent)
    : QWidget(parent)
    , m_size(size)
    , m_padding(padding)
    , m_icon(new KSIcon(KSIcons::darkMode, std::nullopt, size, this))
{
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    nameForScreenReaders();
    // A toggle to screen readers, checked while the window is dark; their Press action flips it. A
    // check box: Qt's Linux bridge does not pass on a button's being checkable, and readers speak
    // the new state of a check box when it changes, not that of a push button.
    KSAccessible::attach(
        this, {.role = QAccessible::CheckBox, .press = [this] { ON_Tap(); }, .checked = [this] { return m_dark; }});
    KSPressKeys::attach(
        this, [this] { ON_Tap(); },
        [this](bool down) {
            m_pressed = down;
            update();
        });
    setAttribute(Qt::WA_Hover);
    m_icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_icon->move(iconRect().topLeft());
    setFixedSize(sizeHint());
    // Visible focus in the icon's colour, which the app bar makes stand out against its ground.
    KSFocusMark::attach(this, [this] { return KSFocusMark::Shape{.color = m_icon->effectiveColor()}; });
    new KSConsumer<KSDarkModeModel>(this, [this](QObject*, const std::shared_ptr<KSDarkModeModel>& model) {
        m_model = model;
        m_icon->setIcon(model->mode() == ThemeMode::light ? KSIcons::darkMode : KSIcons::lightMode);
        if (const bool dark = model->mode() != ThemeMode::light; dark != m_dark) {
            m_dark = dark;
            KSAccessible::checkedChanged(this);
        }
    });
}

QSize KSDarkModeToggleButton::sizeHint() const
{
    // A box `size` high holding the icon inside the padding.
    const int width = static_cast<int>(std::lround(m_padding.left() + m_size + m_padding.right()));
    return {width, static_cast<int>(std::lround(m_size))};
}

QRect KSDarkModeToggleButton::iconRect() const
{
    const int side = static_cast<int>(std::lround(m_size));
    return {static_cast<int>(std::lround(m_padding.left())), 0, side, side};
}

bool KSDarkModeToggleButton::event(QEvent* event)
{
    // Named from the start, in English until placed in a scope, then in the scope's language.
    return refreshAfter(
        event, KSRefreshOn::themeAndLanguage, [&] { return QWidget::event(event); },
        [this] { nameForScreenReaders(); });
}

void KSDarkModeToggleButton::nameForScreenReaders()
{
    const auto texts = PkgDarkModeText::ofOrEnglish(this);
    setAccessibleName(texts->darkMode());
    setAccessibleDescription(texts->darkModeDescription());
}

void KSDarkModeToggleButton::ON_Tap()
{
    if (m_model)
        m_model->toggleMode();
}

void KSDarkModeToggleButton::paintEvent(QPaintEvent*)
{
    // The ink of the control: a light wash of the icon's colour under the pointer and while
    // pressed; the focus shows as the kit's focus mark.
    if (!m_hovered && !m_pressed)
        return;
    QColor ink = m_icon->effectiveColor();
    ink.setAlphaF(m_pressed ? 0.16 : 0.08);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ink);
    painter.drawRect(rect());
}

void KSDarkModeToggleButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    m_pressed = true;
    update();
}

void KSDarkModeToggleButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_pressed)
        return QWidget::mouseReleaseEvent(event);
    m_pressed = false;
    update();
    if (rect().contains(event->position().toPoint()))
        ON_Tap();
}

void KSDarkModeToggleButton::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    update();
    QWidget::enterEvent(event);
}

void KSDarkModeToggleButton::leaveEvent(QEvent* event)
{
    m_hovered = false;
    m_pressed = false;
    update();
    QWidget::leaveEvent(event);
}

} // namespace ks
