#pragma once

#include "pkg_core_ui/navigation/notice_host.h"

#include <QColor>
#include <QString>

#include <chrono>
#include <optional>
#include <vector>

namespace ks::testing
{

// A window's notice host that shows nothing: it records the notices it is asked to show, and how
// often it is asked to clear them. A test's root widget derives from it and from QWidget.
class RecordedNotices : public NoticeHost
{
public:
    struct Notice
    {
        QString text;
        std::chrono::milliseconds duration;
        std::optional<QColor> background;

        bool operator==(const Notice&) const = default;
    };

    void clearNotices() override
    {
        ++clears;
        notices.clear();
    }
    void showNotice(const QString& text, std::chrono::milliseconds duration, std::optional<QColor> background) override
    {
        notices.push_back({text, duration, background});
    }

    std::vector<Notice> notices; // what is showing
    int clears = 0;
};

} // namespace ks::testing
