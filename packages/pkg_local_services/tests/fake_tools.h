#pragma once

#include "ks_testing/temp_home.h"

#include <string>

namespace ks::testing
{

// Fake command-line tools: "#!/bin/sh" scripts in folders of a temporary folder. Every run of a
// tool appends its name and arguments to a log, so tests can count the runs.
class FakeTools
{
public:
    // The absolute path of a folder inside the temporary folder (created).
    std::string folder(const std::string& name) const;
    // Writes an executable tool `name` with the given shell body into `folder`; returns its path.
    std::string add(const std::string& folder, const std::string& name, const std::string& body) const;
    // How many runs were logged as `text` (the tool's name, optionally followed by the first arguments).
    int runs(const std::string& text) const;
    const std::filesystem::path& root() const { return m_dir.path(); }

private:
    TempDir m_dir;
};

} // namespace ks::testing
