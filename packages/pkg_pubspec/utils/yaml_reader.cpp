#include "pkg_pubspec/utils/yaml_reader.h"

#include "pkg_pubspec/exceptions/yaml_exception.h"
#include "pkg_pubspec/utils/yaml_scalar_resolver.h"

#include <unordered_set>
#include <yaml-cpp/depthguard.h>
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

} // namespace

YamlValue YamlReader::read(const std::string& text)
{
    std::vector<YAML::Node> documents;
    try {
        documents = YAML::LoadAll(text);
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
    if (documents.empty())
        return {};
    if (documents.size() > 1)
        throw YamlException("expected one YAML document, found " + std::to_string(documents.size()));
    return Converter().convert(documents.front(), 0);
}

} // namespace ks
