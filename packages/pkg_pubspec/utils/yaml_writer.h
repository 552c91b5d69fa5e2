#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace ks
{

// Writes a JSON value as block-style YAML: mappings and sequences indented by a settable number of
// blanks, texts plain where that reads back as the same text, double-quoted otherwise, and texts
// with line feeds as literal blocks (with the chomping that keeps their final line feeds). Keys
// longer than YAML allows before a colon take the explicit form.
class YamlWriter
{
public:
    struct Line
    {
        std::string text;
        // A line of a literal block's content: its quotes belong to the text.
        bool blockContent = false;
        // The line ends in the quoted empty text, which without its quotes would read as nothing.
        bool emptyText = false;
    };

    // The longest key, as written with its quotes, that stands before a colon on its own line;
    // a longer one is written in the explicit form "? key" with ": value" on the next line.
    static constexpr std::size_t maxImplicitKeyBytes = 1024;

    explicit YamlWriter(int indent = 2);

    // Hands each line to `sink` as soon as it is complete, so that a large document is never held
    // as lines.
    void writeLines(const nlohmann::ordered_json& value, const std::function<void(const Line&)>& sink) const;
    std::vector<Line> writeLines(const nlohmann::ordered_json& value) const;
    // Writes one entry of a mapping whose keys stand at `column`, as writeLines() would write it
    // there; without a value, only the key, so that the entries of its value can follow one by one.
    void writeEntry(const std::string& key,
                    const nlohmann::ordered_json* value,
                    int column,
                    const std::function<void(const Line&)>& sink) const;
    // The lines joined with "\n", ending with a line feed.
    std::string write(const nlohmann::ordered_json& value) const;

    // True when `text`, written without quotes as a mapping value, a key or a sequence element,
    // reads back as the same text.
    static bool isPlainSafe(const std::string& text);

private:
    class Output;

    void writeMapping(const nlohmann::ordered_json& map, int column, bool firstIndented, Output& out) const;
    void writeSequence(const nlohmann::ordered_json& list, int column, bool firstIndented, Output& out) const;
    // Appends "key:" to the last line, or "? key" and a new line ":" for a key too long for that.
    void writeKey(const std::string& key, int column, Output& out) const;
    // The value behind a key: a block of lines at `column`, or a scalar on the key's line.
    void writeNode(const nlohmann::ordered_json& value, int column, Output& out) const;
    // Appends `value` to the last line (after "key:" or "-") and, for a block, its lines at `column`,
    // which lies `indicatorWidth` blanks deeper than the node holding it.
    void writeValue(const nlohmann::ordered_json& value, int column, int indicatorWidth, Output& out) const;

    int m_indent;
};

} // namespace ks
