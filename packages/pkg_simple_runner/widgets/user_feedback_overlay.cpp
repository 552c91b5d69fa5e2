#include "pkg_simple_runner/widgets/user_feedback_overlay.h"

#include "pkg_simple_runner/l10n/simple_runner_text.h"

#include "pkg_application_scaffold/widgets/scaffold/app_bar.h"
#include "pkg_core_ui/extensions/color_extension.h"
#include "pkg_core_ui/utils/ks_refresh.h"
#include "pkg_core_ui/widgets/ks_accessible.h"
#include "pkg_core_ui/widgets/ks_focus_mark.h"
#include "pkg_core_ui/widgets/ks_painted_ground.h"
#include "pkg_core_ui/widgets/ks_press_keys.h"
#include "pkg_themes/vo/color_scheme.h"
#include "pkg_widgets/common/ks_scrollbar.h"
#include "pkg_widgets/focus/ks_focus_group.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBuffer>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include <algorithm>

namespace ks
{
namespace detail
{

// The screenshot, scaled to fit, with the user's marks. Marks are kept in the screenshot's own
// pixels, so the PNG has them where the user drew them whatever the scale on screen.
class FeedbackCanvas : public QWidget
{
public:
    explicit FeedbackCanvas(QWidget* parent)
        : QWidget(parent)
    {
        setCursor(Qt::CrossCursor);
        setMinimumSize(200, 150);
        setObjectName("feedbackCanvas");
    }

    // Called after every change of the screenshot or the marks.
    std::function<void()> onChange;

    void setScreenshot(const QPixmap& screenshot)
    {
        m_screenshot = screenshot;
        m_strokes.clear();
        changed();
    }
    bool hasScreenshot() const { return !m_screenshot.isNull(); }
    void setPen(const QColor& color) { m_pen = color; }
    const QColor& pen() const { return m_pen; }
    void undo()
    {
        if (m_strokes.empty())
            return;
        m_strokes.pop_back();
        changed();
    }
    void clearMarks()
    {
        if (m_strokes.empty())
            return;
        m_strokes.clear();
        changed();
    }
    std::size_t markCount() const { return m_strokes.size(); }

    QByteArray renderPng() const
    {
        // Painted onto an opaque image of the screenshot's pixels rather than converted: Qt splits
        // large format conversions over its thread pool.
        const QSize size = m_screenshot.isNull() ? QSize(1, 1) : m_screenshot.size();
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            if (!m_screenshot.isNull())
                painter.drawPixmap(QRect(QPoint(0, 0), size), m_screenshot, m_screenshot.rect());
            paintStrokes(painter);
        }
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return png;
    }

    // Where the screenshot is drawn: as large as fits, never enlarged, centred.
    QRectF imageRect() const
    {
        if (m_screenshot.isNull())
            return {};
        const QSizeF logical = QSizeF(m_screenshot.size()) / m_screenshot.devicePixelRatio();
        const qreal scale = std::min({1.0, width() / logical.width(), height() / logical.height()});
        const QSizeF size = logical * scale;
        return QRectF(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), size);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const QRectF target = imageRect();
        if (target.isEmpty())
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(target, m_screenshot, QRectF(m_screenshot.rect()));
        painter.save();
        painter.translate(target.topLeft());
        painter.scale(target.width() / m_screenshot.width(), target.height() / m_screenshot.height());
        paintStrokes(painter);
        painter.restore();
        painter.setPen(QPen(palette().color(QPalette::WindowText), 1));
        painter.drawRect(target.adjusted(-0.5, -0.5, 0.5, 0.5));
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        const QRectF target = imageRect();
        if (event->button() != Qt::LeftButton || !target.contains(event->position()))
            return;
        // Four pixels wide on screen.
        m_strokes.push_back({m_pen, 4.0 * m_screenshot.width() / target.width(), {toImage(event->position())}});
        m_drawing = true;
        changed();
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (!m_drawing)
            return;
        m_strokes.back().points << toImage(event->position());
        changed();
    }
    void mouseReleaseEvent(QMouseEvent*) override { m_drawing = false; }

private:
    void changed()
    {
        update();
        if (onChange)
            onChange();
    }

    struct Stroke
    {
        QColor color;
        qreal width;
        QPolygonF points;
    };

    QPointF toImage(const QPointF& point) const
    {
        const QRectF target = imageRect();
        return QPointF((point.x() - target.x()) * m_screenshot.width() / target.width(),
                       (point.y() - target.y()) * m_screenshot.height() / target.height());
    }

    void paintStrokes(QPainter& painter) const
    {
        painter.setRenderHint(QPainter::Antialiasing);
        for (const Stroke& stroke : m_strokes) {
            painter.setPen(QPen(stroke.color, stroke.width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            if (stroke.points.size() == 1)
                painter.drawPoint(stroke.points.front());
            else
                painter.drawPolyline(stroke.points);
        }
    }

    QPixmap m_screenshot;
    std::vector<Stroke> m_strokes;
    QColor m_pen = Qt::red;
    bool m_drawing = false;
};

} // namespace detail

namespace
{

// Below the page's app bar, this far from it.
constexpr int kBarGap = 8;

// A panel with rounded corners in the palette's window colour; outlined, it stands out from a page
// in the same colour (the bar over the application).
class RoundedPanel : public QWidget, public KSPaintedGround
{
public:
    explicit RoundedPanel(QWidget* parent, bool outlined = false)
        : QWidget(parent)
        , m_outlined(outlined)
    { }
    std::optional<QColor> groundColor() const override { return palette().color(QPalette::Window); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(m_outlined ? QPen(palette().color(QPalette::Mid), 1) : QPen(Qt::NoPen));
        painter.setBrush(palette().color(QPalette::Window));
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    }

private:
    bool m_outlined;
};

// The shade over the application while the overlay is open.
class Shade : public QWidget
{
public:
    explicit Shade(QWidget* parent)
        : QWidget(parent)
    { }
    QColor color;

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), color); }
};

// A round swatch of one pen colour, edged in the panel's text colour so that a pen as light as the
// panel (yellow on white) still stands out from it, and ringed while it is the pen. Screen readers
// read it as a radio button named by its colour in the window's language ("Red", checked while it
// is the pen), its code the description that the tooltip shows.
class PenSwatch : public QAbstractButton
{
public:
    PenSwatch(const QColor& color, QWidget* parent)
        : QAbstractButton(parent)
    {
        setCheckable(true);
        setAutoExclusive(true);
        setFixedSize(26, 26);
        setCursor(Qt::PointingHandCursor);
        KSPressKeys::attach(this);
        KSFocusMark::attach(
            this, [this] { return KSFocusMark::Shape{.color = palette().color(QPalette::WindowText), .round = true}; });
        setColor(color);
    }
    const QColor& color() const { return m_color; }
    void setColor(const QColor& color)
    {
        m_color = color;
        nameForScreenReaders();
        update();
    }

protected:
    bool event(QEvent* event) override
    {
        return refreshAfter(
            event, KSRefreshOn::themeAndLanguage, [&] { return QAbstractButton::event(event); },
            [this] { nameForScreenReaders(); });
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (isChecked()) {
            painter.setPen(QPen(palette().color(QPalette::WindowText), 2));
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
        }
        // The edge lies inside the swatch's circle, so the ink keeps its size.
        painter.setPen(QPen(palette().color(QPalette::WindowText), kEdge));
        painter.setBrush(m_color);
        const qreal inset = 5 + kEdge / 2;
        painter.drawEllipse(QRectF(rect()).adjusted(inset, inset, -inset, -inset));
    }

private:
    static constexpr qreal kEdge = 1.5;

    // Named by its colour alone, without a description (its code, "#F44336", was read out after
    // the name and told nobody what the pen draws).
    void nameForScreenReaders()
    {
        setAccessibleName(SimpleRunnerText::ofOrEnglish(this)->feedbackPen(colorFamilyOf(toRGB(m_color))));
    }

    QColor m_color;
};

// A push button the panel paints flat, in its palette: the button's fill and text, or, while a
// tool is selected (checked), the highlight's with a check mark before the text, so the state is
// told by more than a shade. Its edge stands out from the panel (3 to 1): the fill where it does,
// else the nearest shade of the fill that does (a grey round a button in the panel's own colour).
class PanelButton : public QPushButton
{
public:
    explicit PanelButton(QWidget* parent)
        : QPushButton(parent)
    {
        setAttribute(Qt::WA_Hover);
    }

    QSize sizeHint() const override
    {
        QSize size = QPushButton::sizeHint();
        if (isCheckable())
            size.rwidth() += kMark + kMarkGap;
        return size;
    }

    // A choice whose check its owner keeps (a mode): a click or Space leaves it as it is and only
    // tells the owner, so the mode in use stays checked when chosen again.
    void setCheckKeptByOwner(bool kept) { m_checkKeptByOwner = kept; }

protected:
    void nextCheckState() override
    {
        if (!m_checkKeptByOwner)
            QPushButton::nextCheckState();
    }

    void paintEvent(QPaintEvent*) override
    {
        const bool selected = isCheckable() && isChecked();
        const QPalette& colours = palette();
        const QColor label = colours.color(selected ? QPalette::HighlightedText : QPalette::ButtonText);
        QColor fill = colours.color(selected ? QPalette::Highlight : QPalette::Button);
        const QColor edge = readableOn(fill, colours.color(QPalette::Window), kGraphicContrast);
        if (isDown() || underMouse())
            fill = shaded(fill, label, isDown() ? 0x38 : 0x1C);

        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(edge, 1));
        painter.setBrush(fill);
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);

        const int textWidth = fontMetrics().horizontalAdvance(text());
        const int markWidth = selected ? kMark + kMarkGap : 0;
        const int left = (width() - textWidth - markWidth) / 2;
        painter.setPen(QPen(label, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        if (selected) {
            const QPointF at(left, height() / 2.0);
            painter.drawPolyline(
                QPolygonF{at + QPointF(0.5, 0.5), at + QPointF(3.5, 3.5), at + QPointF(kMark - 0.5, -3.5)});
        }
        painter.drawText(QRect(left + markWidth, 0, textWidth, height()), Qt::AlignCenter, text());
    }

private:
    static constexpr int kMark = 10;
    static constexpr int kMarkGap = 6;
    bool m_checkKeptByOwner = false;

    // The fill under the pointer or pressed: `alpha` of the text's colour over it where the text
    // still reads on that (4.5 to 1), else as much of black or white, whichever stands out from the
    // text, so the text only gains.
    static QColor shaded(const QColor& fill, const QColor& label, int alpha)
    {
        const auto over = [&fill, alpha](QColor tint) {
            tint.setAlpha(alpha);
            return toColor(blendOver(toRGB(tint), toRGB(fill)));
        };
        const QColor toward = over(label);
        return contrastRatio(toward, label) >= kTextContrast ? toward : over(mostContrastingBlackOrWhite(label));
    }
};

// The note's box, framed by a line in the palette's mid colour (the style's own frame is a grey
// that hardly stands out from the panel).
class NoteField : public QPlainTextEdit
{
public:
    explicit NoteField(QWidget* parent)
        : QPlainTextEdit(parent)
    {
        setFrameStyle(QFrame::Box | QFrame::Plain);
        setLineWidth(1);
        setForegroundRole(QPalette::Mid);
        // The kit's bar, whose thumb stands out from its track; only while the note is longer than
        // the box.
        new KSScrollbar(this);
        setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    }
};

// A push button whose text the overlay sets with its other texts.
PanelButton* textButton(const char* name, QWidget* parent)
{
    auto* button = new PanelButton(parent);
    button->setObjectName(name);
    button->setCursor(Qt::PointingHandCursor);
    // Return and keypad Enter as Space: Qt's push buttons take them only inside a dialog.
    KSPressKeys::attach(button);
    // The style's own focus frame is a faint line; the kit's mark shows where the keys act.
    KSFocusMark::attach(button, [button] {
        return KSFocusMark::Shape{.color = button->palette().color(QPalette::ButtonText), .radius = 3};
    });
    return button;
}

// The panel's palette, in colours that read whatever theme they come from: the text on the panel
// and the text on the accent at 4.5 to 1, moving the text, or the accent, to the nearest shade of
// its own that does where it falls short (a theme's primary colour can be too light to carry white
// text); the line that frames a control in the panel's colour (Mid) at 3 to 1 against the panel.
QPalette paletteOf(const UserFeedbackOverlay::Colors& colors, QPalette palette)
{
    const QColor text = readableOn(colors.text, colors.background, kTextContrast);
    const QColor accent = readableOn(colors.accent, colors.onAccent, kTextContrast);
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Window, colors.background);
        palette.setColor(group, QPalette::WindowText, text);
        palette.setColor(group, QPalette::Base, colors.background);
        palette.setColor(group, QPalette::AlternateBase, colors.background);
        palette.setColor(group, QPalette::Text, text);
        palette.setColor(group, QPalette::Button, colors.background);
        palette.setColor(group, QPalette::ButtonText, text);
        palette.setColor(group, QPalette::Mid, readableOn(colors.background, colors.background, kGraphicContrast));
        palette.setColor(group, QPalette::Highlight, accent);
        palette.setColor(group, QPalette::HighlightedText, colors.onAccent);
        // The text's colour, faded, where that still reads on the panel, else the nearest shade
        // of it that does.
        QColor placeholder = text;
        placeholder.setAlpha(140);
        palette.setColor(group, QPalette::PlaceholderText, readableOn(placeholder, colors.background, kTextContrast));
    }
    return palette;
}

} // namespace

UserFeedbackOverlay::Colors UserFeedbackOverlay::Colors::light()
{
    return Colors{QColor(0xFF, 0xFF, 0xFF),
                  QColor(0x21, 0x21, 0x21),
                  QColor(0x21, 0x96, 0xF3),
                  QColor(0xFF, 0xFF, 0xFF),
                  QColor(0, 0, 0, 0x99),
                  {QColor(0xF4, 0x43, 0x36), QColor(0x4C, 0xAF, 0x50), QColor(0x21, 0x96, 0xF3),
                   QColor(0xFF, 0xEB, 0x3B), QColor(0, 0, 0)}};
}

UserFeedbackOverlay::Colors UserFeedbackOverlay::Colors::dark()
{
    return Colors{QColor(0x30, 0x30, 0x30),
                  QColor(0xFF, 0xFF, 0xFF),
                  QColor(0x90, 0xCA, 0xF9),
                  QColor(0, 0, 0),
                  QColor(0, 0, 0, 0xB3),
                  {QColor(0xF4, 0x43, 0x36), QColor(0x4C, 0xAF, 0x50), QColor(0x21, 0x96, 0xF3),
                   QColor(0xFF, 0xEB, 0x3B), QColor(0xFF, 0xFF, 0xFF)}};
}

UserFeedbackOverlay::Colors UserFeedbackOverlay::Colors::fromColorScheme(const ColorScheme& scheme)
{
    Colors colors = light();
    colors.background = toColor(scheme.surface);
    colors.text = toColor(scheme.onSurface);
    colors.accent = toColor(scheme.primary);
    colors.onAccent = toColor(scheme.onPrimary);
    return colors;
}

UserFeedbackOverlay::UserFeedbackOverlay(QWidget* child, QWidget* parent)
    : QWidget(parent)
{
    setChild(child);
}

UserFeedbackOverlay::~UserFeedbackOverlay()
{
    hearKeys(false);
}

void UserFeedbackOverlay::ensurePanel()
{
    // Built when first opened: most sessions never open it, and its note field and texts cost the
    // window's start-up a good part of its time.
    if (m_panel)
        return;
    buildPanel();
    applyColors();
}

void UserFeedbackOverlay::buildPanel()
{
    auto* shade = new Shade(this);
    m_panel = shade;
    m_panel->setObjectName("feedbackPanel");
    m_panel->hide();
    auto* row = new QHBoxLayout(m_panel);
    row->setContentsMargins(20, 20, 20, 20);
    row->setSpacing(20);
    m_canvas = new detail::FeedbackCanvas(m_panel);
    m_canvas->onChange = [this] { ++m_draft; };
    // A picture to screen readers (the mouse draws on it), named with the overlay's texts.
    KSAccessible::attach(m_canvas, {.role = QAccessible::Graphic});
    row->addWidget(m_canvas, 1);

    auto* side = new RoundedPanel(m_panel);
    side->setObjectName("feedbackSide");
    side->setFixedWidth(320);
    row->addWidget(side);
    auto* column = new QVBoxLayout(side);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(12);

    m_title = new QLabel(side);
    m_title->setTextFormat(Qt::PlainText);
    QFont titleFont = m_title->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.4);
    titleFont.setBold(true);
    m_title->setFont(titleFont);
    column->addWidget(m_title);

    auto* modes = new QHBoxLayout();
    m_navigateButton = textButton("feedbackNavigate", side);
    PanelButton* draw = textButton("feedbackDraw", side);
    m_drawButton = draw;
    // Draw shows itself chosen (checked) while the overlay draws; Navigate is never seen chosen, as
    // the panel gives way to the bar.
    draw->setCheckable(true);
    draw->setCheckKeptByOwner(true);
    // One choice of two, read as such: radio buttons named by their texts, each checked while it is
    // the mode, a reader's Press (or Toggle) a click. (Qt would read Draw as a toggle that Toggle
    // unchecks while the overlay goes on drawing, and Navigate as a plain button.)
    for (const auto& [button, mode] :
         {std::pair{m_navigateButton, Mode::navigate}, std::pair{m_drawButton, Mode::draw}}) {
        KSAccessible::attach(button,
                             {.role = QAccessible::RadioButton,
                              .press = [button] { button->click(); },
                              .checked = [this, mode] { return m_mode == mode; },
                              .name = [button] { return button->text(); }});
    }
    modes->addWidget(m_navigateButton);
    modes->addWidget(m_drawButton);
    modes->addStretch(1);
    column->addLayout(modes);

    auto* pens = new QHBoxLayout();
    pens->setSpacing(6);
    column->addLayout(pens);
    // Made in the order they show, which is the order Tab takes.
    m_penButtons.clear();
    for (int i = 0; i < 5; ++i) {
        auto* swatch = new PenSwatch(Qt::black, side);
        swatch->setObjectName(QString("feedbackPen%1").arg(i));
        pens->addWidget(swatch);
        m_penButtons.push_back(swatch);
        connect(swatch, &QAbstractButton::clicked, this,
                [this, swatch] { m_canvas->setPen(static_cast<PenSwatch*>(swatch)->color()); });
    }
    pens->addStretch(1);

    auto* edits = new QHBoxLayout();
    m_undoButton = textButton("feedbackUndo", side);
    m_clearButton = textButton("feedbackClear", side);
    edits->addWidget(m_undoButton);
    edits->addWidget(m_clearButton);
    edits->addStretch(1);
    column->addLayout(edits);

    m_prompt = new QLabel(side);
    m_prompt->setTextFormat(Qt::PlainText);
    column->addWidget(m_prompt);
    m_noteEdit = new NoteField(side);
    m_noteEdit->setObjectName("feedbackNote");
    m_prompt->setBuddy(m_noteEdit);
    m_noteEdit->setTabChangesFocus(true);
    KSFocusMark::attach(m_noteEdit, [this] {
        return KSFocusMark::Shape{.color = m_noteEdit->palette().color(QPalette::Text), .radius = 2};
    });
    connect(m_noteEdit, &QPlainTextEdit::textChanged, this, [this] { ++m_draft; });
    column->addWidget(m_noteEdit, 1);

    auto* actions = new QHBoxLayout();
    m_closeButton = textButton("feedbackClose", side);
    m_submitButton = textButton("feedbackSubmit", side);
    actions->addStretch(1);
    actions->addWidget(m_closeButton);
    actions->addWidget(m_submitButton);
    column->addLayout(actions);

    m_navigateBar = new RoundedPanel(this, true);
    m_navigateBar->setObjectName("feedbackNavigateBar");
    m_navigateBar->hide();
    auto* bar = new QHBoxLayout(m_navigateBar);
    bar->setContentsMargins(16, 8, 8, 8);
    bar->setSpacing(8);
    m_hint = new QLabel(m_navigateBar);
    m_hint->setTextFormat(Qt::PlainText);
    bar->addWidget(m_hint);
    m_barDrawButton = textButton("feedbackBarDraw", m_navigateBar);
    m_barCloseButton = textButton("feedbackBarClose", m_navigateBar);
    bar->addWidget(m_barDrawButton);
    bar->addWidget(m_barCloseButton);

    connect(m_navigateButton, &QPushButton::clicked, this, [this] { setMode(Mode::navigate); });
    connect(m_drawButton, &QPushButton::clicked, this, [this] { setMode(Mode::draw); });
    connect(m_barDrawButton, &QPushButton::clicked, this, [this] { setMode(Mode::draw); });
    connect(m_undoButton, &QPushButton::clicked, this, [this] { m_canvas->undo(); });
    connect(m_clearButton, &QPushButton::clicked, this, [this] { m_canvas->clearMarks(); });
    connect(m_closeButton, &QPushButton::clicked, this, [this] { close(); });
    connect(m_barCloseButton, &QPushButton::clicked, this, [this] { close(); });
    connect(m_submitButton, &QPushButton::clicked, this, [this] { submit(); });
    // Escape closes from the panel; while navigating it brings the panel back (see eventFilter). Held
    // down, it does either once: its repeats would close the panel it brought back.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), m_panel);
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    escape->setAutoRepeat(false);
    connect(escape, &QShortcut::activated, this, [this] { close(); });
    retranslate();
}

void UserFeedbackOverlay::retranslate()
{
    if (!m_panel)
        return;
    const auto texts = SimpleRunnerText::ofOrEnglish(this);
    m_title->setText(texts->feedbackTitle());
    m_navigateButton->setText(texts->feedbackNavigate());
    m_navigateButton->setToolTip(texts->feedbackNavigateTip());
    m_drawButton->setText(texts->feedbackDraw());
    m_drawButton->setToolTip(texts->feedbackDrawTip());
    m_canvas->setAccessibleName(texts->feedbackScreenshot());
    m_canvas->setAccessibleDescription(texts->feedbackScreenshotDescription());
    m_undoButton->setText(texts->feedbackUndo());
    m_clearButton->setText(texts->feedbackClear());
    m_prompt->setText(texts->feedbackPrompt());
    m_noteEdit->setAccessibleName(texts->feedbackPrompt());
    m_noteEdit->setPlaceholderText(texts->feedbackPlaceholder());
    m_closeButton->setText(texts->feedbackClose());
    m_submitButton->setText(texts->feedbackSubmit());
    m_hint->setText(texts->feedbackNavigateHint());
    m_barDrawButton->setText(texts->feedbackDraw());
    m_barCloseButton->setText(texts->feedbackClose());
    layoutParts();
}

bool UserFeedbackOverlay::event(QEvent* event)
{
    return refreshAfter(
        event, KSRefreshOn::themeAndLanguage, [&] { return QWidget::event(event); }, [this] { retranslate(); });
}

void UserFeedbackOverlay::setChild(QWidget* child)
{
    if (child == m_child)
        return;
    delete m_child;
    m_child = child;
    if (m_child) {
        m_child->setParent(this);
        m_child->lower();
        m_child->setGeometry(rect());
        m_child->show();
        if (isModal())
            m_child->setEnabled(false);
    }
}

UserFeedbackOverlay* UserFeedbackOverlay::of(const QObject* context)
{
    for (const QObject* object = context; object; object = object->parent()) {
        if (auto* overlay = dynamic_cast<UserFeedbackOverlay*>(const_cast<QObject*>(object)))
            return overlay;
    }
    return nullptr;
}

void UserFeedbackOverlay::open(OnSubmit onSubmit)
{
    m_onSubmit = std::move(onSubmit);
    if (m_open) {
        // Asked again while navigating (the Feedback button pressed): the panel comes back.
        setMode(Mode::draw);
        return;
    }
    ensurePanel();
    m_open = true;
    m_focusBefore = window()->focusWidget();
    m_mode = Mode::draw;
    m_drawButton->setChecked(true);
    // Marks belong to the screenshot they were drawn on; without marks the present screen is shown.
    showPanel(m_canvas->markCount() == 0 || !m_canvas->hasScreenshot());
}

void UserFeedbackOverlay::close()
{
    m_open = false;
    m_onSubmit = {};
    hearKeys(false);
    applyModality();
    returnFocus();
    if (m_panel) {
        m_panel->hide();
        m_navigateBar->hide();
    }
}

void UserFeedbackOverlay::draftSent(quint64 draft)
{
    if (draft != m_draft || !m_panel)
        return;
    m_canvas->clearMarks();
    m_noteEdit->clear();
    if (!m_open)
        m_canvas->setScreenshot({});
}

void UserFeedbackOverlay::setMode(Mode mode)
{
    if (!m_open || mode == m_mode) {
        m_mode = mode;
        if (m_drawButton)
            m_drawButton->setChecked(m_mode == Mode::draw);
        return;
    }
    m_mode = mode;
    m_drawButton->setChecked(m_mode == Mode::draw);
    KSAccessible::checkedChanged(m_navigateButton);
    if (m_mode == Mode::draw) {
        hearKeys(false);
        // Closed later, the overlay gives the focus back where the user navigated to.
        if (QWidget* focus = window()->focusWidget(); focus && m_child && m_child->isAncestorOf(focus))
            m_focusBefore = focus;
        m_navigateBar->hide();
        showPanel(true);
    } else {
        // The application is to be used: the focus goes back into it.
        applyModality();
        returnFocus();
        m_panel->hide();
        layoutParts();
        m_navigateBar->show();
        m_navigateBar->raise();
        hearKeys(true);
        // The focus lands on a page control, which tells nothing of the panel: readers hear where
        // it went and how it comes back, after the control.
        KSAccessible::announce(this, SimpleRunnerText::ofOrEnglish(this)->feedbackNavigating());
    }
}

void UserFeedbackOverlay::showPanel(bool freshScreenshot)
{
    // The wrapped view alone: the overlay's own parts are siblings and stay out of the picture.
    if (freshScreenshot)
        m_canvas->setScreenshot(m_child ? m_child->grab() : QPixmap());
    layoutParts();
    m_panel->show();
    m_panel->raise();
    // Into the panel before the view underneath is shut off, so Qt does not move it there itself.
    m_noteEdit->setFocus(Qt::OtherFocusReason);
    applyModality();
}

void UserFeedbackOverlay::applyModality()
{
    // A disabled view takes no keys, clicks or shortcuts, and Tab passes it by.
    if (m_child)
        m_child->setEnabled(!isModal());
}

void UserFeedbackOverlay::returnFocus()
{
    const QWidget* focus = window()->focusWidget();
    const bool heldHere = !focus || (m_panel && (m_panel->isAncestorOf(focus) || m_navigateBar->isAncestorOf(focus)));
    if (heldHere && m_focusBefore && m_focusBefore->isEnabled() && m_focusBefore->isVisible())
        m_focusBefore->setFocus(Qt::OtherFocusReason);
}

void UserFeedbackOverlay::hearKeys(bool on)
{
    if (on == m_hearingKeys)
        return;
    m_hearingKeys = on;
    // Heard by the application, not by a widget: the page's own Tab round (its scaffold's) keeps to
    // the page, and a key reaches a widget's handler only after the controls it passes.
    if (on)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

bool UserFeedbackOverlay::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !m_open || m_mode != Mode::navigate)
        return QWidget::eventFilter(watched, event);
    const auto* target = qobject_cast<QWidget*>(watched);
    if (!target || target->window() != window())
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    if (key->key() == Qt::Key_Escape && modifiers == Qt::NoModifier) {
        // Last, once it has passed the focused control and those around it unused on its way to the
        // window: a control that uses Escape keeps it (a tooltip shown with the focus hides first).
        if (target != window())
            return false;
        setMode(Mode::draw);
        return true;
    }
    if (key->key() == Qt::Key_Tab && modifiers == Qt::NoModifier)
        return focusNextWhileNavigating(true);
    if (key->key() == Qt::Key_Backtab || (key->key() == Qt::Key_Tab && modifiers == Qt::ShiftModifier))
        return focusNextWhileNavigating(false);
    return false;
}

bool UserFeedbackOverlay::focusNextWhileNavigating(bool next)
{
    // The page's controls in the order they show, which is the order the page's own Tab takes, with
    // the bar's where it shows: after the app bar's, before the rest of the page.
    QList<QWidget*> stops = m_child ? KSFocusGroup::focusOrderOf(m_child) : QList<QWidget*>();
    const AppBar* above = appBarAbove();
    const auto afterBar = std::find_if(
        stops.begin(), stops.end(), [above](const QWidget* widget) { return !(above && above->isAncestorOf(widget)); });
    const qsizetype at = afterBar - stops.begin();
    stops.insert(at, m_barCloseButton);
    stops.insert(at, m_barDrawButton);
    return KSFocusGroup::moveFocusAmong(stops, next);
}

bool UserFeedbackOverlay::isTabStop(const QWidget* widget) const
{
    // The pens are one choice, as radio buttons are: Tab stops at the one in use, and the arrow
    // keys go from pen to pen. (Qt keeps Tab for the pen that last had the focus, and before that
    // for every pen, so Backtab met the last pen first.)
    const auto pen = std::find(m_penButtons.begin(), m_penButtons.end(), widget);
    if (pen != m_penButtons.end()
        && std::any_of(m_penButtons.begin(), m_penButtons.end(),
                       [](const QAbstractButton* b) { return b->isChecked(); }))
        return (*pen)->isChecked();
    return (widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus;
}

bool UserFeedbackOverlay::focusNextPrevChild(bool next)
{
    if (!isModal())
        return QWidget::focusNextPrevChild(next);
    // Round the panel's own controls, in the window's focus order, whatever lies around the overlay.
    QWidget* from = window()->focusWidget();
    if (!from || !m_panel->isAncestorOf(from))
        from = m_panel;
    for (QWidget* candidate = from;;) {
        candidate = next ? candidate->nextInFocusChain() : candidate->previousInFocusChain();
        if (!candidate || candidate == from)
            return true;
        if (m_panel->isAncestorOf(candidate) && isTabStop(candidate) && !candidate->focusProxy()
            && candidate->isVisible() && candidate->isEnabled()) {
            candidate->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
}

void UserFeedbackOverlay::setLightColors(const Colors& colors)
{
    m_lightColors = colors;
    applyColors();
}

void UserFeedbackOverlay::setDarkColors(const Colors& colors)
{
    m_darkColors = colors;
    applyColors();
}

void UserFeedbackOverlay::setDarkMode(bool dark)
{
    m_dark = dark;
    applyColors();
}

QString UserFeedbackOverlay::note() const
{
    return m_noteEdit ? m_noteEdit->toPlainText() : QString();
}

QByteArray UserFeedbackOverlay::screenshotPng() const
{
    // The drawing lives in the panel: asked before the first open, it is built for the answer.
    const_cast<UserFeedbackOverlay*>(this)->ensurePanel();
    return m_canvas->renderPng();
}

void UserFeedbackOverlay::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_child)
        m_child->setGeometry(rect());
    layoutParts();
}

void UserFeedbackOverlay::applyColors()
{
    if (!m_panel)
        return;
    const Colors& current = colors();
    static_cast<Shade*>(m_panel)->color = current.backdrop;
    const QPalette palette = paletteOf(current, QWidget::palette());
    for (QWidget* part : {static_cast<QWidget*>(m_panel->findChild<QWidget*>("feedbackSide")), m_navigateBar})
        part->setPalette(palette);
    // Submit in the accent; Draw takes it while it is the selected tool.
    QPalette accent = palette;
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        accent.setColor(group, QPalette::Button, palette.color(group, QPalette::Highlight));
        accent.setColor(group, QPalette::ButtonText, palette.color(group, QPalette::HighlightedText));
    }
    m_submitButton->setPalette(accent);
    for (std::size_t i = 0; i < m_penButtons.size(); ++i) {
        auto* swatch = static_cast<PenSwatch*>(m_penButtons[i]);
        swatch->setColor(i < current.pens.size() ? current.pens[i] : current.text);
        swatch->setVisible(i < current.pens.size());
    }
    if (!m_penButtons.empty() && !m_penButtons.front()->isChecked()
        && std::none_of(m_penButtons.begin(), m_penButtons.end(), [](QAbstractButton* b) { return b->isChecked(); }))
        m_penButtons.front()->setChecked(true);
    for (QAbstractButton* button : m_penButtons) {
        if (button->isChecked())
            m_canvas->setPen(static_cast<PenSwatch*>(button)->color());
    }
    update();
}

void UserFeedbackOverlay::layoutParts()
{
    if (!m_panel)
        return;
    m_panel->setGeometry(rect());
    // Below the page's app bar, clear of its title and its controls, which a user may need while
    // navigating; at the top of a page without one.
    const AppBar* above = appBarAbove();
    const int top = (above ? above->mapTo(this, QPoint(0, above->height())).y() : 0) + kBarGap;
    const QSize bar = m_navigateBar->sizeHint();
    m_navigateBar->setGeometry((width() - bar.width()) / 2, top, bar.width(), bar.height());
}

const AppBar* UserFeedbackOverlay::appBarAbove() const
{
    if (!m_child)
        return nullptr;
    for (const AppBar* appBar : m_child->findChildren<AppBar*>()) {
        if (appBar->isVisible())
            return appBar;
    }
    return nullptr;
}

void UserFeedbackOverlay::submit()
{
    const QString note = m_noteEdit->toPlainText();
    const QByteArray png = m_canvas->renderPng();
    const quint64 draft = m_draft;
    OnSubmit onSubmit = std::move(m_onSubmit);
    close();
    if (onSubmit)
        onSubmit(note, png, draft);
}

} // namespace ks
