#pragma once

#include <QWidget>

class QAbstractButton;

namespace ks
{

class KSBuildVersion;
class KSTooltip;

// The footer's feedback button: an icon button with the bug icon under the tooltip "Feedback". A
// tap opens the user-feedback overlay around the window; the note and screenshot the user submits
// go out as a feedback mail, and the notices at the bottom of the window tell how that went.
// Screen readers read the button as "Feedback" with what it does, in the window's language.
class FeedbackButton : public QWidget
{
public:
    explicit FeedbackButton(QWidget* parent = nullptr);

    // The control that takes the tap, inside the tooltip.
    QAbstractButton* button() const { return m_button; }
    KSTooltip* tooltip() const { return m_tooltip; }

    // Reads the provided FeedbackData and opens the user-feedback overlay above `context`; fails
    // when either is missing.
    static void ON_Feedback(QWidget* context, const KSBuildVersion& buildVersion);

protected:
    bool event(QEvent* event) override;

private:
    void describe();

    QAbstractButton* m_button;
    KSTooltip* m_tooltip;
};

} // namespace ks
