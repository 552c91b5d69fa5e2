#pragma once

#include "pkg_state_management/ks_change_notifier.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <string>

class QWidget;

namespace ks
{

// The base of an application's form parameters: a time-based UUID and the output file. Beside
// the output file lives a side file (extension "gui") with the form's fields as JSON, where the
// user's own name in a path is kept as the placeholder "<username>".
class FormParametersProvider : public KSChangeNotifier
{
public:
    FormParametersProvider();
    ~FormParametersProvider() override;

    const std::string& uuid() const { return m_uuid; }
    const std::optional<std::filesystem::path>& file() const { return m_file; }

    // The application's validation at Start; false ends Start there. It fixes the output file.
    virtual bool doValidate(QWidget* context) = 0;

    // A new uuid; a set output file is forgotten (the file on disk is left alone) and the
    // listeners are told. Without a file nobody is told.
    void clear();

    // When `file` differs from the current one: stores it, reads its side file when there is one
    // and notifies. A side file that is not a JSON object fails with the decoding error; the file
    // stays stored and nobody is told.
    void setFile(std::optional<std::filesystem::path> file);

    // {"file": the output file's resolved path, or null}. A subclass adds its own fields.
    virtual nlohmann::ordered_json toJson() const;

    // Writes toJson() to the side file, whole or not at all, when there is an output file and the
    // object holds more than "file". A failure to write is raised.
    void doWriteToGuiJson() const;

    // The side file of `file`: the same folder and name, the extension "gui".
    static std::filesystem::path guiJsonFile(const std::filesystem::path& file);

protected:
    // The decoded side file (the user's name already put back); the base keeps nothing of it.
    virtual void applyGuiJson(const nlohmann::ordered_json& object);

private:
    void readGuiJson();

    std::string m_uuid;
    std::optional<std::filesystem::path> m_file;
};

} // namespace ks
