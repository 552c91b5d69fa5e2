/*
 * Exercises ks::JsonObject, a wrapper around a JSON value that mostly acts as an ordered map. It
 * covers parsing and printing back unchanged, typed getters with defaults and TypeError, and the
 * map operations. On bad text, fromJsonString gives an empty map instead of throwing, and logs two
 * SEVERE records under "JsonObject". This holds for syntax errors, nesting past
 * ks::kMaxJsonNesting and NUL bytes alike. The last test covers the sniffers, which judge a text
 * by its first and last characters and by whether it parses.
 */
#include "pkg_core/exceptions/range_error.h"
#include "pkg_core/exceptions/type_error.h"
#include "pkg_core/utils/json_text_check.h"
#include "pkg_core/utils/looks_like_util.h"
#include "pkg_core/vo/json_object.h"

#include "ks_platform/date_time.h"
#include "ks_platform/format_exception.h"

#include "ks_testing/log_capture.h"

#include <gtest/gtest.h>

using ks::JsonObject;
using Json = JsonObject::Json;

TEST(JsonObject, RoundTripKeepsMemberOrderAndIntegersApartFromReals)
{
    // 1.0 must print back as 1.0 and stay a float while 1 stays an integer; members keep their
    // written order at every level, not key order.
    const std::string text = R"({"z":1,"a":1.0,"m":[1,2.5,"x",true,null,-7],"n":{"b":2,"a":"é\"\n"}})";
    const JsonObject object = JsonObject::fromJsonString(text);
    EXPECT_EQ(object.toString(), text);
    EXPECT_EQ(object.keys(), (std::vector<std::string>{"z", "a", "m", "n"}));
    EXPECT_TRUE(object["z"].is_number_integer());
    EXPECT_TRUE(object["a"].is_number_float());
    EXPECT_EQ(object.getObject("n")->keys(), (std::vector<std::string>{"b", "a"}));
}

TEST(JsonObject, DecodesEmptyNullListsAndScalars)
{
    ks::testing::LogCapture capture;

    // Empty text and the literal null both come out as an empty map that prints as {}.
    const JsonObject empty = JsonObject::fromJsonString("");
    EXPECT_EQ(empty, JsonObject());
    EXPECT_EQ(empty.toString(), "{}");
    EXPECT_EQ(JsonObject::fromJsonString("null").toString(), "{}");

    // A list is kept as it is, yet counts as no map: it has no keys and length 0. An index reads
    // it, and an index past its end throws RangeError, while every key-based read or write throws
    // TypeError.
    const JsonObject list = JsonObject::fromJsonString("[1,2]");
    EXPECT_TRUE(list.keys().empty());
    EXPECT_EQ(list.length(), 0u);
    EXPECT_TRUE(list.isEmpty());
    EXPECT_EQ(list[0], Json(1));
    EXPECT_EQ(list.toString(), "[1,2]");
    EXPECT_THROW(list["a"], ks::TypeError);
    EXPECT_THROW(list.getString("a"), ks::TypeError);
    EXPECT_THROW(list[2], ks::RangeError);
    EXPECT_THROW(JsonObject(list).set("a", 1), ks::TypeError);

    // Leading whitespace does not stop the text from being read as a list.
    EXPECT_EQ(JsonObject::fromJsonString(" [1]").toString(), "[1]");

    const JsonObject five = JsonObject::fromJsonString("5");
    EXPECT_TRUE(five.keys().empty());
    EXPECT_EQ(five.toString(), "5");

    // None of these texts counts as malformed, so nothing is logged.
    EXPECT_TRUE(capture.recordsOf("JsonObject").empty());
}

TEST(JsonObject, MalformedTextGivesAnEmptyMapAndTwoSevereRecords)
{
    // A text in square brackets is read as that list, so a trailing member is an error, not dropped.
    for (const std::string text : {"{bad", "[1]]", R"([1],"x":[2])", "{\"a\":1} x"}) {
        ks::testing::LogCapture capture;
        // Each text fails to parse, so the object falls back to an empty map.
        const JsonObject object = JsonObject::fromJsonString(text);
        EXPECT_EQ(object.toString(), "{}") << text;
        const auto records = capture.recordsOf("JsonObject");
        // The first record carries the parser's error and a stack trace, the second the text that
        // failed.
        ASSERT_EQ(records.size(), 2u) << text;
        EXPECT_EQ(records[0].level, ks::Level::SEVERE);
        EXPECT_TRUE(records[0].error) << text;
        EXPECT_FALSE(records[0].stackTrace.empty());
        EXPECT_NE(records[0].message.find("parse error"), std::string::npos) << records[0].message;
        EXPECT_EQ(records[1].level, ks::Level::SEVERE);
        EXPECT_EQ(records[1].message, "JSON: " + text);
    }
}

TEST(JsonObject, LogsOnlyTheStartOfALongMalformedText)
{
    const std::string secret(300, 'S');
    const std::string accented = "é";
    std::string multibyte = "[\"";
    for (int i = 0; i < 300; ++i)
        multibyte += accented;
    // The first text is an unterminated member whose value is 300 S characters; the second is a
    // list opening followed by 300 accented characters.
    for (const std::string& text : {"{\"sessionId\":\"" + secret, multibyte}) {
        ks::testing::LogCapture capture;
        JsonObject::fromJsonString(text);
        const auto records = capture.recordsOf("JsonObject");
        ASSERT_EQ(records.size(), 2u);
        const std::string logged = records[1].message.substr(std::string("JSON: ").size());
        EXPECT_TRUE(text.starts_with(logged));
        // Only the first 200 characters are logged, counted as whole characters, not bytes. That
        // is 200 bytes for the plain text, and 2 + 198 × accented.size() for the accented one (398
        // when é takes two bytes), so no character is cut in half.
        EXPECT_EQ(logged.size(), text == multibyte ? 2 + 198 * accented.size() : 200u);
        for (const auto& record : records) {
            // Neither record may carry more of the value than that prefix, and the parser's error
            // text may not quote even 20 of the S characters.
            EXPECT_EQ(record.message.find(std::string(201, 'S')), std::string::npos);
            EXPECT_EQ(record.errorText.find(std::string(20, 'S')), std::string::npos) << record.errorText;
        }
    }
}

// A value nested this deep would overflow the stack when it is copied or printed.
TEST(JsonObject, RefusesTextNestedDeeperThanTheLimit)
{
    // Builds depth opening pieces followed by as many closing ones.
    const auto nested = [](std::size_t depth, const std::string& open, const std::string& close) {
        std::string text;
        for (std::size_t i = 0; i < depth; ++i)
            text += open;
        for (std::size_t i = 0; i < depth; ++i)
            text += close;
        return text;
    };
    // Three refused texts: arrays far past the limit, objects one level past it, and arrays at the
    // limit inside an object, where the outer object adds the level that breaks it.
    for (const std::string& text : {nested(100000, "[", "]"), nested(ks::kMaxJsonNesting + 1, "{\"a\":", "}"),
                                    "{\"x\":" + nested(ks::kMaxJsonNesting, "[", "]") + "}"}) {
        ks::testing::LogCapture capture;
        const JsonObject object = JsonObject::fromJsonString(text);
        EXPECT_EQ(object.toString(), "{}");
        const auto records = capture.recordsOf("JsonObject");
        ASSERT_EQ(records.size(), 2u);
        EXPECT_EQ(records[0].level, ks::Level::SEVERE);
        EXPECT_EQ(records[0].message, "JSON nested too deep: more than 256 levels");
        // The depth check fails with a FormatException, which is logged rather than thrown to the
        // caller.
        EXPECT_NE(records[0].errorText.find("FormatException"), std::string::npos) << records[0].errorText;
    }

    // The limit itself is fine, and brackets inside texts are no nesting.
    const std::string deepest = nested(ks::kMaxJsonNesting, "[", "]");
    EXPECT_EQ(JsonObject::fromJsonString(deepest).toString(), deepest);
    // A string holding 1000 opening brackets, an escaped quote and a brace: none of them count,
    // and the escaped quote does not end the string early.
    const std::string brackets = "{\"t\":\"" + std::string(1000, '[') + "\\\"{\"}";
    EXPECT_EQ(JsonObject::fromJsonString(brackets).toString(), brackets);
    // The second argument is the limit, and depth is counted as it stands at each point. Three
    // open brackets give 3 > 2 even unclosed, while [[]][[]] never goes above 2 though it opens
    // four.
    EXPECT_THROW(ks::checkJsonText("[[[", 2), ks::FormatException);
    EXPECT_NO_THROW(ks::checkJsonText("[[]][[]]", 2));
}

TEST(JsonObject, RefusesTextThatHoldsANulByte)
{
    // The library alone reads up to the NUL and takes what stands before it.
    using namespace std::string_literals;
    // NUL bytes after a full value, alone, and after a backslash inside a string; each must be
    // refused whatever stands before it.
    for (const std::string& text : {"123\0"s, "{\"a\":1}\0garbage"s, "[1]\0"s, "\0"s, "{\"a\":\"x\\\0\"}"s}) {
        const std::string shown = ::testing::PrintToString(text);
        ks::testing::LogCapture capture;
        EXPECT_EQ(JsonObject::fromJsonString(text).toString(), "{}") << shown;
        const auto records = capture.recordsOf("JsonObject");
        ASSERT_EQ(records.size(), 2u) << shown;
        EXPECT_EQ(records[0].message, "JSON text holds a NUL byte") << shown;
        // isJsonParsable applies the same refusal.
        EXPECT_FALSE(ks::isJsonParsable(text)) << shown;
    }
    // The escape of a NUL is no NUL byte.
    EXPECT_EQ(JsonObject::fromJsonString(R"({"a":"\u0000"})").getString("a"), std::string(1, '\0'));
}

TEST(JsonObject, GetStringReadsTextsAndDefaultsForAbsentOrNull)
{
    const JsonObject object = JsonObject::fromJsonString(R"({"name":"Korvel","none":null,"count":3,"empty":""})");
    EXPECT_EQ(object.getString("name"), "Korvel");
    EXPECT_EQ(object.getString("name", "fallback"), "Korvel");
    EXPECT_EQ(object.getString("empty", "fallback"), "");
    // An absent or null member gives the default, empty when none is passed; an empty string is a
    // value and wins over the default; a number is a TypeError.
    EXPECT_EQ(object.getString("missing"), "");
    EXPECT_EQ(object.getString("missing", "fallback"), "fallback");
    EXPECT_EQ(object.getString("none"), "");
    EXPECT_EQ(object.getString("none", "fallback"), "fallback");
    EXPECT_THROW(object.getString("count"), ks::TypeError);
}

TEST(JsonObject, NestedMapsReadBackAsJsonObjects)
{
    const JsonObject reply = JsonObject::fromJsonString(
        R"({"a":{"b":[{"c":1},[{"d":2}]]},"objects":[{"name":"x"},{"name":"y"}],"text":"t","mixed":[{},1]})");
    // getObject gives nullopt for an absent member and throws TypeError for one that is not a map;
    // nested lists of maps are kept in the copy.
    const std::optional<JsonObject> a = reply.getObject("a");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->toString(), R"({"b":[{"c":1},[{"d":2}]]})");
    EXPECT_FALSE(reply.getObject("missing"));
    EXPECT_THROW(reply.getObject("text"), ks::TypeError);

    // getObjects wants a list whose every element is a map: [{},1] fails on its second element,
    // and an absent member gives an empty vector.
    const std::vector<JsonObject> objects = reply.getObjects("objects");
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(objects[0].getString("name"), "x");
    EXPECT_EQ(objects[1].getString("name"), "y");
    EXPECT_TRUE(reply.getObjects("missing").empty());
    EXPECT_THROW(reply.getObjects("text"), ks::TypeError);
    EXPECT_THROW(reply.getObjects("mixed"), ks::TypeError);
}

TEST(JsonObject, MapFaceStoresReadsAndRemovesInOrder)
{
    JsonObject object;
    object.set("customer", "#12:3");
    object.set("count", 2);
    object.set("customer", "#12:4"); // replacing keeps the place
    EXPECT_EQ(object.toString(), R"({"customer":"#12:4","count":2})");
    EXPECT_TRUE(object.containsKey("count"));
    EXPECT_FALSE(object.containsKey("missing"));
    // Reading a missing key gives a null value, and an index on a map gives null too, unlike a
    // list, where an index past the end throws.
    EXPECT_EQ(object["missing"], Json());
    EXPECT_EQ(object[0], Json());

    // putIfAbsent returns the stored value when the key is present, 2 here, and otherwise stores
    // what the function returns and gives that back.
    EXPECT_EQ(object.putIfAbsent("count", [] { return Json(9); }), Json(2));
    EXPECT_EQ(object.putIfAbsent("flag", [] { return Json(true); }), Json(true));
    EXPECT_EQ(object.length(), 3u);

    // remove gives the removed value, and null once the key is gone.
    EXPECT_EQ(object.remove("count"), Json(2));
    EXPECT_EQ(object.remove("count"), Json());
    EXPECT_EQ(object.keys(), (std::vector<std::string>{"customer", "flag"}));

    // addAll overwrites flag where it stands and appends z, so forEach still visits customer,
    // flag, z in that order.
    object.addAll(JsonObject::fromJsonString(R"({"flag":false,"z":[1]})"));
    std::vector<std::string> seen;
    object.forEach([&](const std::string& key, const Json& value) { seen.push_back(key + "=" + value.dump()); });
    EXPECT_EQ(seen, (std::vector<std::string>{"customer=\"#12:4\"", "flag=false", "z=[1]"}));
    // A list cannot be added to a map.
    EXPECT_THROW(object.addAll(JsonObject::fromJsonString("[1]")), ks::TypeError);

    EXPECT_TRUE(JsonObject().isEmpty());
    EXPECT_TRUE(object.isNotEmpty());
}

TEST(JsonObject, FromMapTakesOnlyMaps)
{
    // fromMap takes a Json that is already an object; an array or a null value is a TypeError.
    const JsonObject object = JsonObject::fromMap(Json::parse(R"({"k":{"n":1}})"));
    EXPECT_EQ(object.getObject("k")->toString(), R"({"n":1})");
    EXPECT_THROW(JsonObject::fromMap(Json::array({1})), ks::TypeError);
    EXPECT_THROW(JsonObject::fromMap(Json()), ks::TypeError);
}

TEST(JsonObject, StoredValuesKeepTheirJsonForm)
{
    JsonObject object;
    // A stored JsonObject is written as its own JSON, list or map, not as text. A local DateTime
    // is written without a zone mark, and a UTC one ends in Z with its microseconds.
    object.set("list", JsonObject::fromJsonString("[1,2]"));
    object.set("map", JsonObject::fromJsonString(R"({"a":1})"));
    object.set("local", ks::DateTime::local(2025, 1, 7, 10, 56, 9, 123));
    object.set("utc", ks::DateTime::utc(2025, 1, 7, 10, 56, 9, 123, 456));
    EXPECT_EQ(object.toString(),
              R"({"list":[1,2],"map":{"a":1},"local":"2025-01-07T10:56:09.123","utc":"2025-01-07T10:56:09.123456Z"})");
}

TEST(JsonObject, TextThatIsNotUtf8CannotBeWritten)
{
    JsonObject object;
    // 0xff is never valid in UTF-8: storing it succeeds, and the failure comes only when the
    // object is written out, as a TypeError.
    object.set("name", std::string("a\xff"));
    EXPECT_THROW(object.toString(), ks::TypeError);
}

TEST(JsonSniffers, TestTheEndsExactlyAndParse)
{
    struct Case
    {
        const char* text;
        bool object, array, parsable, json;
    };
    const Case cases[] = {
        {"{}", true, false, true, true},      {"[1]", false, true, true, true},   {"{", false, false, false, false},
        {"[", false, false, false, false},    {" {}", false, false, true, false}, {"[1,]", false, true, false, false},
        {"{bad}", true, false, false, false}, {"5", false, false, true, false},   {"", false, false, false, false},
    };
    // The object and array sniffers test only the first and last characters, so {bad} passes and a
    // leading space fails. looksLikeJson also needs the text to parse, so 5 and [1,] are refused.
    for (const Case& c : cases) {
        EXPECT_EQ(ks::looksLikeJsonObject(c.text), c.object) << '"' << c.text << '"';
        EXPECT_EQ(ks::looksLikeJsonArray(c.text), c.array) << '"' << c.text << '"';
        EXPECT_EQ(ks::isJsonParsable(c.text), c.parsable) << '"' << c.text << '"';
        EXPECT_EQ(ks::looksLikeJson(c.text), c.json) << '"' << c.text << '"';
    }
}
