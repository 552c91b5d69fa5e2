#pragma once

#include "pkg_widgets/common/ks_disabled.h"
#include "pkg_widgets/common/ks_text_getter.h"

#include "pkg_core_ui/enums/view_type.h"
#include "pkg_themes/vo/text_theme.h"

#include <nlohmann/json.hpp>

namespace ks
{

struct KSLabelOptions
{
    TextStyle style{};
    ViewType viewType = ViewType::form;
    bool disabled = false;
    bool upperCase = false;
};

// A text shown according to the kind of view it stands in. In a form a JSON text is shown as a
// tree in the monospace font and a hex colour text ("#00ff00", "#0f0") as a colour swatch; in tiles
// and tables the text is shortened to one fading line (a hex colour still a swatch). The text is
// read from its getter at every refresh (and on a change of language). Dimmed while disabled.
class KSLabel : public KSDisabled
{
    Q_OBJECT

public:
    static constexpr int kTileWidth = 220;
    static constexpr int kMaxTransformedLength = 64;

    using Options = KSLabelOptions;

    // Throws NotImplementedException for a view type that has no rendering (list and tree).
    explicit KSLabel(KSTextGetter text, Options options = {}, QWidget* parent = nullptr);

    const Options& options() const { return m_options; }
    void setTextStyle(const TextStyle& style);

    // The label's text as last read, upper-cased when asked.
    const QString& text() const { return m_text; }

    // Reads the text again and renders it anew. Throws as the constructor does.
    void refresh();

    // A JSON text with a blank after each key and item separator, cut to 64 characters followed by
    // "..."; any other text with each "--" made a soft hyphen.
    static QString transformText(const QString& text);

    // The members of the JSON object the text holds, in their order; a JSON list is held under
    // "array". A text that is no object (nor list) gives {"error": text}.
    static nlohmann::ordered_json transformToJsonObject(const QString& text);

protected:
    bool event(QEvent* event) override;

private:
    QWidget* renderForViewtype(const QString& raw, const QString& shown) const;
    QWidget* renderAsForm(const QString& raw, const QString& shown) const;
    QWidget* renderAsTile(const QString& raw, const QString& shown) const;
    QWidget* renderAsTable(const QString& raw, const QString& shown) const;
    QWidget* renderColor(const QString& raw) const;

    KSTextGetter m_getter;
    Options m_options;
    QString m_text;
};

} // namespace ks
