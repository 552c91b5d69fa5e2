#pragma once

#include "pkg_core_ui/widgets/ks_focus_mark.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;

namespace ks
{

// The look the kit's one-line fields share (KSTextInput, and the session's e-mail and password
// inputs): a small label above, the field (its hint shown while it is empty), and a line beneath
// that turns thicker and takes the primary colour while the field has the focus (black or white
// where the primary colour does not stand out against the ground). Dense, so that several fit a
// small dialog. The text is at normal weight, in the theme's large body size unless given another.
// Return and keypad Enter submit the field once per press, however long the key is held.
class KSInputField : public QWidget
{
    Q_OBJECT

public:
    // `fieldStyle`: style-sheet declarations for the field beyond its own
    // ("lineedit-password-character: 8226;").
    explicit KSInputField(const QString& fieldStyle = {}, QWidget* parent = nullptr);

    QLineEdit* lineEdit() const { return m_edit; }

    // None: the field has no label.
    void setLabel(const std::optional<QString>& label);
    std::optional<QString> label() const;
    // None: no hint.
    void setHint(const std::optional<QString>& hint);
    QString hint() const;

    // The colour of the typed text: `color`, or the theme's text colour when none.
    void setTextColor(std::optional<QColor> color);
    QColor textColor() const;

    // The size of the typed text in pixels: `size`, or the theme's large body size when none.
    void setTextSize(std::optional<double> size);

protected:
    // A field around a line edit of a kind of its own (the password field's), which has no parent
    // yet and becomes the field's.
    KSInputField(QLineEdit* edit, const QString& fieldStyle, QWidget* parent);

    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyTheme();

    QLabel* m_label;
    QLineEdit* m_edit;
    QPointer<KSFocusMark> m_focusMark;
    std::optional<QColor> m_textColor;
    std::optional<double> m_textSize;
};

} // namespace ks
