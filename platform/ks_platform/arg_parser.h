#pragma once

#include "ks_platform/arg_results.h"

#include <optional>
#include <string>
#include <vector>

namespace ks
{

// A small command-line parser. A flag or option is named after two dashes ("--rest=URL",
// "--rest URL", "--help") and its one-letter abbreviation after one ("-r URL", "-rURL", "-r=URL";
// flag abbreviations may be grouped, "-ab"). A negatable flag is switched off by "--no-<name>".
// Words that are neither are collected as the rest, and parsing goes on after them; "--" ends the
// options. An unknown name, an option without its value, a value given to a flag or the negated
// form of a flag that has none fails with an ArgParserException. An option given twice keeps its
// last value.
class ArgParser
{
public:
    // Names must be new and must not begin with "-"; an abbreviation is one letter or digit, unused
    // so far. A violation is a programming error (std::invalid_argument).
    void addFlag(const std::string& name,
                 const std::string& abbr = {},
                 const std::string& help = {},
                 bool defaultsTo = false,
                 bool negatable = true);
    void addOption(const std::string& name,
                   const std::string& abbr = {},
                   const std::string& help = {},
                   std::optional<std::string> defaultsTo = std::nullopt);

    ArgResults parse(const std::vector<std::string>& arguments) const;

    // One line per flag and option, in the order they were added: the abbreviation ("-r, "), the
    // name ("--rest", "--[no-]name" for a negatable flag) and the help text in aligned columns,
    // followed by "(defaults to ...)" where a default is set. Lines are joined by "\n".
    std::string usage() const;

private:
    struct Entry
    {
        std::string name;
        std::string abbr;
        std::string help;
        bool isFlag = false;
        bool negatable = false;
        bool flagDefault = false;
        std::optional<std::string> optionDefault;
    };

    void add(Entry entry);
    const Entry* find(const std::string& name) const;
    const Entry* findAbbr(char abbr) const;

    std::vector<Entry> m_entries;
};

} // namespace ks
