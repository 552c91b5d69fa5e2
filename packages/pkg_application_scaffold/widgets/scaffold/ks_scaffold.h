#pragma once

#include "pkg_application_scaffold/widgets/scaffold/ks_notice_area.h"
#include "pkg_application_scaffold/widgets/scaffold/scaffold.h"

#include <chrono>
#include <optional>

namespace ks
{

class KSAppBar;
class KSScaffoldModel;

// The kit's frame of a page: the toolkit's (Scaffold) with the kit's app bar, listening to the
// KSScaffoldModel of the provider tree (reading it when first shown; without one that fails with
// "Provider not found: KSScaffoldModel") and refreshing when the model notifies.
//
// The window's notices and toasts are shown through the scaffold's statics, from any widget of
// the window (see KSNoticeArea).
class KSScaffold : public Scaffold
{
    Q_OBJECT

public:
    KSScaffold(KSAppBar* appBar, QWidget* body, QWidget* parent = nullptr);

    // Refreshes seen since the model was first read.
    int renderCount() const { return m_renderCount; }

    static void showNotice(const QWidget* context,
                           const QString& text,
                           std::optional<QColor> background = std::nullopt,
                           std::chrono::milliseconds duration = KSNoticeArea::kDefaultNoticeDuration);
    static void showNotice(const QWidget* context,
                           QWidget* content,
                           std::optional<QColor> background = std::nullopt,
                           std::chrono::milliseconds duration = KSNoticeArea::kDefaultNoticeDuration);
    static void clearNotices(const QWidget* context);
    static QWidget* showToast(const QWidget* context, QWidget* content, KSToastOptions options = {});

private:
    void renderScaffold(const KSScaffoldModel& model);
    void renderScaffoldNormal();

    int m_renderCount = 0;
};

} // namespace ks
