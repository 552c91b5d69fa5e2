#pragma once

#include "pkg_core/vo/ks_build_version.h"

#include <QPointer>
#include <QWidget>

#include <optional>
#include <string>

namespace ks
{

class BlinkText;
class KSText;
class KSDepotCheck;

// The update check of the footer. A while after it is first shown (5 s by default) it asks the
// package server whether a newer version of the running package has an installer for this
// machine and sends the usage record; when there is one it shows " • " and a blinking link
// "Download <version>" that opens the package's page. Nothing else of the check is ever shown.
class KSDepotVersion : public QWidget
{
    Q_OBJECT

public:
    // The colour the link swings to from grey.
    static constexpr unsigned kBlinkColor = 0xFFED2E1C;

    explicit KSDepotVersion(QWidget* parent = nullptr);

    // The build version the last check started with (the default one before any check).
    const KSBuildVersion& buildVersion() const { return m_buildVersion; }
    const std::optional<std::string>& downloadUrl() const { return m_downloadUrl; }
    const std::optional<std::string>& downloadLabel() const { return m_downloadLabel; }
    // The link while it is shown, else null.
    BlinkText* link() const;

    // Checks started so far, and the one still under way (null when none is).
    int checkCount() const { return m_checkCount; }
    KSDepotCheck* currentCheck() const;

    // What a click on the link does: opens the download address in the browser.
    void downloadClick();

protected:
    bool event(QEvent* event) override;

private:
    void dependencyStep();
    void check();
    void setLink(const std::string& url, const std::string& label);
    void rebuild();
    // `color` (ARGB) where it reads on the footer, else the nearest shade of it that does.
    QColor readableHere(unsigned color) const;
    void applyColors();
    void describeLink();

    KSBuildVersion m_buildVersion;
    std::optional<std::string> m_downloadUrl;
    std::optional<std::string> m_downloadLabel;
    bool m_polished = false;
    QPointer<KSText> m_separator;
    QPointer<BlinkText> m_link;
    int m_checkCount = 0;
    QPointer<KSDepotCheck> m_check;
};

} // namespace ks
