#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace ks
{

class ArgParser;

// What one command line said: the flags and options by name, the words that are neither, and the
// arguments as given. Reading a name that the parser does not define fails (a programming error).
class ArgResults
{
public:
    // The flag's value: as given, else its default.
    bool flag(const std::string& name) const;
    // The option's value: the last one given, else its default, else none.
    std::optional<std::string> option(const std::string& name) const;
    // Whether the command line named the flag or option itself (a default does not count).
    bool wasParsed(const std::string& name) const;
    // How often the command line named the flag or option (by its name or its abbreviation).
    int count(const std::string& name) const;

    // The words that are neither a flag nor an option, in order (everything after "--" included).
    const std::vector<std::string>& rest() const { return m_rest; }
    // The command line as it was given.
    const std::vector<std::string>& arguments() const { return m_arguments; }

private:
    friend class ArgParser;
    ArgResults() = default;

    // Every flag with its value, every option with its value where it has one; m_optionNames
    // holds every option the parser defines.
    std::map<std::string, bool> m_flags;
    std::map<std::string, std::string> m_options;
    std::set<std::string> m_optionNames;
    std::map<std::string, int> m_parsed; // name: how often given
    std::vector<std::string> m_rest;
    std::vector<std::string> m_arguments;
};

} // namespace ks
