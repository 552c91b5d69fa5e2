#pragma once

#include "pkg_core/mixins/ks_tracer_mixin.h"

#include <QPointer>
#include <QWidget>

namespace ks
{

class KSAboutDialog;
class KSInkWell;
class KSTooltip;

// The maker's logo in the footer, 22 wide, under the tooltip "About <title>" ("Over <title>" in
// Dutch); a click opens the about dialog with the provided build version (the default one when
// none is provided). Needs the kit's texts (PkgWidgetsText) in the localisation scope above it.
// Screen readers know the logo as a button named by the tooltip, with what it does as its
// description.
class KSAbout : public QWidget, public KSTracerMixin
{
    Q_OBJECT

public:
    // The logo, as embedded.
    static const QString kLogo;

    explicit KSAbout(QString title, QWidget* parent = nullptr);

    const QString& title() const { return m_title; }
    KSTooltip* tooltip() const { return m_tooltip; }
    KSInkWell* inkWell() const { return m_inkWell; }
    // The about dialog while it is open, else null.
    KSAboutDialog* dialog() const { return m_dialog; }

    // What a click does: opens the about dialog (or raises the one that is open).
    void onTap();

protected:
    bool event(QEvent* event) override;

private:
    QString aboutText() const;
    void describe();

    QString m_title;
    bool m_placed = false;
    KSInkWell* m_inkWell = nullptr;
    KSTooltip* m_tooltip;
    QPointer<KSAboutDialog> m_dialog;
};

} // namespace ks
