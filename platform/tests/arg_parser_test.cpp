#include "ks_platform/arg_parser.h"
#include "ks_platform/arg_parser_exception.h"

#include <gtest/gtest.h>

#include <stdexcept>

using ks::ArgParser;
using ks::ArgParserException;

namespace
{

// A flag that cannot be negated, a negatable flag with an abbreviation, two options with
// abbreviations and one option with a default.
ArgParser sampleParser()
{
    ArgParser parser;
    parser.addFlag("help", "", "Display help", false, /*negatable=*/false);
    parser.addFlag("verbose", "v", "Say more");
    parser.addOption("rest", "r", "url for rest web-service calls");
    parser.addOption("socket", "s", "url for socket connection");
    parser.addOption("mode", "", "", "fast");
    return parser;
}

struct Parsed
{
    bool help;
    bool verbose;
    std::optional<std::string> rest;
    std::optional<std::string> socket;
    std::vector<std::string> words;
};

} // namespace

TEST(ArgParser, ReadsFlagsOptionsAndAbbreviationsInEveryForm)
{
    using Args = std::vector<std::string>;
    const std::pair<Args, Parsed> cases[] = {
        {{}, {false, false, std::nullopt, std::nullopt, {}}},
        {{"--rest=https://a", "--socket=ws://b/stomp"}, {false, false, "https://a", "ws://b/stomp", {}}},
        {{"--rest", "https://a"}, {false, false, "https://a", std::nullopt, {}}},
        {{"-r", "https://a", "-shttps://b"}, {false, false, "https://a", "https://b", {}}},
        {{"-r=https://a"}, {false, false, "https://a", std::nullopt, {}}},
        {{"--rest="}, {false, false, "", std::nullopt, {}}},
        {{"--rest", "--socket"}, {false, false, "--socket", std::nullopt, {}}},
        {{"--rest=x", "--rest=y"}, {false, false, "y", std::nullopt, {}}},
        {{"--help"}, {true, false, std::nullopt, std::nullopt, {}}},
        {{"-v", "--no-verbose"}, {false, false, std::nullopt, std::nullopt, {}}},
        {{"-vr", "x"}, {false, true, "x", std::nullopt, {}}},
        {{"word", "--help", "-", "other"}, {true, false, std::nullopt, std::nullopt, {"word", "-", "other"}}},
        {{"--", "--help", "-r"}, {false, false, std::nullopt, std::nullopt, {"--help", "-r"}}},
    };
    const ArgParser parser = sampleParser();
    for (const auto& [args, expected] : cases) {
        const auto results = parser.parse(args);
        const std::string label = ::testing::PrintToString(args);
        EXPECT_EQ(results.flag("help"), expected.help) << label;
        EXPECT_EQ(results.flag("verbose"), expected.verbose) << label;
        EXPECT_EQ(results.option("rest"), expected.rest) << label;
        EXPECT_EQ(results.option("socket"), expected.socket) << label;
        EXPECT_EQ(results.rest(), expected.words) << label;
        EXPECT_EQ(results.arguments(), args) << label;
    }
}

TEST(ArgParser, DefaultsAnswerWhatTheCommandLineLeavesOutButDoNotCountAsParsed)
{
    const ArgParser parser = sampleParser();
    const auto none = parser.parse({});
    EXPECT_EQ(none.option("mode"), "fast");
    EXPECT_FALSE(none.wasParsed("mode"));
    EXPECT_FALSE(none.wasParsed("help"));

    EXPECT_EQ(none.count("mode"), 0);

    const auto given = parser.parse({"--mode=slow", "--help"});
    EXPECT_EQ(given.option("mode"), "slow");
    EXPECT_TRUE(given.wasParsed("mode"));
    EXPECT_TRUE(given.wasParsed("help"));
    EXPECT_EQ(given.count("mode"), 1);

    // A name given again, by name or abbreviation, keeps the last value and is counted each time.
    const auto twice = parser.parse({"--rest=a", "-r", "b", "-s=c"});
    EXPECT_EQ(twice.option("rest"), "b");
    EXPECT_EQ(twice.count("rest"), 2);
    EXPECT_EQ(twice.count("socket"), 1);

    // Reading a name the parser does not define is the caller's mistake, not the user's.
    EXPECT_THROW(none.flag("rest"), std::invalid_argument);
    EXPECT_THROW(none.option("help"), std::invalid_argument);
    EXPECT_THROW(none.option("nothing"), std::invalid_argument);
}

TEST(ArgParser, RejectsWhatItCannotReadWithAClearMessage)
{
    using Args = std::vector<std::string>;
    const std::pair<Args, const char*> cases[] = {
        {{"--unknown"}, "Could not find an option named \"--unknown\"."},
        {{"--unknown=1"}, "Could not find an option named \"--unknown\"."},
        {{"-x"}, "Could not find an option or flag \"-x\"."},
        {{"-vx"}, "Could not find an option or flag \"-x\"."},
        {{"--rest"}, "Missing argument for \"rest\"."},
        {{"-s"}, "Missing argument for \"socket\"."},
        {{"--help=true"}, "Flag option \"help\" should not be given a value."},
        {{"--no-help"}, "Cannot negate option \"help\"."},
        {{"--no-rest"}, "Could not find an option named \"--no-rest\"."},
    };
    const ArgParser parser = sampleParser();
    for (const auto& [args, message] : cases) {
        try {
            parser.parse(args);
            ADD_FAILURE() << "accepted " << ::testing::PrintToString(args);
        } catch (const ArgParserException& e) {
            EXPECT_EQ(e.message(), message);
            EXPECT_EQ(e.toString(), std::string("ArgParserException: ") + message);
        }
    }
}

TEST(ArgParser, UsageListsEveryEntryInOrderInAlignedColumns)
{
    EXPECT_EQ(sampleParser().usage(),
              "    --help            Display help\n"
              "-v, --[no-]verbose    Say more\n"
              "-r, --rest            url for rest web-service calls\n"
              "-s, --socket          url for socket connection\n"
              "    --mode            (defaults to \"fast\")");
}

TEST(ArgParser, RefusesAmbiguousDefinitions)
{
    ArgParser parser;
    parser.addOption("rest", "r");
    EXPECT_THROW(parser.addFlag("rest"), std::invalid_argument);
    EXPECT_THROW(parser.addFlag("raw", "r"), std::invalid_argument);
    EXPECT_THROW(parser.addFlag("raw", "ra"), std::invalid_argument);
    EXPECT_THROW(parser.addFlag("-raw"), std::invalid_argument);
    EXPECT_THROW(parser.addFlag(""), std::invalid_argument);
}
