#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace ks
{

// Writes a JSON value as block-style YAML: mappings and sequences indented by a settable number of
// blanks, texts plain where that reads back as the same text, double-quoted otherwise, and texts
// with line feeds as literal blocks (with the chomping that keeps their final line feeds).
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

    explicit YamlWriter(int indent = 2);

    std::vector<Line> writeLines(const nlohmann::ordered_json& value) const;
    // The lines joined with "\n", ending with a line feed.
    std::string write(const nlohmann::ordered_json& value) const;

    // True when `text`, written without quotes as a mapping value, a key or a sequence element,
    // reads back as the same text.
    static bool isPlainSafe(const std::string& text);

private:
    void writeMapping(const nlohmann::ordered_json& map, int column, bool firstIndented, std::vector<Line>& out) const;
    void
    writeSequence(const nlohmann::ordered_json& list, int column, bool firstIndented, std::vector<Line>& out) const;
    // Appends `value` to the last line (after "key:" or "-") and, for a block, its lines at `column`,
    // which lies `indicatorWidth` blanks deeper than the node holding it.
    void writeValue(const nlohmann::ordered_json& value, int column, int indicatorWidth, std::vector<Line>& out) const;

    int m_indent;
};

} // namespace ks
