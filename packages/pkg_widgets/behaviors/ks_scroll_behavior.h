#pragma once

#include "pkg_widgets/behaviors/ks_scroll_physics.h"

#include <QSet>

#include <memory>
#include <optional>

class QAbstractScrollArea;
class QWidget;

namespace ks
{

// The kinds of pointer a scroll view can be dragged with.
enum class PointerDeviceKind
{
    touch,
    mouse,
    stylus,
    invertedStylus,
    trackpad,
    unknown,
};

// How the scroll views below a widget take input: which pointers drag their content. The wheel and
// the scroll bar scroll every view whatever the behaviour says. A window sets one on its root
// widget (set()); the kit's scroll views find the nearest one (of()) when they are first shown.
class KSScrollBehavior
{
public:
    virtual ~KSScrollBehavior() = default;

    // The standard behaviour: everything but the mouse drags content.
    virtual QSet<PointerDeviceKind> dragDevices() const;

    // Makes `view` follow this behaviour and `physics` (absent: the platform's clamping): content is
    // dragged with the devices of dragDevices() that Qt can tell apart (touch and the mouse).
    void applyTo(QAbstractScrollArea* view, std::optional<KSScrollPhysics> physics) const;

    // Gives `host` and everything under it `behavior` (null: back to what the parents give).
    static void set(QWidget* host, std::shared_ptr<const KSScrollBehavior> behavior);
    // The behaviour of the nearest widget at or above `widget` that has one, else the standard one.
    static std::shared_ptr<const KSScrollBehavior> of(const QWidget* widget);
};

} // namespace ks
