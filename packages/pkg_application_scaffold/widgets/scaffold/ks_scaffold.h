#pragma once

#include "pkg_application_scaffold/widgets/scaffold/ks_notice_area.h"

#include "pkg_core_ui/widgets/ks_painted_ground.h"

#include <QWidget>

#include <chrono>
#include <optional>

namespace ks
{

class KSAppBar;
class KSScaffoldModel;

// The frame of a page: its app bar on top and its body below, on the theme's page ground. It
// listens to the KSScaffoldModel of the provider tree (reading it when first shown; without one
// that fails with "Provider not found: KSScaffoldModel") and refreshes when the model notifies.
//
// The window's notices and toasts are shown through the scaffold's statics, from any widget of
// the window (see KSNoticeArea).
class KSScaffold : public QWidget, public KSPaintedGround
{
    Q_OBJECT

public:
    KSScaffold(KSAppBar* appBar, QWidget* body, QWidget* parent = nullptr);

    KSAppBar* appBar() const { return m_appBar; }
    QWidget* body() const { return m_body; }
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

    // The theme's page background.
    std::optional<QColor> groundColor() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    // Tab and Backtab within the page: in the order it is read (bar, content, footer).
    bool focusNextPrevChild(bool next) override;

private:
    void renderScaffold(const KSScaffoldModel& model);
    void renderScaffoldNormal();

    KSAppBar* m_appBar;
    QWidget* m_body;
    int m_renderCount = 0;
};

} // namespace ks
