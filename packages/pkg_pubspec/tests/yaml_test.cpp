/*
 * Tests the YAML layer under the manifest model. resolvePlainScalar's typing of unquoted scalars
 * is checked row by row. YamlReader is checked on refused input, line breaks, aliases and the
 * position in its error messages. YamlWriter and removeQuotes are checked as the path that writes
 * text back. The writer test feeds writeLines through removeQuotes and reads the result again, so
 * it shows that removing quotes never changes what a line means.
 */
#include "pkg_pubspec/exceptions/yaml_exception.h"
#include "pkg_pubspec/utils/quote_removal.h"
#include "pkg_pubspec/utils/yaml_reader.h"
#include "pkg_pubspec/utils/yaml_scalar_resolver.h"
#include "pkg_pubspec/utils/yaml_writer.h"

#include <gtest/gtest.h>

#include <chrono>

using ks::YamlReader;
using ks::YamlValue;
using Kind = YamlValue::Kind;

// textForm is the canonical text for null, booleans and integers but the input unchanged for reals
// and texts. So +5 becomes 5 and 0x1F becomes 31, while -1e3 and .5 keep their spelling.
TEST(YamlScalarResolver, ResolvesPlainScalarsByTheCoreSchema)
{
    const struct
    {
        const char* text;
        Kind kind;
        const char* textForm;
    } cases[] = {
        {"", Kind::null, "null"},
        {"~", Kind::null, "null"},
        {"null", Kind::null, "null"},
        {"Null", Kind::null, "null"},
        {"NULL", Kind::null, "null"},
        {"nULL", Kind::text, "nULL"},
        {"true", Kind::boolean, "true"},
        {"True", Kind::boolean, "true"},
        {"FALSE", Kind::boolean, "false"},
        {"tRUE", Kind::text, "tRUE"},
        {"yes", Kind::text, "yes"},
        {"700", Kind::integer, "700"},
        {"-12", Kind::integer, "-12"},
        {"+5", Kind::integer, "5"},
        {"0o17", Kind::integer, "15"},
        {"0x1F", Kind::integer, "31"},
        {"0x", Kind::text, "0x"},
        {"1_000", Kind::text, "1_000"},
        {"9223372036854775808", Kind::integer, "9223372036854775808"},
        {"-9223372036854775808", Kind::integer, "-9223372036854775808"},
        {"123456789012345678901234", Kind::real, "123456789012345678901234"},
        {"1.0", Kind::real, "1.0"},
        {".5", Kind::real, ".5"},
        {"1.", Kind::real, "1."},
        {"-1e3", Kind::real, "-1e3"},
        {"1e", Kind::text, "1e"},
        {".inf", Kind::real, ".inf"},
        {"-.Inf", Kind::real, "-.Inf"},
        {".NaN", Kind::real, ".NaN"},
        {".", Kind::text, "."},
        {"1.2.3", Kind::text, "1.2.3"},
        {"^1.0.0", Kind::text, "^1.0.0"},
        {"0.0.0", Kind::text, "0.0.0"},
    };
    // Only the all-lower, capitalized and all-upper spellings count, so nULL and tRUE stay text.
    // 9223372036854775808, one past the largest signed 64-bit value, still resolves as an integer,
    // while the 24-digit number becomes a real.
    for (const auto& c : cases) {
        const YamlValue value = ks::resolvePlainScalar(c.text);
        EXPECT_EQ(int(value.kind()), int(c.kind)) << '"' << c.text << '"';
        EXPECT_EQ(value.textForm(), c.textForm) << '"' << c.text << '"';
    }
}

// Only untagged plain scalars are resolved. Quoted scalars, a block scalar, !!str and an unknown
// tag all stay texts, while !!float turns 2 into a real.
TEST(YamlReader, QuotedBlockAndStrTaggedScalarsStayTexts)
{
    const YamlValue root = YamlReader::read("a: '1.0'\nb: \"true\"\nc: !!str 1\nd: |\n  null\ne: 1.0\nf: !!float 2\n"
                                            "g: !custom 3\nh: \"\"\n");
    for (const char* key : {"a", "b", "c", "d", "g", "h"})
        EXPECT_TRUE(root.find(key)->isText()) << key;
    // The literal block keeps its final line break, so d holds null followed by a newline, not
    // nothing.
    EXPECT_EQ(root.find("d")->text(), "null\n");
    EXPECT_EQ(int(root.find("e")->kind()), int(Kind::real));
    EXPECT_EQ(int(root.find("f")->kind()), int(Kind::real));
    // The unknown tag is dropped and its scalar kept as the text 3.
    EXPECT_EQ(root.find("g")->text(), "3");
}

// Each input must raise YamlException rather than return a partial tree. Keys are compared after
// resolution, so a quoted and a plain a clash, and 1 and 0x1 clash as the same integer.
TEST(YamlReader, RefusesWhatIsNoSingleSoundDocument)
{
    const char* refused[] = {
        "a: [\n", // not YAML
        "a: 1\nb: 2\na: 3\n", // a key twice
        "a: 1\n'a': 2\n", // the same text, once quoted
        "x:\n  1: a\n  0x1: b\n", // the same integer
        "---\na: 1\n---\nb: 2\n", // two documents
        "a: !!int abc\n", // a scalar that does not fit its tag
        "a: !!bool 1\n",
        // A "," where a block node begins, which yaml-cpp reads as endless empty documents.
        ",",
        "- a\n,\n",
        "name: a\nversion: 1.0.0\ndescription: x\n---\n,\n",
        // A quote that is never closed, whatever follows it.
        "name: 'unterminated",
        "name: 'unterminated\n",
        "name: \"unterminated\n",
        "name: 'unterminated\nversion: 1.0.0\n\n",
        "name: \"a\\\"\n  \t\n",
        "- 'it''s\n",
        "name: 'a'\r\ndescription: 'b\r",
    };
    for (const char* text : refused)
        EXPECT_THROW(YamlReader::read(text), ks::YamlException) << text;

    // Deep nesting is refused, not followed down the stack.
    const std::string deep = "a: " + std::string(100000, '[') + std::string(100000, ']');
    // Nests 100000 flow sequences. The message suffix is checked, so a refusal for some other
    // reason would not pass.
    try {
        YamlReader::read(deep);
        FAIL();
    } catch (const ks::YamlException& e) {
        EXPECT_TRUE(e.message().ends_with(": the document nests too deeply")) << e.message();
    }

    // A number and a text with the same digits are different keys.
    EXPECT_EQ(YamlReader::read("1: a\n'1': b\n").entries().size(), 2u);
}

// A carriage return is a line break, alone as in old Mac files or before a line feed, and inside
// quoted and block scalars as well; a quote closed on a later line is fine.
TEST(YamlReader, ReadsEveryLineBreak)
{
    // All three inputs must give the same JSON whatever the line break. The single-quoted scalar
    // folds its break into one space, giving x y, and the literal block keeps a line feed after
    // each line.
    for (const char* text : {"name: a\rlist:\r  - 'x\r  y'\rblock: |\r  one\r  two\r",
                             "name: a\r\nlist:\r\n  - 'x\r\n  y'\r\nblock: |\r\n  one\r\n  two\r\n",
                             "name: a\nlist:\n  - 'x\n  y'\nblock: |\n  one\n  two\n"}) {
        EXPECT_EQ(YamlReader::read(text).toJson().dump(), R"({"name":"a","list":["x y"],"block":"one\ntwo\n"})")
            << text;
    }
    // A doubled single quote stands for one quote, and a blank line after the closing quote is
    // accepted.
    EXPECT_EQ(YamlReader::read("a: 'it''s'\n\n").toJson().dump(), R"({"a":"it's"})");
    // The keep indicator |+ keeps every trailing break: x followed by two blank lines gives x and
    // three line feeds.
    EXPECT_EQ(YamlReader::read("a: |+\n  x\n\n\n").toJson().dump(), R"({"a":"x\n\n\n"})");
}

// The message names the key and the place of its second occurrence. Lines and columns are counted
// from 1.
TEST(YamlReader, ReportsWhereTheTextGoesWrong)
{
    try {
        YamlReader::read("name: a\nname: b\n");
        FAIL();
    } catch (const ks::YamlException& e) {
        EXPECT_EQ(e.message(), "duplicate key \"name\" at line 2, column 1");
    }
}

TEST(YamlReader, ExpandsAliasesWithinBounds)
{
    // An alias expands into a full copy of its anchor's mapping.
    const YamlValue root = YamlReader::read("base: &b {x: 1}\ncopy: *b\n");
    EXPECT_EQ(root.toJson().dump(), R"({"base":{"x":1},"copy":{"x":1}})");

    // Ten levels of ten aliases stand for ten billion values; an alias inside its own anchor for an
    // endless tree. Both are refused at once.
    std::string bomb = "l0: &l0 [x, x, x, x, x, x, x, x, x, x]\n";
    // Builds l1 to l9, each a list of ten aliases of the level before. Full expansion of l9 would
    // therefore hold ten billion x values.
    for (int i = 1; i < 10; ++i) {
        const std::string prev = "*l" + std::to_string(i - 1);
        bomb += "l" + std::to_string(i) + ": &l" + std::to_string(i) + " [";
        for (int j = 0; j < 10; ++j)
            bomb += (j ? ", " : "") + prev;
        bomb += "]\n";
    }
    // Both reads are timed together, so a refusal that first expanded the tree would exceed the
    // five-second bound.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_THROW(YamlReader::read(bomb), ks::YamlException);
    EXPECT_THROW(YamlReader::read("a: &a [*a]\n"), ks::YamlException);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

// Output is block style except for empty containers, which are written inline as [] and {}. A null
// value leaves nothing after "key: ". A mapping inside a list begins on the dash line, with its
// later keys indented under the first.
TEST(YamlWriter, WritesBlockStyleWithTheGivenIndentation)
{
    const auto json = nlohmann::ordered_json::parse(
        R"({"name":"a","list":["x",{"k":"v","l":[1,2]},[]],"map":{"inner":{"deep":true}},"empty":{},"n":null,"f":1.5})");
    EXPECT_EQ(ks::YamlWriter(2).write(json),
              "name: a\n"
              "list:\n"
              "  - x\n"
              "  - k: v\n"
              "    l:\n"
              "      - 1\n"
              "      - 2\n"
              "  - []\n"
              "map:\n"
              "  inner:\n"
              "    deep: true\n"
              "empty: {}\n"
              "n: \n"
              "f: 1.5\n");
    // The indentation width applies at each level, here four spaces.
    EXPECT_EQ(ks::YamlWriter(4).write(nlohmann::ordered_json::parse(R"({"a":{"b":"c"}})")), "a:\n    b: c\n");
}

// Every text survives writing, the quote removal and reading back; only the empty text reads back
// as nothing, as the quote removal means it to.
TEST(YamlWriter, TextsReadBackUnchangedAfterTheQuoteRemoval)
{
    // Each text is used as a value, as a key, as a list element and inside a nested mapping, so
    // quoting is tried in every position the writer emits.
    const std::string texts[] = {
        "plain",   "A tool.",     "1.0",    "true",         "null",       "~",          "0x10",
        "a: b",    "a #b",        "#x",     "a:",           "it's",       "say \"hi\"", "tab\tx",
        "ctl\x01", "back\\slash", "é ü",    "- x",          "-x",         "...",        ">=1.0.0 <2.0.0",
        "^1.0.0",  " lead",       "trail ", "line1\nline2", "ends\n",     "two\n\n",    " indented\nx",
        "\n\nx",   "\n",          "x\r\ny", "[a]",          "{a}",        "a, b",       "*ref",
        "&anchor", "!tag",        "%x",     "@x",           "`x",         "|",          "'quoted'",
        "\"dq\"",  "a 'b' c",     "k: 'v'", "\xE2\x80\xA8", "x\xC2\x85y",
    };
    for (const std::string& text : texts) {
        nlohmann::ordered_json json = nlohmann::ordered_json::object();
        json["value"] = text;
        json[text] = "key";
        json["list"] = nlohmann::ordered_json::array({text, nlohmann::ordered_json::object({{"inner", text}})});

        std::string written;
        for (const auto& line : ks::YamlWriter(2).writeLines(json))
            written += (line.blockContent ? line.text : ks::removeQuotes(line.text)) + "\n";
        nlohmann::ordered_json read;
        ASSERT_NO_THROW(read = YamlReader::read(written).toJson()) << written;
        EXPECT_EQ(read, json) << written;
    }

    const std::string written = ks::removeQuotes("value: \"\"");
    EXPECT_TRUE(YamlReader::read(written).find("value")->isNull());
}

// Quotes are dropped only when the plain text would resolve to the same text scalar and the quoted
// scalar is the last, whole value on the line. Trailing blanks after the closing quote go too.
// Indentation, keys and list dashes are kept.
TEST(QuoteRemoval, DropsQuotesOnlyWhereTheLineReadsTheSame)
{
    const std::pair<const char*, const char*> cases[] = {
        {"description: 'A tool.'", "description: A tool."},
        {"description: \"A tool.\"", "description: A tool."},
        {"description: \"A tool.\"  ", "description: A tool."},
        {"  linux: \"\"", "  linux: "},
        {"  - \"b\"", "  - b"},
        {"- - 'x y'", "- - x y"},
        {"\"only\"", "only"},
        {"plain: value", "plain: value"},
        {"", ""},
        // The text begins with ">" or holds a quote.
        {"sdk: \">=3.0.0 <4.0.0\"", "sdk: \">=3.0.0 <4.0.0\""},
        {"a: \"it's\"", "a: \"it's\""},
        {"a: 'say \"hi\"'", "a: 'say \"hi\"'"},
        // Removing them would change what the line says.
        {"a: \"x: y\"", "a: \"x: y\""},
        {"a: \"x #y\"", "a: \"x #y\""},
        {"a: \"tab\\tx\"", "a: \"tab\\tx\""},
        {"a: \"#x\"", "a: \"#x\""},
        {"a: \"- x\"", "a: \"- x\""},
        {"a: \"1.0\"", "a: \"1.0\""},
        {"a: \"true\"", "a: \"true\""},
        {"a: \"null\"", "a: \"null\""},
        {"a: \" lead\"", "a: \" lead\""},
        {"a: \"x:\"", "a: \"x:\""},
        // The quoted scalar is not the line's last, whole value.
        {"\"1\": \"a\"", "\"1\": \"a\""},
        {"a: 'it''s'", "a: 'it''s'"},
        {"a: say \"hi\"", "a: say \"hi\""},
        {"a: x - \"y\"", "a: x - \"y\""},
    };
    for (const auto& [line, expected] : cases)
        EXPECT_EQ(ks::removeQuotes(line), expected) << line;
}
