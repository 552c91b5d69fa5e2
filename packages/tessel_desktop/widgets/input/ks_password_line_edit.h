#pragma once

#include <QChar>
#include <QLineEdit>
#include <QString>

namespace ks
{

// The line edit of the password field: Qt's, obscured, but what it tells assistive technology never
// carries the password. Qt's own line edit tells a screen reader every insertion and removal with
// the characters themselves, also in password mode, and readers speak them. This one stops those
// and tells each change as the bullets the field shows, and readers that read its text get the same
// bullets; its name is its label. Readers hear of the focus before they hear of the caret and the
// selection it moves as Tab brings it the focus: a reader takes the first of those as its focus
// moving and would drop the focus news after them, leaving Tab into the field unannounced.
class KSPasswordLineEdit : public QLineEdit
{
    Q_OBJECT

public:
    // What the field shows for each character.
    static constexpr QChar kMask{0x2022};

    explicit KSPasswordLineEdit(QWidget* parent = nullptr);

    // What the field shows of `length` characters.
    static QString masked(qsizetype length) { return QString(length, kMask); }

protected:
    void focusInEvent(QFocusEvent* event) override;

private:
    void tellTextChanged();
    void tellCaretMoved();
    void noteSelection();

    // What readers know of the text: its length and the selection.
    qsizetype m_length = 0;
    int m_selectionStart = -1;
    int m_selectionLength = 0;
};

} // namespace ks
