#pragma once

#include <QEvent>

#include <utility>

namespace ks
{

// What a widget shows that an event can make out of date.
enum class KSRefreshOn
{
    // Its theme: the palette changed (another theme or mode, or an override above it), the widget
    // moved under another parent (a nearer override may apply now), or it is polished for the first
    // time (by then it has its parent and can read the provider tree).
    theme,
    // Its texts: the language changed.
    language,
    themeAndLanguage,
};

// Whether `event` makes what a widget shows (`on`) out of date.
bool isRefreshEvent(const QEvent* event, KSRefreshOn on);

// How every themed or localised widget refreshes, called from its event() override:
//
//     return refreshAfter(event, KSRefreshOn::theme, [&] { return QWidget::event(event); },
//                         [this] { refresh(); });
//
// The base class handles the event first, and only then does the widget read its theme or texts
// again. By then Qt has resolved the palette and font the widget inherits and the style has polished
// it, so neither overwrites what the refresh sets; and a change of language has reached the
// children, so a refresh that reads their texts (a button named by its label) sees the new ones.
// Returns what the base returned.
template <class BaseEvent, class Refresh>
bool refreshAfter(QEvent* event, KSRefreshOn on, BaseEvent&& baseEvent, Refresh&& refresh)
{
    const bool handled = std::forward<BaseEvent>(baseEvent)();
    if (isRefreshEvent(event, on))
        std::forward<Refresh>(refresh)();
    return handled;
}

} // namespace ks
