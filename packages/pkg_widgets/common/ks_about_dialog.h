#pragma once

#include "pkg_core/vo/ks_build_version.h"

#include <QDialog>
#include <QPixmap>

#include <optional>
#include <string>

namespace ks
{

class KSInkWell;
class KSText;

// The about dialog: the maker's logo, the application's title, its package name, version and
// revision, build and the maker's legal line "© <build year> Kestrane". Closed with its close
// button or Escape; it deletes itself when closed. Open it with open(), never exec().
class KSAboutDialog : public QDialog
{
    Q_OBJECT

public:
    // The maker, named in the legal line.
    static const QString kMaker;

    KSAboutDialog(const QString& title,
                  const KSBuildVersion& buildVersion,
                  const QString& windowTitle,
                  QWidget* parent = nullptr);

    // "© <year> Kestrane", the year taken from the build text; without one "© Kestrane".
    static QString legalLine(const KSBuildVersion& buildVersion);
    // The year of a build text "Build yyyy-mm-dd - hh:mm:ss", none when it has no such date.
    static std::optional<std::string> buildYear(const std::string& buildText);
    // The maker's logo `width` logical pixels wide.
    static QPixmap logo(int width, qreal devicePixelRatio);

    KSText* titleText() const { return m_title; }
    KSText* versionText() const { return m_version; }
    KSText* buildText() const { return m_build; }
    KSText* legalText() const { return m_legal; }
    KSInkWell* closeButton() const { return m_close; }

protected:
    bool event(QEvent* event) override;

private:
    void refresh();

    KSText* m_title;
    KSText* m_name;
    KSText* m_version;
    KSText* m_build;
    KSText* m_legal;
    KSInkWell* m_close;
};

} // namespace ks
