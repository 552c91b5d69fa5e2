#pragma once

// Qt's headers before the theme's: moc cannot read <compare> (pulled in by the colour values)
// ahead of them.
#include <QLabel>

#include "pkg_themes/vo/text_theme.h"

#include <optional>

namespace ks
{

struct KSTextOptions
{
    std::optional<TextStyle> style{};
    // On: one line that fades out where it does not fit (wrapping is then off, whatever softWrap
    // says).
    std::optional<bool> fade{};
    // Absent: wrap.
    std::optional<bool> softWrap{};
    // On: one line that ends in "…" where it does not fit (wrapping is then off): for a text that
    // gives way to its neighbours, such as a title beside the controls of its bar.
    std::optional<bool> elide{};
    // Absent: no limit. Lines beyond the limit are cut off.
    std::optional<int> maxLines{};
};

// A text with the kit's defaults: always plain text (never read as rich text), its style merged
// over the inherited one, wrapping at word boundaries unless told otherwise.
class KSText : public QLabel
{
    Q_OBJECT

public:
    using Options = KSTextOptions;

    explicit KSText(const QString& data, Options options = {}, QWidget* parent = nullptr);
    explicit KSText(const QString& data, QWidget* parent)
        : KSText(data, Options{}, parent)
    { }

    const std::optional<TextStyle>& textStyle() const { return m_options.style; }
    void setTextStyle(std::optional<TextStyle> style);
    bool fades() const { return m_options.fade.value_or(false); }
    bool elides() const { return !fades() && m_options.elide.value_or(false); }
    bool softWraps() const;
    std::optional<int> maxLines() const { return m_options.maxLines; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int linesHeight(int lines) const;

    Options m_options;
};

} // namespace ks
