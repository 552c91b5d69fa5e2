#pragma once

#include <QColor>
#include <QString>

#include <chrono>
#include <optional>

class QObject;

namespace ks
{

// What shows the notices at the bottom of the window: the widget that holds the window's pages
// implements it, and a view finds the nearest one above it with of(). Notices are plain text.
class NoticeHost
{
public:
    virtual ~NoticeHost() = default;

    // Dismisses every notice that is showing or waiting.
    virtual void clearNotices() = 0;
    // Shows `text` for `duration`, on `background` or in the default notice colours.
    virtual void
    showNotice(const QString& text, std::chrono::milliseconds duration, std::optional<QColor> background = std::nullopt)
        = 0;

    // The nearest notice host at `context` or above it, or null. User-interface thread only.
    static NoticeHost* of(const QObject* context);
};

} // namespace ks
