/*
 * Keeps a form's uuid and output file, and moves the form's fields between toJson and a JSON side
 * file beside the output file. Writing dumps toJson indented, swaps the user's name between
 * slashes for the placeholder and writes the text whole; reading swaps it back before parsing and
 * hands the object to applyGuiJson. setFile reads the side file before notifying, so listeners
 * already see the loaded fields.
 */
#include "pkg_simple_runner/providers/form_parameters_provider.h"

#include "pkg_core/extensions/file_extension.h"
#include "pkg_core_ui/utils/platform_util.h"

#include "ks_platform/exception.h"
#include "ks_platform/format_exception.h"
#include "ks_platform/uuid.h"
#include "ks_platform/write_file_whole.h"

#include <fstream>
#include <iterator>
#include <system_error>

namespace ks
{
namespace
{

constexpr const char* kPlaceholder = "<username>";

// Replaces every `from` that stands between two slashes by `to`; neighbours such as
// "/staff/staff/" share their slash and are both replaced.
std::string replaceBetweenSlashes(const std::string& text, const std::string& from, const std::string& to)
{
    // Example: from "ann", text "/Users/ann/x": the needle "/ann/" is found at 6, "/Users" and
    // "/<username>" are appended, position becomes 6+1+3 = 10 (the closing slash), and the rest
    // "/x" gives "/Users/<username>/x".
    const std::string needle = "/" + from + "/";
    std::string result;
    std::string::size_type position = 0;
    for (auto at = text.find(needle); at != std::string::npos; at = text.find(needle, position)) {
        result.append(text, position, at - position);
        result += "/" + to;
        position = at + 1 + from.size(); // the closing slash opens the next match
    }
    result.append(text, position);
    return result;
}

// The user name as it stands inside a JSON text (quotes and backslashes escaped), or none.
std::optional<std::string> jsonUsername()
{
    const auto name = PlatformUtil::username();
    // Without a name no replacement is made, so the needle is never just "//".
    if (!name || name->empty())
        return std::nullopt;
    const std::string quoted = nlohmann::ordered_json(*name).dump();
    // Dumping a JSON string quotes and escapes it; stripping the two quotes leaves the name
    // exactly as it appears inside dumped JSON text, so a backslash in the name matches as "\\".
    return quoted.substr(1, quoted.size() - 2);
}

} // namespace

FormParametersProvider::FormParametersProvider()
    : m_uuid(uuidV1())
{ }

FormParametersProvider::~FormParametersProvider() = default;

void FormParametersProvider::clear()
{
    // The uuid is renewed even when no file is set.
    m_uuid = uuidV1();
    if (!m_file)
        return;
    m_file.reset();
    notifyListeners();
}

void FormParametersProvider::setFile(std::optional<std::filesystem::path> file)
{
    // The same path, or both empty, returns before the side file is read again.
    if (file == m_file)
        return;
    m_file = std::move(file);
    // When reading throws, the new file stays stored but notifyListeners is skipped.
    readGuiJson();
    notifyListeners();
}

nlohmann::ordered_json FormParametersProvider::toJson() const
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["file"] = m_file ? nlohmann::ordered_json(resolvedPath(*m_file).string()) : nlohmann::ordered_json();
    return json;
}

std::filesystem::path FormParametersProvider::guiJsonFile(const std::filesystem::path& file)
{
    return changeExtension(file, "gui");
}

void FormParametersProvider::doWriteToGuiJson() const
{
    if (!m_file)
        return;
    const nlohmann::ordered_json json = toJson();
    // The base object holds only "file", so the side file is written only when a subclass adds
    // fields.
    if (json.size() <= 1)
        return;
    std::string text = json.dump(2);
    if (const auto name = jsonUsername())
        text = replaceBetweenSlashes(text, *name, kPlaceholder);

    const std::filesystem::path side = guiJsonFile(*m_file);
    std::error_code error;
    // With an error_code this does not throw; a folder that already exists is no error.
    std::filesystem::create_directories(side.parent_path(), error);
    if (error)
        throw Exception("Cannot create the folder of " + side.string() + ": " + error.message());
    writeFileWhole(side, text);
}

void FormParametersProvider::applyGuiJson(const nlohmann::ordered_json&) { }

void FormParametersProvider::readGuiJson()
{
    if (!m_file)
        return;
    const std::filesystem::path side = guiJsonFile(*m_file);
    std::error_code error;
    // A missing side file, or one that is not a regular file, leaves nothing to apply and is no
    // error.
    if (!std::filesystem::is_regular_file(side, error))
        return;

    std::ifstream in(side, std::ios::binary);
    if (!in)
        throw Exception("Cannot read " + side.string());
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (const auto name = jsonUsername())
        text = replaceBetweenSlashes(text, kPlaceholder, *name);

    nlohmann::ordered_json json;
    try {
        json = nlohmann::ordered_json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        // Parse errors are raised again as FormatException prefixed with the side file's path.
        throw FormatException(side.string() + ": " + e.what());
    }
    if (!json.is_object())
        throw FormatException(side.string() + ": not a JSON object");
    applyGuiJson(json);
}

} // namespace ks
