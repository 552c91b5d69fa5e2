#pragma once

#include <QWidget>

class QVBoxLayout;

namespace ks
{

class KSAnimationWrapper;
class KSCircularProgressIndicator;
class KSDecoratedBox;
class KSDialogBody;
class KSDialogFooter;
class KSDialogHeader;

struct KSDialogOptions
{
    double width = 320;
    // The frame is 22 higher than this.
    double height = 360;
    KSDialogFooter* footer = nullptr;
    KSDialogBody* body = nullptr;
    KSDialogHeader* header = nullptr;
    // Dimmed, with the spinner over it and no pointer input reaching it.
    bool busy = false;
};

// The kit's dialog frame, standing in the middle of the space it is given: a rounded box with a
// shadow, `width` wide and `height` + 22 high, holding the header, the body and the footer one below
// the other (each only when given). While busy the content shows at 0.8 opacity under a green
// spinner and mouse input to the frame is swallowed; the keyboard still reaches a focused field.
// Screen readers meet it as a dialog named by its header's title, busy while busy (and told when
// that changes). Comes in with the kit's appear animation when first shown. Takes ownership of the
// parts.
class KSDialog : public QWidget
{
    Q_OBJECT

public:
    using Options = KSDialogOptions;

    static constexpr double kExtraHeight = 22;
    static constexpr double kBusyOpacity = 0.8;
    // The room a dialog keeps free around its frame.
    static constexpr int kInsetHorizontal = 40;
    static constexpr int kInsetVertical = 24;

    explicit KSDialog(Options options, QWidget* parent = nullptr);

    // Identifies the frame by its size: a frame of another size is another dialog (and comes in
    // with its own animation).
    double key() const { return m_options.width * m_options.height; }
    double frameWidth() const { return m_options.width; }
    double frameHeight() const { return m_options.height + kExtraHeight; }

    KSDialogHeader* header() const { return m_options.header; }
    KSDialogBody* body() const { return m_options.body; }
    KSDialogFooter* footer() const { return m_options.footer; }

    bool busy() const { return m_options.busy; }
    void setBusy(bool busy);

    // The decorated box of the frame (its box is boxRect()).
    KSDecoratedBox* frame() const { return m_frame; }
    // The column of header, body and footer.
    QWidget* content() const { return m_content; }
    // What lies over the content while busy: the spinner, swallowing the mouse.
    QWidget* busyOverlay() const { return m_overlay; }
    KSCircularProgressIndicator* progressIndicator() const { return m_spinner; }
    KSAnimationWrapper* wrapper() const { return m_wrapper; }

    // The opacity the content is shown at: 0.8 while busy, else 1.
    double contentOpacity() const;

    QSize sizeHint() const override;

    void refresh();

protected:
    bool event(QEvent* event) override;

private:
    void applyBusy();

    Options m_options;
    KSDecoratedBox* m_frame;
    QWidget* m_content;
    QWidget* m_overlay;
    KSCircularProgressIndicator* m_spinner;
    KSAnimationWrapper* m_wrapper;
    QVBoxLayout* m_surfaceLayout = nullptr;
};

} // namespace ks
