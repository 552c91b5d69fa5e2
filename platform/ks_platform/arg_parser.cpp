/*
 * Flags and options are registered through addFlag and addOption, which both go through add to
 * check the name and abbreviation before the entry is stored in order. parse reads a copy of the
 * entries into a fresh ArgResults: it first seeds every flag with its default, records every
 * option name and stores the option defaults, then walks the words and overwrites values and
 * counts. The ArgResults accessors then answer from those maps and reject any name that no entry
 * defines. usage formats the same entries into aligned help text.
 */
#include "ks_platform/arg_parser.h"

#include "ks_platform/arg_parser_exception.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace ks
{
namespace
{

std::string quoted(const std::string& text)
{
    return "\"" + text + "\"";
}

} // namespace

// ---- ArgResults ----

bool ArgResults::flag(const std::string& name) const
{
    const auto it = m_flags.find(name);
    if (it == m_flags.end())
        throw std::invalid_argument("No flag named " + quoted(name) + " is defined.");
    return it->second;
}

std::optional<std::string> ArgResults::option(const std::string& name) const
{
    // m_options lacks any option that has neither a default nor a given value, so whether the name
    // is defined is checked against m_optionNames instead.
    if (!m_optionNames.contains(name))
        throw std::invalid_argument("No option named " + quoted(name) + " is defined.");
    const auto it = m_options.find(name);
    return it == m_options.end() ? std::nullopt : std::optional<std::string>(it->second);
}

bool ArgResults::wasParsed(const std::string& name) const
{
    if (!m_flags.contains(name) && !m_optionNames.contains(name))
        throw std::invalid_argument("No flag or option named " + quoted(name) + " is defined.");
    // m_parsed only gains a name when parse sees it on the command line, so defaults never count
    // here.
    return m_parsed.contains(name);
}

int ArgResults::count(const std::string& name) const
{
    // wasParsed runs first so that an undefined name throws rather than quietly counting 0.
    const auto it = wasParsed(name) ? m_parsed.find(name) : m_parsed.end();
    return it == m_parsed.end() ? 0 : it->second;
}

// ---- ArgParser ----

void ArgParser::addFlag(
    const std::string& name, const std::string& abbr, const std::string& help, bool defaultsTo, bool negatable)
{
    add({name, abbr, help, true, negatable, defaultsTo, {}});
}

void ArgParser::addOption(const std::string& name,
                          const std::string& abbr,
                          const std::string& help,
                          std::optional<std::string> defaultsTo)
{
    add({name, abbr, help, false, false, false, std::move(defaultsTo)});
}

void ArgParser::add(Entry entry)
{
    // An empty name or one starting with "-" is refused.
    if (entry.name.empty() || entry.name.front() == '-')
        throw std::invalid_argument("Invalid flag or option name " + quoted(entry.name) + ".");
    // find searches flags and options alike, so a flag and an option cannot share a name.
    if (find(entry.name))
        throw std::invalid_argument("Duplicate flag or option " + quoted(entry.name) + ".");
    if (!entry.abbr.empty()) {
        // The cast to unsigned char keeps std::isalnum defined for chars with the high bit set.
        if (entry.abbr.size() != 1 || !std::isalnum(static_cast<unsigned char>(entry.abbr.front())))
            throw std::invalid_argument("Invalid abbreviation " + quoted(entry.abbr) + ".");
        if (findAbbr(entry.abbr.front()))
            throw std::invalid_argument("Duplicate abbreviation " + quoted(entry.abbr) + ".");
    }
    m_entries.push_back(std::move(entry));
}

const ArgParser::Entry* ArgParser::find(const std::string& name) const
{
    const auto it = std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.name == name; });
    return it == m_entries.end() ? nullptr : &*it;
}

const ArgParser::Entry* ArgParser::findAbbr(char abbr) const
{
    // Only entries with a one-character abbreviation can match; an empty abbreviation never does.
    const auto it = std::find_if(m_entries.begin(), m_entries.end(),
                                 [&](const Entry& e) { return e.abbr.size() == 1 && e.abbr.front() == abbr; });
    return it == m_entries.end() ? nullptr : &*it;
}

ArgResults ArgParser::parse(const std::vector<std::string>& arguments) const
{
    ArgResults results;
    results.m_arguments = arguments;
    // Seeding every flag means flag() finds any defined flag even when it was not given; an option
    // with no default gets no entry in m_options, so option() yields nothing for it.
    for (const Entry& e : m_entries) {
        if (e.isFlag) {
            results.m_flags[e.name] = e.flagDefault;
        } else {
            results.m_optionNames.insert(e.name);
            if (e.optionDefault)
                results.m_options[e.name] = *e.optionDefault;
        }
    }

    // next is shared by the loop and takeNext, so when takeNext reads a value the loop skips that
    // word.
    std::size_t next = 0;
    // The word after the current one as the value of `e`; fails when there is none.
    const auto takeNext = [&](const Entry& e) {
        if (next >= arguments.size())
            throw ArgParserException("Missing argument for " + quoted(e.name) + ".");
        return arguments[next++];
    };
    // Each occurrence overwrites the value and adds one to the count, so the last value wins and
    // "-v -v" counts 2.
    const auto setOption = [&](const Entry& e, std::string value) {
        results.m_options[e.name] = std::move(value);
        ++results.m_parsed[e.name];
    };
    const auto setFlag = [&](const Entry& e, bool value) {
        results.m_flags[e.name] = value;
        ++results.m_parsed[e.name];
    };

    while (next < arguments.size()) {
        const std::string& word = arguments[next++];
        // Everything after "--" goes into the rest as is, even words that look like options.
        if (word == "--") {
            results.m_rest.insert(results.m_rest.end(), arguments.begin() + static_cast<std::ptrdiff_t>(next),
                                  arguments.end());
            break;
        }
        if (word.starts_with("--")) {
            const auto equals = word.find('=');
            // For "--rest=x", equals is 6, so the name is substr(2, 4) = "rest" and the value is
            // "x"; "--rest=" gives an empty value rather than none.
            const std::string name = word.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
            const std::optional<std::string> value
                = equals == std::string::npos ? std::nullopt : std::optional<std::string>(word.substr(equals + 1));
            // A defined name is matched before the "no-" form is tried.
            if (const Entry* e = find(name)) {
                if (e->isFlag) {
                    if (value)
                        throw ArgParserException("Flag option " + quoted(name) + " should not be given a value.");
                    setFlag(*e, true);
                } else {
                    // Without "=", the next word is taken as the value whatever it looks like,
                    // "--help" included.
                    setOption(*e, value ? *value : takeNext(*e));
                }
                continue;
            }
            // Only a flag can be negated, and only without "="; "--no-x=1" or "--no-" followed by
            // an option's name falls through to the unknown-name error.
            if (name.starts_with("no-") && !value) {
                if (const Entry* e = find(name.substr(3)); e && e->isFlag) {
                    if (!e->negatable)
                        throw ArgParserException("Cannot negate option " + quoted(e->name) + ".");
                    setFlag(*e, false);
                    continue;
                }
            }
            throw ArgParserException("Could not find an option named " + quoted("--" + name) + ".");
        }
        // A lone "-" goes to the rest, but a word such as "-5" is read as abbreviations and fails
        // unless 5 is one.
        if (word.size() > 1 && word.front() == '-') {
            // One abbreviation, or a group of flag abbreviations; an option's value is the rest of
            // the word (a leading "=" dropped) or the next word.
            for (std::size_t i = 1; i < word.size(); ++i) {
                const Entry* e = findAbbr(word[i]);
                if (!e)
                    throw ArgParserException("Could not find an option or flag " + quoted(std::string("-") + word[i])
                                             + ".");
                if (e->isFlag) {
                    setFlag(*e, true);
                    continue;
                }
                // With flags a, b and option r, "-abrURL" sets a and b and gives r "URL"; "-r="
                // gives r an empty value, and "-r" at the end of the word takes the next word.
                std::string attached = word.substr(i + 1);
                if (attached.starts_with("="))
                    attached.erase(0, 1);
                setOption(*e, i + 1 < word.size() ? attached : takeNext(*e));
                // The letters after an option's abbreviation are its value, so they are not read
                // as more abbreviations.
                break;
            }
            continue;
        }
        // A plain word does not stop parsing; later options are still read.
        results.m_rest.push_back(word);
    }
    return results;
}

std::string ArgParser::usage() const
{
    const auto nameColumn = [](const Entry& e) { return (e.isFlag && e.negatable ? "--[no-]" : "--") + e.name; };
    std::size_t width = 0;
    for (const Entry& e : m_entries)
        width = std::max(width, nameColumn(e).size());

    std::string text;
    for (const Entry& e : m_entries) {
        if (!text.empty())
            text += "\n";
        // Four spaces stand in for a missing "-r, " so the name column stays aligned.
        std::string line = e.abbr.empty() ? "    " : "-" + e.abbr + ", ";
        line += nameColumn(e);
        // Names are padded to the longest one plus four spaces: with "--[no-]verbose" (14) as
        // longest, "--rest" gets 12 spaces.
        line.append(width - nameColumn(e).size() + 4, ' ');
        line += e.help;
        const std::string gap = e.help.empty() ? "" : " ";
        // A flag's default is only mentioned when it is on.
        if (e.isFlag && e.flagDefault)
            line += gap + "(defaults to on)";
        else if (!e.isFlag && e.optionDefault)
            line += gap + "(defaults to " + quoted(*e.optionDefault) + ")";
        // The padding is left at the end of the line when there is no help and no default, so
        // trailing spaces are cut.
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        text += line;
    }
    return text;
}

} // namespace ks
