#pragma once

#include "pkg_widgets/common/ks_text_getter.h"

#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

namespace ks
{

class KSInputField;

struct KSTextInputOptions
{
    KSTextGetter label{};
    KSTextGetter hint{};
    // Called with the new text after each change the user makes.
    std::function<void(const QString&)> onChanged{};
    // Called when Enter is pressed in the field; required.
    std::function<void()> onSubmitted{};
    QStringList autofillHints{};
};

// The kit's labelled one-line text field. The label and the hint are read from their getters at
// every refresh (and on a change of language): a label that reads "" or "--" gives a field without
// a label; the hint shows in lower case, "--" when it reads "". The initial text is taken once, when
// the field is made; the field keeps its own text from then on.
class KSTextInput : public QWidget
{
    Q_OBJECT

public:
    using Options = KSTextInputOptions;

    static constexpr double kFontSize = 14;

    // Throws std::invalid_argument without onSubmitted.
    explicit KSTextInput(std::optional<QString> initialText, Options options, QWidget* parent = nullptr);
    explicit KSTextInput(Options options, QWidget* parent = nullptr)
        : KSTextInput(std::nullopt, std::move(options), parent)
    { }

    QString text() const;
    KSInputField* field() const { return m_field; }
    const QStringList& autofillHints() const { return m_options.autofillHints; }

    // The label and hint as the field shows them (none: no label / no hint).
    std::optional<QString> labelText() const;
    std::optional<QString> hintText() const;

    // Reads the label and the hint again.
    void refresh();

protected:
    bool event(QEvent* event) override;

private:
    Options m_options;
    KSInputField* m_field;
};

} // namespace ks
