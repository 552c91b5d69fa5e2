#include "pkg_pubspec/utils/yaml_reader.h"

#include "pkg_pubspec/exceptions/yaml_exception.h"
#include "pkg_pubspec/utils/yaml_scalar_resolver.h"

#include <sstream>
#include <unordered_set>
#include <yaml-cpp/depthguard.h>
#include <yaml-cpp/eventhandler.h>
#include <yaml-cpp/yaml.h>

namespace ks
{

namespace
{

const std::string coreTag = "tag:yaml.org,2002:";

std::string at(const YAML::Node& node)
{
    const YAML::Mark mark = node.Mark();
    if (mark.is_null())
        return {};
    return " at line " + std::to_string(mark.line + 1) + ", column " + std::to_string(mark.column + 1);
}

class Converter
{
public:
    YamlValue convert(const YAML::Node& node, std::size_t depth)
    {
        // Aliases share nodes in yaml-cpp, so a small document can stand for a huge (or, with an
        // alias inside its own anchor, endless) tree. Expanding it is bounded.
        if (++m_nodes > YamlReader::maxNodes)
            throw YamlException("the document holds more than " + std::to_string(YamlReader::maxNodes)
                                + " values once its aliases are expanded");
        if (depth > YamlReader::maxDepth)
            throw YamlException("the document nests deeper than " + std::to_string(YamlReader::maxDepth) + " levels"
                                + at(node));

        switch (node.Type()) {
        case YAML::NodeType::Scalar:
            return scalar(node);
        case YAML::NodeType::Sequence: {
            std::vector<YamlValue> items;
            items.reserve(node.size());
            for (const auto& item : node)
                items.push_back(convert(item, depth + 1));
            return YamlValue::sequence(std::move(items));
        }
        case YAML::NodeType::Map: {
            std::vector<YamlValue::Entry> entries;
            std::unordered_set<std::string> seen;
            for (const auto& entry : node) {
                YamlValue key = convert(entry.first, depth + 1);
                if (!seen.insert(key.identity()).second) {
                    const std::string name = key.isText() ? key.text() : key.textForm();
                    throw YamlException("duplicate key \"" + name + "\"" + at(entry.first));
                }
                entries.emplace_back(std::move(key), convert(entry.second, depth + 1));
            }
            return YamlValue::mapping(std::move(entries));
        }
        case YAML::NodeType::Null:
        case YAML::NodeType::Undefined:
            break;
        }
        return {};
    }

private:
    static YamlValue scalar(const YAML::Node& node)
    {
        const std::string& tag = node.Tag();
        const std::string& text = node.Scalar();
        // yaml-cpp marks plain scalars "?" and quoted or block scalars "!".
        if (tag == "?")
            return resolvePlainScalar(text);
        if (!tag.starts_with(coreTag))
            return YamlValue::text(text);

        const std::string name = tag.substr(coreTag.size());
        if (name == "str")
            return YamlValue::text(text);
        const YamlValue resolved = resolvePlainScalar(text);
        const bool fits = (name == "null" && resolved.isNull())
            || (name == "bool" && resolved.kind() == YamlValue::Kind::boolean)
            || (name == "int" && resolved.kind() == YamlValue::Kind::integer)
            || (name == "float"
                && (resolved.kind() == YamlValue::Kind::real || resolved.kind() == YamlValue::Kind::integer));
        if (name == "float" && resolved.kind() == YamlValue::Kind::integer)
            return YamlValue::real(resolved.toJson().get<double>(), text);
        if (fits)
            return resolved;
        if (name == "null" || name == "bool" || name == "int" || name == "float")
            throw YamlException("the value does not fit its tag !!" + name + at(node));
        // Other standard tags (binary, timestamp, ...) are not interpreted: their text is kept.
        return YamlValue::text(text);
    }

    std::size_t m_nodes = 0;
};

// Parses documents without building them.
class IgnoreEvents : public YAML::EventHandler
{
public:
    void OnDocumentStart(const YAML::Mark&) override { }
    void OnDocumentEnd() override { }
    void OnNull(const YAML::Mark&, YAML::anchor_t) override { }
    void OnAlias(const YAML::Mark&, YAML::anchor_t) override { }
    void OnScalar(const YAML::Mark&, const std::string&, YAML::anchor_t, const std::string&) override { }
    void OnSequenceStart(const YAML::Mark&, const std::string&, YAML::anchor_t, YAML::EmitterStyle::value) override { }
    void OnSequenceEnd() override { }
    void OnMapStart(const YAML::Mark&, const std::string&, YAML::anchor_t, YAML::EmitterStyle::value) override { }
    void OnMapEnd() override { }
};

// The number of documents in the text, counting no further than `limit`. yaml-cpp reads a ","
// where a block node should begin (",", "- a\n,", "a: b\n---\n,") as an endless run of empty
// documents, so reading them all would never end.
std::size_t countDocuments(const std::string& text, std::size_t limit)
{
    std::istringstream stream(text);
    YAML::Parser parser(stream);
    IgnoreEvents ignore;
    std::size_t count = 0;
    while (count < limit && parser.HandleNextDocument(ignore))
        ++count;
    return count;
}

// YAML reads a carriage return, alone or before a line feed, as one line break; yaml-cpp knows
// only the line feed.
std::string withLineFeeds(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r')
            out += text[i];
        else if (i + 1 == text.size() || text[i + 1] != '\n')
            out += '\n';
    }
    return out;
}

// The text without the blanks and line breaks at its end. yaml-cpp ends a quoted scalar that is
// never closed at the end of the text without a word when a line break comes last
// ("name: 'unterminated\n"), but refuses it when the text ends inside the scalar.
std::string withoutTrailingBlanks(const std::string& text)
{
    const auto end = text.find_last_not_of(" \t\n");
    return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

} // namespace

YamlValue YamlReader::read(const std::string& source)
{
    const std::string text = withLineFeeds(source);
    std::size_t documents = 0;
    YAML::Node root;
    try {
        documents = countDocuments(withoutTrailingBlanks(text), 2);
        if (documents == 1)
            root = YAML::Load(text);
    } catch (const YAML::DeepRecursion& e) {
        // yaml-cpp calls this "bad file".
        throw YamlException("error at line " + std::to_string(e.mark.line + 1) + ", column "
                            + std::to_string(e.mark.column + 1) + ": the document nests too deeply");
    } catch (const YAML::Exception& e) {
        std::string message = e.what();
        if (message.starts_with("yaml-cpp: "))
            message.erase(0, 10);
        throw YamlException(message);
    }
    if (documents == 0)
        return {};
    if (documents > 1)
        throw YamlException("expected one YAML document, found more");
    return Converter().convert(root, 0);
}

} // namespace ks
