/*
 * Renders a label's text into a child widget chosen by view type and by the text's shape, and
 * hands it to setChild, which replaces the previous rendering. refresh reads the getter and
 * upper-cases a copy for display when asked. Shape detection and colour parsing use the raw text,
 * while the display uses the shown copy. A language refresh event re-renders. setTextStyle
 * restyles the existing KSText children in place without re-rendering.
 */
#include "pkg_widgets/common/ks_label.h"

#include "pkg_widgets/common/ks_color_swatch.h"
#include "pkg_widgets/common/ks_monospace_font.h"
#include "pkg_widgets/common/ks_text.h"
#include "pkg_widgets/third_party/json_view/json_tree_view.h"

#include "pkg_colors/models/rgb.h"
#include "pkg_core/constants/ks_regexes.h"
#include "pkg_core/exceptions/not_implemented_exception.h"
#include "pkg_core/extensions/string_extension.h"
#include "pkg_core/utils/json_text_check.h"
#include "pkg_core/utils/looks_like_util.h"
#include "pkg_core_ui/extensions/color_extension.h"
#include "pkg_core_ui/utils/ks_refresh.h"

#include "ks_platform/format_exception.h"

#include <QEvent>
#include <QHBoxLayout>

namespace ks
{

namespace
{

bool looksLikeJsonText(const QString& text)
{
    return looksLikeJson(text.toStdString());
}

bool looksLikeHexColorText(const QString& text)
{
    return looksLikeHexColor(text.toStdString());
}

} // namespace

KSLabel::KSLabel(KSTextGetter text, Options options, QWidget* parent)
    : KSDisabled(options.disabled, nullptr, parent)
    , m_getter(std::move(text))
    , m_options(std::move(options))
{
    refresh();
}

void KSLabel::setTextStyle(const TextStyle& style)
{
    m_options.style = style;
    // Only texts carry the style; a tree or a swatch stays as it is.
    for (KSText* text : findChildren<KSText*>())
        text->setTextStyle(style);
}

void KSLabel::refresh()
{
    // Without a getter the text is empty.
    const QString raw = m_getter ? m_getter() : QString();
    const QString shown = m_options.upperCase ? raw.toUpper() : raw;
    // Rendering happens before m_text and the child change, so a throw for an unsupported view
    // type leaves the previous text and child in place.
    QWidget* content = renderForViewtype(raw, shown);
    m_text = shown;
    setChild(content);
}

QWidget* KSLabel::renderForViewtype(const QString& raw, const QString& shown) const
{
    switch (m_options.viewType) {
    case ViewType::form:
        return renderAsForm(raw, shown);
    case ViewType::tile:
    case ViewType::card:
        return renderAsTile(raw, shown);
    case ViewType::table:
    case ViewType::sheet:
        return renderAsTable(raw, shown);
    case ViewType::list:
    case ViewType::tree:
        break;
    }
    // list and tree fall through to here, as does any value outside the enumeration.
    throw NotImplementedException();
}

QWidget* KSLabel::renderAsForm(const QString& raw, const QString& shown) const
{
    // JSON is tested before colour, so a form shows a tree for JSON text; the tree is built from
    // the shown, possibly upper-cased, text.
    if (looksLikeJsonText(raw))
        return new KSMonospaceFont(new JsonTreeView(transformToJsonObject(shown)));
    if (looksLikeHexColorText(raw))
        return renderColor(raw);
    return new KSText(shown, {.style = m_options.style});
}

QWidget* KSLabel::renderAsTile(const QString& raw, const QString& shown) const
{
    // Tiles and tables never show a tree: JSON text is only respaced and cut by transformText.
    if (looksLikeHexColorText(raw))
        return renderColor(raw);
    auto* box = new QWidget;
    // The fixed box width keeps every tile's text column the same width.
    box->setFixedWidth(kTileWidth);
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new KSText(transformText(shown), {.style = m_options.style, .fade = true, .maxLines = 1}));
    return box;
}

QWidget* KSLabel::renderAsTable(const QString& raw, const QString& shown) const
{
    if (looksLikeHexColorText(raw))
        return renderColor(raw);
    return new KSText(transformText(shown), {.style = m_options.style, .fade = true, .maxLines = 1});
}

QWidget* KSLabel::renderColor(const QString& raw) const
{
    // The colour is parsed from the raw text, never the upper-cased copy.
    return new KSColorSwatch(toColor(RGB::fromString(raw.toStdString())));
}

QString KSLabel::transformText(const QString& text)
{
    if (!looksLikeJsonText(text))
        return QString::fromStdString(resolveSoftHyphen(text.toStdString()));
    QString result = text;
    // Replacement order matters: {"n":"b","m":1} becomes {"n": "b","m": 1}, then {"n": "b", "m":
    // 1}; the third rule catches a comma after a number, as in 1,"m".
    result.replace(QStringLiteral("\":"), QStringLiteral("\": "));
    result.replace(QStringLiteral("\","), QStringLiteral("\", "));
    result.replace(QStringLiteral(",\""), QStringLiteral(", \""));
    // The cut applies after the spacing, so a long result is 64 characters plus "...", 67 in all.
    if (result.size() > kMaxTransformedLength)
        return result.left(kMaxTransformedLength) + QStringLiteral("...");
    return result;
}

nlohmann::ordered_json KSLabel::transformToJsonObject(const QString& text)
{
    const std::string utf8 = text.toStdString();
    // A top-level list such as [1,2] becomes {"array":[1,2]}, so a valid list also ends up as an
    // object.
    const std::string wrapped = looksLikeJsonArray(utf8) ? "{\"array\":" + utf8 + "}" : utf8;
    nlohmann::ordered_json decoded;
    try {
        // checkJsonText can throw FormatException; parse with exceptions off returns a discarded
        // value instead of throwing, so both failures end in the same branch below.
        checkJsonText(wrapped);
        decoded = nlohmann::ordered_json::parse(wrapped, nullptr, false);
    } catch (const FormatException&) {
        decoded = nlohmann::ordered_json(nlohmann::ordered_json::value_t::discarded);
    }
    // A parse failure or a non-object value, such as a bare number, gives {"error": text} with the
    // text as given, not wrapped.
    if (decoded.is_discarded() || !decoded.is_object()) {
        auto error = nlohmann::ordered_json::object();
        error["error"] = utf8;
        return error;
    }
    return decoded;
}

bool KSLabel::event(QEvent* event)
{
    return refreshAfter(
        event, KSRefreshOn::language, [&] { return KSDisabled::event(event); }, [this] { refresh(); });
}

} // namespace ks
