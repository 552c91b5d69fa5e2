#pragma once

#include <QColor>
#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;

namespace ks
{

// The look the session's one-line fields share: a small label above, the field (its hint shown
// while it is empty), and a line beneath that turns thicker and takes the primary colour while the
// field has the focus. Dense, so that several fit a small dialog. The text is in the theme's large
// body style at normal weight.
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

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyTheme();

    QLabel* m_label;
    QLineEdit* m_edit;
    std::optional<QColor> m_textColor;
};

} // namespace ks
