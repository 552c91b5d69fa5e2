#include "pkg_widgets/dialog/ks_dialog.h"

#include "pkg_widgets/animations/ks_animation_wrapper.h"
#include "pkg_widgets/animations/ks_circular_progress_indicator.h"
#include "pkg_widgets/common/ks_heading.h"
#include "pkg_widgets/decorations/ks_border_decoration.h"
#include "pkg_widgets/decorations/ks_decorated_box.h"
#include "pkg_widgets/dialog/ks_dialog_body.h"
#include "pkg_widgets/dialog/ks_dialog_footer.h"
#include "pkg_widgets/dialog/ks_dialog_header.h"

#include "pkg_core_ui/extensions/color_extension.h"
#include "pkg_core_ui/utils/ks_refresh.h"
#include "pkg_core_ui/widgets/ks_accessible.h"
#include "pkg_themes/utils/theme.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace ks
{

namespace
{

int whole(double value)
{
    return static_cast<int>(std::lround(value));
}

// Takes every mouse event that reaches it, so nothing under it can be clicked, scrolled or hovered.
class PointerAbsorber : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    bool event(QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
        case QEvent::TabletMove:
            event->accept();
            return true;
        default:
            return QWidget::event(event);
        }
    }
};

} // namespace

KSDialog::KSDialog(Options options, QWidget* parent)
    : QWidget(parent)
    , m_options(options)
    , m_frame(new KSDecoratedBox)
    , m_content(new QWidget)
    , m_overlay(new PointerAbsorber)
    , m_spinner(new KSCircularProgressIndicator)
    , m_wrapper(nullptr)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (m_options.header)
        column->addWidget(m_options.header);
    if (m_options.body)
        column->addWidget(m_options.body, m_options.body->flex());
    if (m_options.footer)
        column->addWidget(m_options.footer);
    // Without a body the parts stand at the top of the frame.
    if (!m_options.body)
        column->addStretch(1);

    auto* overlayLayout = new QGridLayout(m_overlay);
    overlayLayout->setContentsMargins(0, 0, 0, 0);
    overlayLayout->addWidget(m_spinner, 0, 0, Qt::AlignCenter);

    // Content and overlay share the box; the overlay on top.
    auto* stack = new QGridLayout(m_frame);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->addWidget(m_content, 0, 0);
    stack->addWidget(m_overlay, 0, 0);
    m_overlay->raise();

    // The dialog surface: transparent, just the frame and the room its shadow takes, in the middle
    // of the dialog. The appear animation draws the surface through a picture of it in every frame,
    // so a surface the size of the page would cost that picture many times over.
    auto* surface = new QWidget;
    m_surfaceLayout = new QVBoxLayout(surface);
    m_surfaceLayout->setContentsMargins(0, 0, 0, 0);
    m_surfaceLayout->addWidget(m_frame);
    m_wrapper = new KSAnimationWrapper(surface);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_wrapper, 0, Qt::AlignCenter);

    refresh();
    applyBusy();
    // Readers meet a dialog named by its title, busy while it waits (the spinner, which they do not
    // see).
    KSAccessible::attach(this,
                         {.role = QAccessible::Dialog,
                          .name = [this] { return header() ? header()->heading()->text() : QString(); },
                          .busy = [this] { return busy(); }});
}

void KSDialog::setBusy(bool busy)
{
    if (m_options.busy == busy)
        return;
    m_options.busy = busy;
    applyBusy();
    KSAccessible::busyChanged(this);
}

void KSDialog::applyBusy()
{
    if (m_options.busy) {
        auto* effect = new QGraphicsOpacityEffect(m_content);
        effect->setOpacity(kBusyOpacity);
        m_content->setGraphicsEffect(effect);
        m_overlay->show();
        m_overlay->raise();
    } else {
        m_content->setGraphicsEffect(nullptr);
        m_overlay->hide();
    }
}

double KSDialog::contentOpacity() const
{
    const auto* effect = qobject_cast<const QGraphicsOpacityEffect*>(m_content->graphicsEffect());
    return effect ? effect->opacity() : 1.0;
}

QSize KSDialog::sizeHint() const
{
    const QSize frame = m_frame->sizeHint().expandedTo(m_frame->size());
    return QSize(whole(frameWidth()) + 2 * kInsetHorizontal, whole(frameHeight()) + 2 * kInsetVertical)
        .expandedTo(frame);
}

void KSDialog::refresh()
{
    const QColor background = toColor(Theme::of(this).dialogBackgroundColor);
    const KSBoxDecoration decoration = KSBorderDecoration::shadowRound(background);
    if (decoration != m_frame->decoration())
        m_frame->setDecoration(decoration);
    // The box is the frame less its shadow's room.
    m_frame->setFixedSize(m_frame->sizeForBox(QSize(whole(frameWidth()), whole(frameHeight()))));
    // It is the box that stands in the middle, whichever way its shadow falls.
    const QMargins shadow = m_frame->contentsMargins();
    if (m_surfaceLayout)
        m_surfaceLayout->setContentsMargins(
            std::max(0, shadow.right() - shadow.left()), std::max(0, shadow.bottom() - shadow.top()),
            std::max(0, shadow.left() - shadow.right()), std::max(0, shadow.top() - shadow.bottom()));
}

bool KSDialog::event(QEvent* event)
{
    return refreshAfter(
        event, KSRefreshOn::theme, [&] { return QWidget::event(event); }, [this] { refresh(); });
}

} // namespace ks
