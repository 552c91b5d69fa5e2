#include "tessel_desktop/widgets/input/ks_password_line_edit.h"

#include "pkg_core_ui/widgets/ks_accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QMetaObject>
#include <QtWidgets/private/qlineedit_p.h>

#include <algorithm>

namespace ks
{
namespace
{

// What readers meet of the field: a password text whose text is the bullets the field shows. It can
// be edited as Qt's line edit can (assistive technology that puts text in, a password manager say).
class PasswordLineEditAccessible final : public QAccessibleWidget,
                                         public QAccessibleTextInterface,
                                         public QAccessibleEditableTextInterface
{
public:
    explicit PasswordLineEditAccessible(KSPasswordLineEdit* edit)
        : QAccessibleWidget(edit, QAccessible::EditableText)
    { }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        if (type == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return KSPasswordLineEdit::masked(edit()->text().size());
        QString text = QAccessibleWidget::text(t);
        if (text.isEmpty() && t == QAccessible::Description)
            return edit()->placeholderText();
        return text;
    }
    void setText(QAccessible::Text t, const QString& text) override
    {
        if (t == QAccessible::Value)
            edit()->setText(text);
        else
            QAccessibleWidget::setText(t, text);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.passwordEdit = true;
        state.selectableText = true;
        if (edit()->isReadOnly())
            state.readOnly = true;
        else
            state.editable = true;
        return state;
    }

    // The text, as the field shows it.
    QString text(int startOffset, int endOffset) const override
    {
        const int length = characterCount();
        startOffset = std::clamp(startOffset, 0, length);
        endOffset = endOffset < 0 ? length : std::clamp(endOffset, startOffset, length);
        return KSPasswordLineEdit::masked(endOffset - startOffset);
    }
    int characterCount() const override { return static_cast<int>(edit()->text().size()); }

    int cursorPosition() const override { return edit()->cursorPosition(); }
    void setCursorPosition(int position) override { edit()->setCursorPosition(position); }

    int selectionCount() const override { return edit()->hasSelectedText() ? 1 : 0; }
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = 0;
        if (selectionIndex != 0 || !edit()->hasSelectedText())
            return;
        *startOffset = edit()->selectionStart();
        *endOffset = edit()->selectionEnd();
    }
    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }
    void removeSelection(int selectionIndex) override
    {
        if (selectionIndex == 0)
            edit()->deselect();
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override
    {
        if (selectionIndex == 0)
            edit()->setSelection(startOffset, endOffset - startOffset);
    }

    // Every character shows as the same bullet: one's place is the caret's, moved by as many bullets.
    QRect characterRect(int offset) const override
    {
        const KSPasswordLineEdit* field = edit();
        if (offset < 0 || offset >= characterCount())
            return {};
        const int advance = QFontMetrics(field->font()).horizontalAdvance(KSPasswordLineEdit::kMask);
        const QRect caret = caretRect();
        const QRect local(caret.left() + (offset - field->cursorPosition()) * advance, caret.top(), advance,
                          caret.height());
        return QRect(field->mapToGlobal(local.topLeft()), local.size());
    }
    int offsetAtPoint(const QPoint& point) const override
    {
        const int offset = edit()->cursorPositionAt(edit()->mapFromGlobal(point));
        return offset < characterCount() ? offset : -1;
    }
    void scrollToSubstring(int startIndex, int endIndex) override
    {
        edit()->setCursorPosition(endIndex);
        edit()->setCursorPosition(startIndex);
    }
    QString attributes(int offset, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = offset;
        return {};
    }

    void deleteText(int startOffset, int endOffset) override
    {
        edit()->setText(edit()->text().remove(startOffset, endOffset - startOffset));
    }
    void insertText(int offset, const QString& text) override { edit()->setText(edit()->text().insert(offset, text)); }
    void replaceText(int startOffset, int endOffset, const QString& text) override
    {
        edit()->setText(edit()->text().replace(startOffset, endOffset - startOffset, text));
    }

private:
    KSPasswordLineEdit* edit() const { return static_cast<KSPasswordLineEdit*>(widget()); }

    // The caret's rectangle in the field, which Qt's line edit tells its input methods.
    QRect caretRect() const { return edit()->inputMethodQuery(Qt::ImCursorRectangle).toRect(); }
};

} // namespace

KSPasswordLineEdit::KSPasswordLineEdit(QWidget* parent)
    : QLineEdit(parent)
{
    KSAccessible::install<KSPasswordLineEdit, PasswordLineEditAccessible>();
    setEchoMode(QLineEdit::Password);
    // Qt's line edit tells every change of its text, with the text, for the object this names, the
    // line edit itself unless it is told another. Told one that readers do not know, it tells them
    // nothing; this field tells them in its own words.
    QLineEditPrivate::get(this)->control->setAccessibleObject(new QObject(this));
    // Qt keeps an interface it made while the line edit was built (it does when a reader listens).
    QAccessibleInterface* made = QAccessible::queryAccessibleInterface(this);
    if (made && !dynamic_cast<PasswordLineEditAccessible*>(made))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));

    connect(this, &QLineEdit::textChanged, this, &KSPasswordLineEdit::tellTextChanged);
    connect(this, &QLineEdit::selectionChanged, this, &KSPasswordLineEdit::noteSelection);
    connect(this, &QLineEdit::cursorPositionChanged, this, &KSPasswordLineEdit::tellCaretMoved);
}

void KSPasswordLineEdit::focusInEvent(QFocusEvent* event)
{
    const Qt::FocusReason reason = event->reason();
    if (reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason && reason != Qt::ShortcutFocusReason)
        return QLineEdit::focusInEvent(event);
    // Qt's line edit selects its text as Tab brings it the focus, which tells readers of the selection
    // and the caret before Qt tells them of the focus, once this event is handled: a reader takes the
    // first as its focus moving, silently, and then has nothing left to say of the focus. Telling the
    // focus twice does not help (a reader drops the first as a duplicate of the second). So the text
    // is selected once the focus has been told.
    QFocusEvent quiet(QEvent::FocusIn, Qt::OtherFocusReason);
    QLineEdit::focusInEvent(&quiet);
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (hasFocus() && !hasSelectedText())
                selectAll();
        },
        Qt::QueuedConnection);
}

void KSPasswordLineEdit::tellTextChanged()
{
    // Qt tells the new text before the caret and the selection that follow it: what readers were
    // told of those is still what was there before the change, which says where the change was.
    // What the field shows depends on the length alone, so a change is told as bullets taken out
    // and put in at that place.
    const qsizetype before = m_length;
    const qsizetype after = text().size();
    m_length = after;
    const int cursor = cursorPosition();
    qsizetype at = 0;
    qsizetype removed = 0;
    qsizetype inserted = 0;
    if (m_selectionLength > 0 && after - before + m_selectionLength >= 0
        && cursor == m_selectionStart + after - before + m_selectionLength) {
        // Typed, pasted or deleted over the selection.
        at = m_selectionStart;
        removed = m_selectionLength;
        inserted = after - before + removed;
    } else if (after >= before) {
        inserted = after - before;
        at = std::max<qsizetype>(0, cursor - inserted);
    } else {
        removed = before - after;
        at = std::min<qsizetype>(cursor, after);
    }
    if (!QAccessible::isActive())
        return;
    if (removed > 0) {
        QAccessibleTextRemoveEvent event(this, static_cast<int>(at), masked(removed));
        QAccessible::updateAccessibility(&event);
    }
    if (inserted > 0) {
        QAccessibleTextInsertEvent event(this, static_cast<int>(at), masked(inserted));
        QAccessible::updateAccessibility(&event);
    }
}

void KSPasswordLineEdit::noteSelection()
{
    // Qt's line edit tells readers of the selection itself, for the line edit (the news carries no
    // text).
    m_selectionStart = selectionStart();
    m_selectionLength = static_cast<int>(selectionLength());
}

void KSPasswordLineEdit::tellCaretMoved()
{
    // A caret within a selection is told with the selection.
    if (!QAccessible::isActive() || hasSelectedText())
        return;
    QAccessibleTextCursorEvent event(this, cursorPosition());
    QAccessible::updateAccessibility(&event);
}

} // namespace ks
