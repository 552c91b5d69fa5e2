#pragma once

#include "pkg_core/vo/ks_build_version.h"

#include <QDialog>
#include <QPixmap>

class QPlainTextEdit;
class QStackedWidget;

#include <optional>
#include <string>

namespace ks
{

class KSDialog;
class KSIconButton;
class KSText;

// The about dialog, in the kit's dialog frame: the header "About <title>" in the current
// language; in the body the maker's logo beside the package name, its version and revision, its
// build and the maker's legal line "© <build year> Kestrane"; in the footer a close button and,
// when the licence list holds entries, a button that shows them in the body in place of the
// rest (and back). Where the window system cannot blend a translucent window, the frame stands on
// an opaque ground in the window colour. Closed with its button or Escape; it deletes itself when
// closed, and gives the keyboard focus back to the window it came from: to the control that had it
// when the box opened, else to the first control of its parent (the logo that opened it). Open it
// with open(), never exec(). Reads its texts from the localisation scope above its parent.
class KSAboutDialog : public QDialog
{
    Q_OBJECT

public:
    // The maker, named in the legal line.
    static const QString kMaker;
    // The frame's width and the height of its header, body and footer.
    static constexpr double kWidth = 560;
    static constexpr double kHeight = 340;

    KSAboutDialog(QString title, const KSBuildVersion& buildVersion, QWidget* parent);

    // "© <year> Kestrane", the year taken from the build text; without one "© Kestrane".
    static QString legalLine(const KSBuildVersion& buildVersion);
    // The year of a build text "Build yyyy-mm-dd - hh:mm:ss", none when it has no such date.
    static std::optional<std::string> buildYear(const std::string& buildText);
    // The maker's logo `width` logical pixels wide.
    static QPixmap logo(int width, qreal devicePixelRatio);

    KSDialog* frame() const { return m_frame; }
    // The header's text as shown.
    QString heading() const;
    KSText* nameText() const { return m_name; }
    KSText* versionText() const { return m_version; }
    KSText* buildText() const { return m_build; }
    KSText* legalText() const { return m_legal; }
    KSIconButton* closeButton() const { return m_close; }
    KSIconButton* licencesButton() const { return m_licences; }
    // True while the body shows the licence list. Screen readers know the licences button as
    // expandable, expanded while the list shows.
    bool showsLicences() const;
    // The licence list's view: a read-only text that the keys move a caret through, each entry its
    // packages joined by ", " (in bold) above its text, a blank line between entries.
    QPlainTextEdit* licencesView() const { return m_licencesView; }

    void done(int result) override;

protected:
    bool event(QEvent* event) override;

private:
    void refresh();
    // Shows the licence list in the body, or the rest.
    void showLicences(bool show);
    void giveTheFocusBack();
    void nameButtons();
    QPlainTextEdit* makeLicencesView();

    QString m_title;
    KSDialog* m_frame;
    KSText* m_name;
    KSText* m_version;
    KSText* m_build;
    KSText* m_legal;
    KSIconButton* m_close;
    KSIconButton* m_licences;
    QStackedWidget* m_pages;
    QPlainTextEdit* m_licencesView;
};

} // namespace ks
