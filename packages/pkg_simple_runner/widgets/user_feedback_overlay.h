#pragma once

#include <QByteArray>
#include <QColor>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

class QAbstractButton;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace ks
{

struct ColorScheme;
class AppBar;

namespace detail
{
class FeedbackCanvas;
}

// Wraps the application's root view and lays the user-feedback overlay over it. open() takes a
// screenshot of the view and shows it beside a note field: the user marks the screenshot up in
// draw mode, or switches to navigate mode to use the application (the overlay shrinks to a small
// bar) and back to draw on a fresh screenshot. Submit hands the note and the marked-up screenshot
// (PNG bytes) to the callback given to open() and closes the overlay; Close or Escape closes it
// with nothing handed on.
//
// The note and the drawing are a draft that outlives the overlay: closing keeps it, and so does a
// submit, until the caller reports the draft sent (draftSent) or the user clears it. Opened again,
// the overlay shows the note and, when the screenshot has marks, that screenshot with its marks;
// without marks it takes a fresh screenshot. Its texts and names are in the language of the
// localisation scope above it (English outside one).
//
// While the drawing panel shows, the overlay is modal: the keyboard focus is inside it, Tab and
// Backtab go round its controls, and the wrapped view takes no keys or clicks (it is disabled). On
// closing, the focus goes back to the control that had it before the overlay opened (or, after
// navigating, the one that had it when the panel came back).
//
// While navigating, the bar lies below the page's app bar, clear of its title and controls; Tab and
// Backtab go round the bar's controls and the page's, and Escape from wherever the focus is in the
// window (unless the control there uses it), or open() again (the Feedback button pressed), brings
// the panel back.
class UserFeedbackOverlay : public QWidget
{
public:
    enum class Mode
    {
        navigate,
        draw,
    };

    // The overlay's colours: its panel, text, accent (the submit button and the selected mode),
    // the text on the accent, the shade over the application, and the pens to draw with.
    struct Colors
    {
        QColor background;
        QColor text;
        QColor accent;
        QColor onAccent;
        QColor backdrop;
        std::vector<QColor> pens;

        static Colors light();
        // The overlay's standard dark set.
        static Colors dark();
        // The light set in a theme's colours: surface, on-surface, primary and on-primary.
        static Colors fromColorScheme(const ColorScheme& scheme);
    };

    // `draft` identifies the submitted draft for draftSent().
    using OnSubmit = std::function<void(const QString& note, const QByteArray& png, quint64 draft)>;

    explicit UserFeedbackOverlay(QWidget* child = nullptr, QWidget* parent = nullptr);
    ~UserFeedbackOverlay() override;

    // The wrapped view, filling the wrapper; a new one replaces (and deletes) the old.
    void setChild(QWidget* child);
    QWidget* child() const { return m_child; }

    // The nearest overlay at `context` or above it, or null.
    static UserFeedbackOverlay* of(const QObject* context);

    // Shows the overlay in draw mode, on the draft's marked screenshot or a new one of the wrapped
    // view. While it is open, a further call only replaces the callback.
    void open(OnSubmit onSubmit);
    // Closes the overlay; the note and the drawing stay for the next open.
    void close();
    bool isOpen() const { return m_open; }

    // The draft as it stands: a number that changes with every edit of the note or the marks and
    // with every new screenshot.
    quint64 draft() const { return m_draft; }
    // The draft `draft` was sent: when nothing changed since it was submitted, the note and the
    // marks are cleared (and, while closed, the screenshot dropped). A draft edited meanwhile stays.
    void draftSent(quint64 draft);

    Mode mode() const { return m_mode; }
    void setMode(Mode mode);

    // The colours of light and dark mode, and which of them is shown. A text colour, or an accent
    // under its text, that falls short of reading (4.5 to 1) shows in the nearest shade of its own
    // that does.
    void setLightColors(const Colors& colors);
    void setDarkColors(const Colors& colors);
    void setDarkMode(bool dark);
    bool isDarkMode() const { return m_dark; }
    const Colors& colors() const { return m_dark ? m_darkColors : m_lightColors; }

    // The note as typed, and the screenshot with the marks drawn so far, as PNG bytes.
    QString note() const;
    QByteArray screenshotPng() const;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    // The drawing panel shows: the wrapped view is shut off from input.
    bool isModal() const { return m_open && m_mode == Mode::draw; }
    // Enables or disables the wrapped view after a change of isModal().
    void applyModality();
    // Gives the focus back to the control that had it before the overlay opened, when the overlay
    // holds it.
    void returnFocus();
    // Hears the window's keys while navigating: Tab and Backtab before its controls, Escape after
    // them.
    void hearKeys(bool on);
    // Tab or Backtab while navigating: the next of the bar's controls and the page's, round again at
    // the end. False when the focus is on none of them.
    bool focusNextWhileNavigating(bool next);
    // Whether Tab stops at `widget` in the panel's round: of the pens, only the one in use.
    bool isTabStop(const QWidget* widget) const;
    void ensurePanel();
    void buildPanel();
    // Reads the texts of the current locale.
    void retranslate();
    // Shows the drawing panel, on a fresh screenshot when `freshScreenshot`.
    void showPanel(bool freshScreenshot);
    void applyColors();
    void layoutParts();
    // The app bar of the page the wrapped view shows, which the navigate bar lies below; none
    // without one.
    const AppBar* appBarAbove() const;
    void submit();

    QWidget* m_child = nullptr;
    QWidget* m_panel = nullptr; // draw mode: the shade, the screenshot and the side panel
    QWidget* m_navigateBar = nullptr; // navigate mode: the small bar at the top
    detail::FeedbackCanvas* m_canvas = nullptr;
    QPlainTextEdit* m_noteEdit = nullptr;
    QPushButton* m_drawButton = nullptr;
    QPushButton* m_navigateButton = nullptr;
    QPushButton* m_submitButton = nullptr;
    // The other parts that show a text: titles, hints and the buttons that close or edit.
    QLabel* m_title = nullptr;
    QLabel* m_prompt = nullptr;
    QLabel* m_hint = nullptr;
    QPushButton* m_undoButton = nullptr;
    QPushButton* m_clearButton = nullptr;
    QPushButton* m_closeButton = nullptr;
    QPushButton* m_barDrawButton = nullptr;
    QPushButton* m_barCloseButton = nullptr;
    std::vector<QAbstractButton*> m_penButtons;
    bool m_hearingKeys = false;
    QPointer<QWidget> m_focusBefore;
    OnSubmit m_onSubmit;
    Colors m_lightColors = Colors::light();
    Colors m_darkColors = Colors::dark();
    bool m_dark = false;
    bool m_open = false;
    quint64 m_draft = 0;
    Mode m_mode = Mode::draw;
};

} // namespace ks
