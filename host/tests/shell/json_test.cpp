/*
 * Checks Json in both directions: parse must accept valid text and refuse everything malformed or
 * too deep, and dump must write an exact compact form. The parser tests compare whole values with
 * ==, the dump tests compare text, and a round trip joins the two by parsing what dump wrote. Size
 * and depth get their own tests, because a request body can be large and deeply nested.
 */
#include <gtest/gtest.h>

#include <string>

#include "shell/json.hpp"

namespace qel::shell {
namespace {

// Json(300.0) for "3e2" and Json(1) for "1" show that numbers compare by value, however they were
// spelled or constructed.
TEST(JsonParse, ReadsWhatJsonStringifyWrites) {
    struct Case {
        const char* text;
        Json expected;
    };
    const Case cases[] = {
        {"{}", Json(Json::Object{})},
        {"null", Json(nullptr)},
        {" [1, -2.5, 3e2, 0] ", Json(Json::Array{Json(1), Json(-2.5), Json(300.0), Json(0)})},
        {R"({"label":"main","value":null})", Json(Json::Object{{"label", Json("main")}, {"value", Json(nullptr)}})},
        {R"({"a":true,"b":false,"c":{"d":[]}})",
         Json(Json::Object{
             {"a", Json(true)}, {"b", Json(false)}, {"c", Json(Json::Object{{"d", Json(Json::Array{})}})}})},
        {R"("\"\\\/\b\f\n\r\t")", Json(std::string("\"\\/\b\f\n\r\t"))},
        {R"("\u00e9\u20ac\ud83d\ude00")", Json(std::string("\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80"))},
        {"\"\xc3\xa9\"", Json(std::string("\xc3\xa9"))},
        // A lone surrogate has no UTF-8 form; it becomes U+FFFD.
        {R"("\ud800x")", Json(std::string("\xef\xbf\xbdx"))},
        // The last of repeated members wins, as in JSON.parse.
        {R"({"a":1,"a":2})", Json(Json::Object{{"a", Json(2)}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::optional<Json> parsed = Json::parse(c.text);
        ASSERT_TRUE(parsed);
        EXPECT_EQ(*parsed, c.expected);
    }
}

// Besides broken syntax the table holds a number too large for a double (1e999), raw control
// characters inside strings, and bytes that are not UTF-8: an overlong form (c0 af), an encoded
// surrogate (ed a0 80), a code point above U+10FFFF (f4 90 80 80) and a cut-off sequence (e2 82).
TEST(JsonParse, RefusesMalformedText) {
    const char* cases[] = {
        "",
        " ",
        "{",
        "}",
        "[1,]",
        "{\"a\":}",
        "{\"a\" 1}",
        "{a:1}",
        "{'a':1}",
        "[1 2]",
        "01",
        "1.",
        ".5",
        "-",
        "1e",
        "+1",
        "NaN",
        "Infinity",
        "1e999",
        "tru",
        "nul",
        "truex",
        "{} {}",
        "\"abc",
        "\"\\x\"",
        "\"\\u12\"",
        "\"\t\"",
        "\"\x01\"",
        "\"\xff\"",
        "\"\xc0\xaf\"",
        "\"\xed\xa0\x80\"",
        "\"\xf4\x90\x80\x80\"",
        "\"\xe2\x82\"",
        "[\"a\"]]",
        "nulll",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(Json::parse(text));
    }
}

TEST(JsonParse, LimitsNesting) {
    // 64 levels is the deepest accepted nesting; the pair of 64 and 65 fixes the limit from both
    // sides.
    std::string deep_ok(64, '[');
    deep_ok += std::string(64, ']');
    EXPECT_TRUE(Json::parse(deep_ok));
    std::string too_deep(65, '[');
    too_deep += std::string(65, ']');
    EXPECT_FALSE(Json::parse(too_deep));
    // A megabyte of brackets is refused without exhausting the stack.
    std::string hostile(1 << 20, '[');
    EXPECT_FALSE(Json::parse(hostile));
    std::string objects;
    // Objects nest through their member values, so the limit has to hold on that path as well as
    // for arrays.
    for (int i = 0; i < 100000; ++i) objects += "{\"a\":";
    EXPECT_FALSE(Json::parse(objects));
}

// A body as large as the endpoint takes, all in one object: every member is
// kept in the order written, and a repeated key keeps its first place with
// its last value, as in JSON.parse.
TEST(JsonParse, ReadsAMegabyteObjectOfManyMembers) {
    std::string text = "{\"label\":\"first\"";
    int count = 1;
    // Stopping 64 bytes short leaves room for the last entry and the closing members. The count
    // starts at 1 for "label", so after writing k1 to k5 it would be 6, the number of distinct
    // keys, and the last key is "k" plus count - 1.
    for (; text.size() < 1024 * 1024 - 64; ++count)
        text += ",\"k" + std::to_string(count) + "\":" + std::to_string(count * 2);
    text += ",\"k1\":\"again\",\"label\":\"last\"}";
    std::optional<Json> parsed = Json::parse(text);
    ASSERT_TRUE(parsed);
    const Json::Object& members = parsed->as_object();
    ASSERT_EQ(members.size(), static_cast<std::size_t>(count));
    // Makes sure the text really produced many members, so that slow handling of repeated keys
    // would be felt.
    EXPECT_GT(members.size(), 60000u);
    EXPECT_EQ(members[0], (std::pair<std::string, Json>{"label", Json("last")}));
    EXPECT_EQ(members[1], (std::pair<std::string, Json>{"k1", Json("again")}));
    EXPECT_EQ(members[2], (std::pair<std::string, Json>{"k2", Json(4)}));
    EXPECT_EQ(members.back().first, "k" + std::to_string(count - 1));
    EXPECT_EQ(*parsed->find("label"), Json("last"));
}

TEST(JsonDump, WritesCompactScriptSafeJson) {
    struct Case {
        Json value;
        const char* expected;
    };
    // Whole numbers must come out without a fraction or exponent, and 4294967295, the largest
    // 32-bit unsigned value, must not turn negative.
    const Case cases[] = {
        {Json(nullptr), "null"},
        {Json(true), "true"},
        {Json(1280), "1280"},
        {Json(-3), "-3"},
        {Json(0.5), "0.5"},
        {Json(4294967295u), "4294967295"},
        {Json(std::string("a\"b\\c\n\x01")), R"("a\"b\\c\n\u0001")"},
        // Line and paragraph separators would end a script line in older engines.
        {Json(std::string("\xe2\x80\xa8|\xe2\x80\xa9")), R"("\u2028|\u2029")"},
        {Json(Json::Object{{"event", Json("window://resized")}, {"payload", Json(Json::Object{{"width", Json(1)}})}}),
         R"({"event":"window://resized","payload":{"width":1}})"},
        {Json(Json::Array{Json(1), Json("x"), Json(Json::Array{})}), R"([1,"x",[]])"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(c.value.dump(), c.expected);
    }
}

TEST(JsonDump, RoundTrips) {
    const char* texts[] = {R"({"a":[1,2.25,"\u00e9"],"b":{"c":null}})", R"(["\u2028"])", "[-0.001,1e-7]"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        std::optional<Json> once = Json::parse(text);
        ASSERT_TRUE(once);
        std::optional<Json> twice = Json::parse(once->dump());
        ASSERT_TRUE(twice);
        EXPECT_EQ(*once, *twice);
    }
}

}  // namespace
}  // namespace qel::shell
