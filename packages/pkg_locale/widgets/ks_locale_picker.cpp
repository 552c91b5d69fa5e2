#include "pkg_locale/widgets/ks_locale_picker.h"

#include "pkg_locale/l10n/pkg_locale_text.h"
#include "pkg_locale/models/ks_locale_model.h"

#include "pkg_core/interfaces/i_application.h"
#include "pkg_core_ui/extensions/color_extension.h"
#include "pkg_core_ui/navigation/navigator_key.h"
#include "pkg_core_ui/utils/ks_refresh.h"
#include "pkg_core_ui/widgets/ks_accessible.h"
#include "pkg_core_ui/widgets/ks_focus_mark.h"
#include "pkg_core_ui/widgets/ks_press_keys.h"
#include "pkg_icons/widgets/ks_icon_theme.h"
#include "pkg_state_management/ks_consumer.h"
#include "pkg_state_management/ks_provider.h"

#include "ks_platform/exception.h"
#include "ks_platform/logger.h"
#include "ks_platform_qt/preference_store.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHash>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QSvgRenderer>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <utility>

namespace ks
{
namespace
{

const Logger& logger()
{
    static const Logger& instance = Logger::get("KSLocalePicker");
    return instance;
}

// The countries offered, in the dropdown's order (by country name).
const QString kCountries[] = {QStringLiteral("NL"), QStringLiteral("US")};

constexpr int kEntryHeight = 48;
constexpr QSize kFlagSize(32, 24);
constexpr int kFlagPadding = 1;
constexpr int kGap = 8;
constexpr int kIconSize = 24;
// Horizontal padding of an entry in the open list (which is as wide as the closed dropdown), and
// before the closed entry.
constexpr int kListPadding = 8;
constexpr int kClosedPadding = 8;
// The shade of the closed dropdown under the pointer or with the focus.
constexpr int kShadeInset = 4;
constexpr double kShadeRadius = 4;
// The shade is the dropdown's own colour at this opacity, the same under the pointer and with the
// focus (which its mark shows): any darker and a black selection on a mid grey footer no longer
// reads at 4.5 to 1.
constexpr double kShade = 0.08;

// The flag of an ISO country code, drawn from the embedded SVG at the device's pixel ratio.
QPixmap flagPixmap(const QString& code, qreal pixelRatio)
{
    static QHash<QString, QPixmap> cache;
    const QString key = code + u'@' + QString::number(pixelRatio);
    if (const auto found = cache.constFind(key); found != cache.constEnd())
        return *found;
    QImage image(kFlagSize * pixelRatio, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QSvgRenderer renderer(QStringLiteral(":/pkg_locale/flags/") + code.toLower() + QStringLiteral(".svg"));
    if (renderer.isValid()) {
        QPainter painter(&image);
        renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(image.size())));
    }
    QPixmap pixmap = QPixmap::fromImage(image);
    pixmap.setDevicePixelRatio(pixelRatio);
    cache.insert(key, pixmap);
    return pixmap;
}

QSize flagBoxSize()
{
    return kFlagSize + QSize(2 * kFlagPadding, 2 * kFlagPadding);
}

// One entry: the flag in a white box, a gap and the language name, centred vertically in `row`.
void paintEntry(QPainter& painter, const QRect& row, const QString& code, const QString& text, const QColor& color)
{
    const QRect box(QPoint(row.left(), row.top() + (row.height() - flagBoxSize().height()) / 2), flagBoxSize());
    painter.fillRect(box, Qt::white);
    painter.drawPixmap(box.topLeft() + QPoint(kFlagPadding, kFlagPadding),
                       flagPixmap(code, painter.device()->devicePixelRatioF()));
    const QRect textRect(box.right() + 1 + kGap, row.top(), row.right() - box.right() - kGap, row.height());
    painter.setPen(color);
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
                     painter.fontMetrics().elidedText(text, Qt::ElideRight, textRect.width()));
}

int entryWidth(const QFont& font, const QString& text)
{
    // The exact advance, rounded up: a rounded-down width would elide the text it was made for.
    return flagBoxSize().width() + kGap + static_cast<int>(std::ceil(QFontMetricsF(font).horizontalAdvance(text))) + 1;
}

// The entries of the open list: 48 high, flag and language name.
class FlagItemDelegate final : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem background = option;
        initStyleOption(&background, index);
        background.text.clear();
        background.icon = QIcon();
        const QWidget* widget = option.widget;
        QStyle* style = widget ? widget->style() : nullptr;
        if (style)
            style->drawPrimitive(QStyle::PE_PanelItemViewItem, &background, painter, widget);
        const bool selected = option.state & QStyle::State_Selected;
        const QColor color
            = option.palette.color(QPalette::Active, selected ? QPalette::HighlightedText : QPalette::Text);
        painter->save();
        painter->setFont(option.font);
        paintEntry(*painter, option.rect.adjusted(kListPadding, 0, -kListPadding, 0),
                   index.data(Qt::UserRole).toString(), index.data(Qt::DisplayRole).toString(), color);
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return {2 * kListPadding + entryWidth(option.font, index.data(Qt::DisplayRole).toString()), kEntryHeight};
    }
};

// The closed dropdown: the selected entry and the dropdown arrow, as wide as its widest entry.
// Return, keypad Enter and Space open its list alike (the box's own Space would, the others not).
class LocaleDropdown final : public QComboBox
{
public:
    explicit LocaleDropdown(QWidget* parent)
        : QComboBox(parent)
    {
        setAttribute(Qt::WA_Hover);
        setSizeAdjustPolicy(QComboBox::AdjustToContents);
        setItemDelegate(new FlagItemDelegate(this));
        // Around the shade of the closed dropdown, in the colour of its text.
        KSFocusMark::attach(this, [this] {
            return KSFocusMark::Shape{
                .color = iconColor(), .radius = kShadeRadius, .inset = {0, kShadeInset, 0, kShadeInset}};
        });
        KSPressKeys::attach(this, [this] { showPopup(); });
    }

    QSize sizeHint() const override
    {
        int widest = 0;
        for (int i = 0; i < count(); ++i)
            widest = std::max(widest, entryWidth(font(), itemText(i)));
        return {kClosedPadding + widest + kIconSize, kEntryHeight};
    }

    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    // The ambient icon colour (an app bar's own, under one), else the foreground of the palette.
    QColor iconColor() const
    {
        const auto color = KSIconTheme::of(this).color;
        return color ? *color : palette().color(QPalette::Active, QPalette::WindowText);
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The selection and the arrow read on the ground, on the shade of the pointer and the focus
        // too: the theme's colour where it does, else the nearest shade of it that does. Disabled
        // (while a run is busy) they are the pale grey of an inactive control, as it is.
        const QColor color = isEnabled()
            ? readableOnTint(iconColor(), KSFocusMark::groundOf(this), kShade, kTextContrast)
            : QColor::fromRgba(KSLocalePicker::disabledColor);
        if (isEnabled() && (underMouse() || hasFocus())) {
            QColor shade = color;
            shade.setAlphaF(kShade);
            painter.setPen(Qt::NoPen);
            painter.setBrush(shade);
            painter.drawRoundedRect(QRectF(rect()).adjusted(0, kShadeInset, 0, -kShadeInset), kShadeRadius,
                                    kShadeRadius);
        }
        const QRect content = rect().adjusted(kClosedPadding, 0, -kIconSize, 0);
        if (currentIndex() >= 0)
            paintEntry(painter, content, currentData(Qt::UserRole).toString(), currentText(), color);
        // The dropdown arrow: a downward triangle in a 24 by 24 box.
        const QPointF origin(width() - kIconSize, (height() - kIconSize) / 2.0);
        QPainterPath arrow;
        arrow.moveTo(origin + QPointF(7, 10));
        arrow.lineTo(origin + QPointF(17, 10));
        arrow.lineTo(origin + QPointF(12, 15));
        arrow.closeSubpath();
        painter.fillPath(arrow, color);
    }
};

// What screen readers see of the dropdown: a combo box named "Language" (the name the picker gives
// it) whose value is the language shown, holding the list it opens. Qt names a combo box after its
// value on this desktop, which leaves the box without a name of its own. The value is its text as
// well: Qt's Linux bridge offers no selection of the list, and readers take a closed box's value
// from its text.
class LocaleDropdownAccessible final : public QAccessibleWidget, public QAccessibleTextInterface
{
public:
    explicit LocaleDropdownAccessible(QComboBox* dropdown)
        : QAccessibleWidget(dropdown, QAccessible::ComboBox)
    { }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return value();
        return QAccessibleWidget::text(t);
    }

    int childCount() const override { return 1; }
    QAccessibleInterface* child(int index) const override
    {
        return index == 0 ? QAccessible::queryAccessibleInterface(dropdown()->view()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return child && child->object() == dropdown()->view() ? 0 : -1;
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.expandable = true;
        state.expanded = dropdown()->view()->isVisible();
        return state;
    }

    QStringList actionNames() const override
    {
        return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& actionName) override
    {
        if (actionName != showMenuAction() && actionName != pressAction())
            return QAccessibleWidget::doAction(actionName);
        if (!dropdown()->isEnabled())
            return;
        if (dropdown()->view()->isVisible())
            dropdown()->hidePopup();
        else
            dropdown()->showPopup();
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    // The value as a text that cannot be edited or selected, the caret before it.
    QString text(int startOffset, int endOffset) const override
    {
        const QString shown = value();
        startOffset = std::clamp(startOffset, 0, static_cast<int>(shown.size()));
        endOffset = endOffset < 0 ? static_cast<int>(shown.size())
                                  : std::clamp(endOffset, startOffset, static_cast<int>(shown.size()));
        return shown.mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return static_cast<int>(value().size()); }
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override { }
    int selectionCount() const override { return 0; }
    void selection(int, int* startOffset, int* endOffset) const override { *startOffset = *endOffset = 0; }
    void addSelection(int, int) override { }
    void removeSelection(int) override { }
    void setSelection(int, int, int) override { }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override { }
    QString attributes(int, int* startOffset, int* endOffset) const override
    {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }

private:
    QComboBox* dropdown() const { return static_cast<QComboBox*>(widget()); }
    QString value() const { return dropdown()->currentText(); }
};

} // namespace

KSLocalePicker::KSLocalePicker(bool disabled, QString cookieName, QWidget* parent)
    : QWidget(parent)
    , m_cookieName(std::move(cookieName))
{
    KSAccessible::install<LocaleDropdown, LocaleDropdownAccessible>();
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_dropdown = new LocaleDropdown(this);
    nameForScreenReaders();
    for (const QString& code : kCountries)
        m_dropdown->addItem(QString(), code);
    m_dropdown->setCurrentIndex(-1);
    layout->addWidget(m_dropdown, 0, Qt::AlignCenter);
    setEnabled(!disabled);
    connect(m_dropdown, &QComboBox::activated, this,
            [this](int index) { ON_ValuePicked(m_dropdown->itemData(index, Qt::UserRole).toString()); });
    new KSConsumer<KSLocaleModel>(this,
                                  [this](QObject*, const std::shared_ptr<KSLocaleModel>& model) { build(model); });
}

QString KSLocalePicker::translateCountry(const QString& country) const
{
    if (country == u"NL")
        return PkgLocaleText::of(this)->dutch();
    if (country == u"US")
        return PkgLocaleText::of(this)->english();
    throw Exception("Unhandled " + country.toStdString() + " isoCode");
}

void KSLocalePicker::build(const std::shared_ptr<KSLocaleModel>& model)
{
    m_model = model;
    retranslate();
    // Follows the model's country; a country that is not offered shows no selection.
    const QSignalBlocker blocker(m_dropdown);
    m_dropdown->setCurrentIndex(m_dropdown->findData(model->country(), Qt::UserRole));
    m_dropdown->update();
}

void KSLocalePicker::retranslate()
{
    for (int i = 0; i < m_dropdown->count(); ++i)
        m_dropdown->setItemText(i, translateCountry(m_dropdown->itemData(i, Qt::UserRole).toString()));
    m_dropdown->updateGeometry();
}

void KSLocalePicker::nameForScreenReaders()
{
    const QString name = PkgLocaleText::ofOrEnglish(this)->language();
    setAccessibleName(name);
    m_dropdown->setAccessibleName(name);
}

bool KSLocalePicker::event(QEvent* event)
{
    // Texts are read once the model is known (first polish), then again on every change of language.
    const bool handled = refreshAfter(
        event, KSRefreshOn::language, [&] { return QWidget::event(event); },
        [this] {
            if (m_model)
                retranslate();
        });
    // The name is there from the start, in English until the picker is placed in a scope.
    if (isRefreshEvent(event, KSRefreshOn::themeAndLanguage))
        nameForScreenReaders();
    // A language picked is told once the window has taken it in (see ON_ValuePicked).
    if (isRefreshEvent(event, KSRefreshOn::language) && !m_picked.isEmpty())
        QTimer::singleShot(kPickedToldAfterSwitch, this, [this] { tellPicked(); });
    return handled;
}

void KSLocalePicker::tellPicked()
{
    m_pickedFallback.reset();
    if (m_picked.isEmpty())
        return;
    KSAccessible::announce(m_dropdown, std::exchange(m_picked, QString()));
}

void KSLocalePicker::ON_ValuePicked(const QString& country)
{
    trace(logger(), country.toStdString());
    const QString locale = country == u"NL" ? QStringLiteral("nl_NL") : QStringLiteral("en_US");
    if (const auto model = KSProvider<KSLocaleModel>::maybeOf(this))
        model->setLocale(locale);
    if (const auto application = KSProvider<IApplication>::maybeOf(navigatorKey.data())) {
        // Stored on the side: the switch stands for this session, and a failed write is reported
        // (logged, and told in the window once).
        try {
            application->setCookie(m_cookieName.toStdString(), locale.toStdString());
        } catch (...) {
            PreferenceStore::reportUnsaved(std::current_exception());
        }
    }
    if (m_model)
        m_model->setLocale(locale);
    // Readers hear nothing of a box's new value on their own (Qt's Linux bridge passes no change of
    // its selection on): told in words of the language chosen, as the window will speak it. Not at
    // once: the window renames every control as it switches, and a reader that gets a burst of such
    // news drops a notification among it (Orca skips what shows while fifty events wait). Told once
    // the switch has reached this picker, or at the latest after a while (no switch came).
    const auto texts = lookupPkgLocaleText(QLocale(locale));
    m_picked = texts->language() + QStringLiteral(": ") + (country == u"NL" ? texts->dutch() : texts->english());
    m_pickedFallback = qtTimerFactory()(kPickedToldAtTheLatest, [this] { tellPicked(); });
}

} // namespace ks
