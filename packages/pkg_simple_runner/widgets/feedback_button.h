#pragma once

#include <QAbstractButton>

namespace ks
{

class KSBuildVersion;

// The footer's feedback button: the bug icon under the tooltip "Feedback". A tap opens the
// user-feedback overlay around the window; the note and screenshot the user submits go out as a
// feedback mail, and the notices at the bottom of the window tell how that went.
class FeedbackButton : public QAbstractButton
{
public:
    explicit FeedbackButton(QWidget* parent = nullptr);

    QSize sizeHint() const override;

    // Reads the provided FeedbackData and opens the user-feedback overlay above `context`; fails
    // when either is missing.
    static void ON_Feedback(QWidget* context, const KSBuildVersion& buildVersion);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
};

} // namespace ks
