/*
 * Tests for KSLabel and KSHeading. Each test builds a label from fixed text with a view type,
 * upper-case flag, style or disabled flag, then looks up the child widgets the label made (KSText,
 * KSColorSwatch, or a JsonTreeView inside a KSMonospaceFont) and checks their text, format, size,
 * pixels and font. The static helpers transformToJsonObject and transformText are tested directly
 * on their string results. Later tests send a LanguageChange event or override the theme on a host
 * widget, then check that the label shows the new text or size.
 */
#include "pkg_widgets/common/ks_color_swatch.h"
#include "pkg_widgets/common/ks_heading.h"
#include "pkg_widgets/common/ks_label.h"
#include "pkg_widgets/common/ks_monospace_font.h"
#include "pkg_widgets/common/ks_text.h"
#include "pkg_widgets/third_party/json_view/json_tree_view.h"

#include "pkg_core/exceptions/not_implemented_exception.h"
#include "pkg_themes/utils/theme.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTreeWidgetItemIterator>

#include <gtest/gtest.h>

using ks::KSLabel;
using ks::ViewType;

namespace
{

// Returns a raw pointer the caller owns; tests either wrap it in a unique_ptr or delete it at
// once.
KSLabel* label(const QString& text, ViewType viewType = ViewType::form, bool upperCase = false)
{
    return new KSLabel(ks::fixedText(text), {.viewType = viewType, .upperCase = upperCase});
}

// The rows of a JSON tree, depth first.
QStringList rows(const ks::JsonTreeView* tree)
{
    QStringList result;
    // QTreeWidgetItemIterator takes a non-const tree, hence the cast; the loop stops when the
    // iterator yields a null item.
    for (QTreeWidgetItemIterator it(const_cast<ks::JsonTreeView*>(tree)); *it; ++it)
        result << (*it)->text(0);
    return result;
}

} // namespace

TEST(KSLabel, RendersByViewType)
{
    enum class Kind
    {
        text,
        tile,
        failure
    };
    // List and tree views throw NotImplementedException; tile and card wrap the text in a
    // width-limited box; form, table and sheet make the text a direct child of the label.
    const std::pair<ViewType, Kind> cases[] = {
        {ViewType::form, Kind::text},    {ViewType::list, Kind::failure}, {ViewType::tile, Kind::tile},
        {ViewType::tree, Kind::failure}, {ViewType::table, Kind::text},   {ViewType::card, Kind::tile},
        {ViewType::sheet, Kind::text},
    };
    for (const auto& [viewType, kind] : cases) {
        SCOPED_TRACE(ks::toString(viewType));
        if (kind == Kind::failure) {
            // The delete keeps a label from leaking should construction not throw.
            EXPECT_THROW(delete label("plain", viewType), ks::NotImplementedException);
            continue;
        }
        std::unique_ptr<KSLabel> shown(label("plain", viewType));
        auto* text = shown->findChild<ks::KSText*>();
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->text(), "plain");
        EXPECT_EQ(text->textFormat(), Qt::PlainText);
        // Forms wrap; tiles and tables fade out on one line, tiles in a box 220 wide.
        EXPECT_EQ(text->fades(), viewType != ViewType::form);
        // Only a form has no line limit; every other view that renders is cut to one line.
        EXPECT_EQ(text->maxLines(), viewType == ViewType::form ? std::nullopt : std::optional<int>(1));
        if (kind == Kind::tile) {
            // For tile-like views the text's parent is the box, not the label, and that box is
            // capped at kTileWidth.
            EXPECT_EQ(text->parentWidget()->maximumWidth(), KSLabel::kTileWidth);
        } else {
            EXPECT_EQ(text->parentWidget(), shown.get());
        }
    }
}

TEST(KSLabel, HexColourTextsBecomeSwatchesInEveryView)
{
    // Only "#" followed by exactly six or three hex digits, in either case, counts as a colour;
    // five or four digits, a missing "#", a trailing space or a non-hex letter leave it as text.
    // "#0f0" expands to (0, 255, 0).
    const std::pair<const char*, bool> cases[] = {
        {"#00ff00", true}, {"#00FF00", true}, {"#0f0", true},      {"#00ff0", false},
        {"#00ff", false},  {"00ff00", false}, {"#00ff00 ", false}, {"#gg0000", false},
    };
    for (ViewType viewType : {ViewType::form, ViewType::tile, ViewType::table}) {
        for (const auto& [text, swatch] : cases) {
            SCOPED_TRACE(std::string(text) + " " + ks::toString(viewType));
            std::unique_ptr<KSLabel> shown(label(QString::fromLatin1(text), viewType));
            auto* sample = shown->findChild<ks::KSColorSwatch*>();
            EXPECT_EQ(sample != nullptr, swatch);
            // A label shows either a swatch or text, never both.
            EXPECT_EQ(shown->findChild<ks::KSText*>() == nullptr, swatch);
            if (sample != nullptr) {
                EXPECT_EQ(sample->color(), QColor(0, 255, 0));
            }
        }
    }
}

TEST(KSLabel, GreenSwatchIsEighteenSquareWithABlackBorderTwoWide)
{
    std::unique_ptr<KSLabel> shown(label("#00ff00"));
    auto* sample = shown->findChild<ks::KSColorSwatch*>();
    ASSERT_NE(sample, nullptr);
    sample->resize(sample->sizeHint());
    // 21 = 3 free pixels on the left plus an 18 by 18 square.
    EXPECT_EQ(sample->size(), QSize(21, 18));
    const QImage image = sample->grab().toImage();
    // 3 free on the left, then the border, then the green inside.
    EXPECT_EQ(QColor(image.pixel(1, 9)), sample->palette().color(QPalette::Window));
    EXPECT_EQ(QColor(image.pixel(3, 9)), QColor(Qt::black));
    EXPECT_EQ(QColor(image.pixel(4, 9)), QColor(Qt::black));
    EXPECT_EQ(QColor(image.pixel(5, 9)), QColor(0, 255, 0));
    EXPECT_EQ(QColor(image.pixel(12, 9)), QColor(0, 255, 0));
    // At x = 12, inside the green, row 0 and row 17 are black, so the border also runs along the
    // top and bottom edges.
    EXPECT_EQ(QColor(image.pixel(12, 0)), QColor(Qt::black));
    EXPECT_EQ(QColor(image.pixel(12, 17)), QColor(Qt::black));
}

TEST(KSLabel, FormShowsJsonAsATreeInTheMonospaceFont)
{
    std::unique_ptr<KSLabel> object(label(R"({"name":"Korvel","size":3,"tags":["a","b"]})"));
    const auto* tree = object->findChild<ks::JsonTreeView*>();
    ASSERT_NE(tree, nullptr);
    EXPECT_NE(qobject_cast<ks::KSMonospaceFont*>(tree->parentWidget()), nullptr);
    EXPECT_EQ(tree->font().family(), ks::KSMonospaceFont::family());
    // Object members read "key: value" with strings quoted; an array reads "key: [count]" and its
    // elements follow as "[index]: value".
    EXPECT_EQ(rows(tree), QStringList({"name: \"Korvel\"", "size: 3", "tags: [2]", "[0]: \"a\"", "[1]: \"b\""}));

    std::unique_ptr<KSLabel> list(label("[1,2]"));
    // A top-level array has no key, so it appears under "array", as transformToJsonObject wraps
    // it.
    EXPECT_EQ(rows(list->findChild<ks::JsonTreeView*>()), QStringList({"array: [2]", "[0]: 1", "[1]: 2"}));

    // Not JSON by its first and last character (or not parsable): plain text.
    std::unique_ptr<KSLabel> broken(label("{not json}"));
    EXPECT_EQ(broken->findChild<ks::JsonTreeView*>(), nullptr);
    EXPECT_EQ(broken->findChild<ks::KSText*>()->text(), "{not json}");
}

TEST(KSLabel, TransformToJsonObject)
{
    // Key order is kept ("b" before "a"); a top-level array is wrapped as {"array": ...}; scalars
    // and unparsable text become {"error": text as given}.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"b":1,"a":{"c":[true,null]}})", R"({"b":1,"a":{"c":[true,null]}})"},
        {"[1,2]", R"({"array":[1,2]})"},
        {"[]", R"({"array":[]})"},
        {"\"text\"", R"({"error":"\"text\""})"},
        {"42", R"({"error":"42"})"},
        {"[1,", R"({"error":"[1,"})"},
        {"{\"a\":", R"({"error":"{\"a\":"})"},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(KSLabel::transformToJsonObject(QString::fromUtf8(text)).dump(), expected) << text;

    // A list nested too deep to copy or print safely is shown as text.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    // The result must equal an error object holding the whole 200000-character string, not a
    // parsed array.
    EXPECT_EQ(KSLabel::transformToJsonObject(QString::fromStdString(deep)), (nlohmann::ordered_json{{"error", deep}}));
}

TEST(KSLabel, TransformText)
{
    // 38 characters of prefix, 60 'a' and the closing quote and brace make 100.
    const QString hundred = R"({"key":"value","list":[1,2,3],"more":")" + QString(60, QLatin1Char('a')) + "\"}";
    ASSERT_EQ(hundred.size(), 100);
    // Top-level commas and colons gain a space while a nested array such as [1,2,3] stays tight.
    // The 100-character case becomes 43 characters of spaced prefix plus 21 'a' = 64, then "...".
    // Between letters, "--" becomes a soft hyphen (the first pair in "---"); "--" on its own
    // stays.
    const std::pair<QString, QString> cases[] = {
        {R"({"a":"b","c":1})", R"({"a": "b", "c": 1})"},
        {R"(["x","y"])", R"(["x", "y"])"},
        {R"({"a":1,"b":2})", R"({"a": 1, "b": 2})"},
        {hundred, R"({"key": "value", "list": [1,2,3], "more": ")" + QString(21, QLatin1Char('a')) + "..."},
        {"left--right", QStringLiteral("left\u00ADright")},
        {"a---b", QStringLiteral("a\u00AD-b")},
        {"--", "--"},
        {"plain", "plain"},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(KSLabel::transformText(text), expected) << text.toStdString();

    // Exactly 64 characters stay whole, 65 are cut.
    const QString json64 = "[\"" + QString(60, QLatin1Char('x')) + "\"]";
    ASSERT_EQ(json64.size(), 64);
    // json64 has no top-level separator, so no spaces are added and its length stays 64.
    EXPECT_EQ(KSLabel::transformText(json64), json64);
    const QString json65 = "[\"" + QString(61, QLatin1Char('x')) + "\"]";
    EXPECT_EQ(KSLabel::transformText(json65), json65.left(64) + "...");
}

TEST(KSLabel, TileOfALongJsonTextShowsItsFirstSixtyFourCharacters)
{
    const QString json = R"({"key":"value","list":[1,2,3],"more":")" + QString(60, QLatin1Char('a')) + "\"}";
    ASSERT_EQ(json.size(), 100);
    // A tile shows the transformed one-line text, never the JSON tree.
    std::unique_ptr<KSLabel> tile(label(json, ViewType::tile));
    EXPECT_EQ(tile->findChild<ks::KSText*>()->text(),
              R"({"key": "value", "list": [1,2,3], "more": ")" + QString(21, QLatin1Char('a')) + "...");
    EXPECT_EQ(tile->findChild<ks::JsonTreeView*>(), nullptr);
}

TEST(KSLabel, UpperCasesWhatItShows)
{
    std::unique_ptr<KSLabel> form(label("start--now", ViewType::form, true));
    // Both text() and the shown KSText are upper-cased; in a form the "--" stays.
    EXPECT_EQ(form->text(), "START--NOW");
    EXPECT_EQ(form->findChild<ks::KSText*>()->text(), "START--NOW");
    std::unique_ptr<KSLabel> table(label("start--now", ViewType::table, true));
    // In a table the hyphen pair still becomes a soft hyphen after upper-casing.
    EXPECT_EQ(table->findChild<ks::KSText*>()->text(), QStringLiteral("START\u00ADNOW"));
    // The colour test looks at the text as given; the swatch is the same colour.
    std::unique_ptr<KSLabel> colour(label("#0f0", ViewType::form, true));
    EXPECT_EQ(colour->findChild<ks::KSColorSwatch*>()->color(), QColor(0, 255, 0));
}

TEST(KSLabel, ReadsItsTextAgainOnAChangeOfLanguage)
{
    QString language = "Start";
    // The text comes from a callable that is read once at construction and again on each
    // LanguageChange event; only upperCase is set, so the view type is the default.
    KSLabel shown([&language] { return language; }, {.upperCase = true});
    EXPECT_EQ(shown.findChild<ks::KSText*>()->text(), "START");
    language = "Begin";
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(&shown, &change);
    EXPECT_EQ(shown.text(), "BEGIN");
    // Rebuilding replaces the KSText instead of adding a second one.
    ASSERT_EQ(shown.findChildren<ks::KSText*>().size(), 1);
    EXPECT_EQ(shown.findChild<ks::KSText*>()->text(), "BEGIN");
}

TEST(KSLabel, StyleAppliesOnlyWhatItSets)
{
    QWidget host;
    QFont hostFont = host.font();
    hostFont.setFamily("DejaVu Sans");
    hostFont.setItalic(true);
    host.setFont(hostFont);
    // Only size, weight and colour are set, so family and italic must come from the host's font.
    auto* shown
        = new KSLabel(ks::fixedText("styled"),
                      {.style = {.fontSize = 17, .fontWeight = 700, .color = ks::RGB(255, 0x12, 0x34, 0x56)}}, &host);
    const auto* text = shown->findChild<ks::KSText*>();
    EXPECT_EQ(text->font().pixelSize(), 17);
    // A weight of 700 maps to QFont::Bold.
    EXPECT_EQ(text->font().weight(), QFont::Bold);
    EXPECT_TRUE(text->font().italic());
    EXPECT_EQ(text->font().family(), "DejaVu Sans");
    EXPECT_EQ(text->palette().color(QPalette::WindowText), QColor(0x12, 0x34, 0x56));
}

TEST(KSLabel, DisabledLabelIsDimmed)
{
    KSLabel dimmed(ks::fixedText("off"), {.disabled = true});
    EXPECT_TRUE(dimmed.dims());
    // A disabled label is drawn at half opacity; a plain one at full.
    EXPECT_EQ(dimmed.opacity(), 0.5);
    KSLabel plain(ks::fixedText("on"));
    EXPECT_FALSE(plain.dims());
    EXPECT_EQ(plain.opacity(), 1.0);
}

TEST(KSHeading, IsAFormLabelInTheThemesLargeTitleSize)
{
    ks::ThemeData theme = ks::ThemeData::standardLight();
    // The title style also sets weight and colour, but the heading takes only its font size.
    theme.textTheme.titleLarge = {.fontSize = 18, .fontWeight = 700, .color = ks::RGB(255, 255, 0, 0)};
    QWidget host;
    ks::Theme::override(&host, theme);
    auto* heading = new ks::KSHeading(ks::fixedText("Login"), &host);
    EXPECT_EQ(heading->options().viewType, ViewType::form);
    EXPECT_FALSE(heading->options().upperCase);
    EXPECT_FALSE(heading->options().disabled);
    // Only the size of the title style.
    EXPECT_EQ(heading->options().style, ks::TextStyle{.fontSize = 18});
    EXPECT_EQ(heading->findChild<ks::KSText*>()->text(), "Login");
    EXPECT_EQ(heading->findChild<ks::KSText*>()->font().pixelSize(), 18);

    // Another theme: the heading follows.
    theme.textTheme.titleLarge.fontSize = 22;
    // Overriding the host's theme a second time reaches the existing heading without rebuilding
    // it.
    ks::Theme::override(&host, theme);
    EXPECT_EQ(heading->findChild<ks::KSText*>()->font().pixelSize(), 22);
}
