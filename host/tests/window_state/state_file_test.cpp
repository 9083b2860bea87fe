/*
 * Checks the reader and writer of the window state file, from single tokens up to real files on
 * disk. The texts of accept_cases are parsed whole, parsed in small reads and sent through the
 * writer and back, so a case added there is covered in all three ways. Many texts are built by
 * record_with, whose base values correspond to kSmall, while kMainPretty and kMainRecord are one
 * record as text and as value. The StateFileOnDisk tests work in a temporary folder of their own
 * and also look at what else is left there after a write.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "window_state/state_file.hpp"

namespace qel::window_state {
namespace {

namespace fs = std::filesystem;

// The arguments follow the field order of WindowRecord, which is also the order of the array form
// in the file. Several neighbours share a type, so swapping two of them still compiles.
WindowRecord make(std::uint32_t w, std::uint32_t h, std::int32_t x, std::int32_t y, std::int32_t px, std::int32_t py,
                  bool max, bool vis, bool dec, bool full) {
    return WindowRecord{w, h, x, y, px, py, max, vis, dec, full};
}

StateTable table_of(std::vector<std::pair<std::string, WindowRecord>> entries) {
    StateTable t;
    for (auto& [label, record] : entries) t.put(label, record);
    return t;
}

// Lists the entries in table order, so comparing two of these texts also checks the order of the
// labels, and a mismatch prints as readable fields.
std::string describe(const StateTable& t) {
    std::ostringstream out;
    for (const auto& [label, r] : t.entries()) {
        out << '[' << label << "] " << r.width << 'x' << r.height << " @" << r.x << ',' << r.y << " prev " << r.prev_x
            << ',' << r.prev_y << " max=" << r.maximized << " vis=" << r.visible << " dec=" << r.decorated
            << " full=" << r.fullscreen << '\n';
    }
    return out.str();
}

// Hands out at most `chunk` bytes a call, so that tokens straddle buffer refills.
class ChunkedSource final : public ByteSource {
public:
    ChunkedSource(std::string text, std::size_t chunk, bool fail_at_end = false)
        : text_(std::move(text)), chunk_(chunk), fail_at_end_(fail_at_end) {}
    long read(char* into, std::size_t capacity) override {
        // The smallest of the three limits decides, so pos_ never passes the end of the text. With
        // the text "{}" and a chunk of 1, the calls return 1, 1 and then 0.
        std::size_t n = std::min({capacity, chunk_, text_.size() - pos_});
        // Zero means the end and -1 a failed read. The failure comes only after all the text has
        // been handed out.
        if (n == 0) return fail_at_end_ ? -1 : 0;
        text_.copy(into, n, pos_);
        pos_ += n;
        return static_cast<long>(n);
    }

private:
    std::string text_;
    std::size_t chunk_;
    bool fail_at_end_;
    std::size_t pos_ = 0;
};

// Serves both as reader input and as the exact output expected from the writer. It must end with
// the closing brace and no newline: valid_file_of_size pads before the last character, and the
// truncation test needs every shorter prefix to be invalid, which would not hold if only a newline
// were cut off.
const std::string kMainPretty =
    "{\n"
    "  \"main\": {\n"
    "    \"width\": 1280,\n"
    "    \"height\": 850,\n"
    "    \"x\": 40,\n"
    "    \"y\": -30,\n"
    "    \"prev_x\": 12,\n"
    "    \"prev_y\": 7,\n"
    "    \"maximized\": true,\n"
    "    \"visible\": true,\n"
    "    \"decorated\": false,\n"
    "    \"fullscreen\": false\n"
    "  }\n"
    "}";
const WindowRecord kMainRecord = make(1280, 850, 40, -30, 12, 7, true, true, false, false);

// Ten keys with the given value text substituted for one of them.
std::string record_with(const std::string& key, const std::string& value) {
    // The numbers 1 to 6 all differ, so a value stored in the wrong field shows.
    const std::vector<std::pair<std::string, std::string>> base = {
        {"width", "1"},
        {"height", "2"},
        {"x", "3"},
        {"y", "4"},
        {"prev_x", "5"},
        {"prev_y", "6"},
        {"maximized", "false"},
        {"visible", "true"},
        {"decorated", "true"},
        {"fullscreen", "false"},
    };
    std::string out = "{";
    for (std::size_t i = 0; i < base.size(); ++i) {
        if (i) out += ",";
        // The value goes in as raw text and can therefore carry more than a value: 1,"width":1
        // given for width produces {"width":1,"width":1,"height":2 and so on, which is a repeated
        // key. A key outside the list changes nothing.
        out += "\"" + base[i].first + "\":" + (base[i].first == key ? value : base[i].second);
    }
    return out + "}";
}
// The record that record_with describes when the substituted text equals the base text, as in
// record_with("width", "1").
const WindowRecord kSmall = make(1, 2, 3, 4, 5, 6, false, true, true, false);

std::string without_key(const std::string& key) {
    // Setting the value to 0 makes the text to remove known in advance. The opening quote in the
    // needle keeps a search for x from matching inside prev_x. The key must be one of the ten,
    // since otherwise find gives npos and erase throws.
    std::string rec = record_with(key, "0");
    std::string needle = "\"" + key + "\":0";
    auto at = rec.find(needle);
    rec.erase(at, needle.size());
    // tidy the comma left behind
    if (auto c = rec.find(",,"); c != std::string::npos) rec.erase(c, 1);
    // Only one of the three repairs applies to a given key: dropping height leaves two commas in a
    // row, dropping width leaves one after the opening brace, and dropping fullscreen leaves one
    // before the closing brace. The result stays well-formed, so the missing key is its only
    // fault.
    if (rec[1] == ',') rec.erase(1, 1);
    if (rec[rec.size() - 2] == ',') rec.erase(rec.size() - 2, 1);
    return rec;
}

struct AcceptCase {
    const char* name;
    std::string text;
    StateTable expected;
};

// Accepted texts with the tables they must give. A record may be an object with its keys in any
// order or an array of ten values in field order. Unknown keys are skipped whatever their value
// and may even repeat, as theme does. A repeated label keeps its first place but takes the last
// record: main with width 10, other with 20, then main with 30 gives main 30 followed by other 20.
std::vector<AcceptCase> accept_cases() {
    return {
        {"empty table", "{}", {}},
        {"empty table with white space", " \t\r\n{ \n\t} \r\n\t ", {}},
        {"pretty file", kMainPretty, table_of({{"main", kMainRecord}})},
        {"compact file",
         "{\"main\":{\"width\":1280,\"height\":850,\"x\":40,\"y\":-30,\"prev_x\":12,\"prev_y\":7,"
         "\"maximized\":true,\"visible\":true,\"decorated\":false,\"fullscreen\":false}}",
         table_of({{"main", kMainRecord}})},
        {"keys in another order",
         "{\"main\":{\"fullscreen\":false,\"decorated\":false,\"visible\":true,\"maximized\":true,"
         "\"prev_y\":7,\"prev_x\":12,\"y\":-30,\"x\":40,\"height\":850,\"width\":1280}}",
         table_of({{"main", kMainRecord}})},
        {"white space between every token",
         " {\n \"main\" \n:\r\n [ 1280 ,\t850 , 40 , -30 , 12 , 7 , true , true , false , false ] \n} \n",
         table_of({{"main", kMainRecord}})},
        {"array form", "{\"main\":[1280,850,40,-30,12,7,true,true,false,false]}", table_of({{"main", kMainRecord}})},
        {"unknown keys of every kind are ignored",
         "{\"main\":{\"theme\":\"dark\",\"width\":1,\"zoom\":1.5e-3,\"height\":2,\"x\":3,\"nested\":{\"a\":[1,"
         "{\"b\":null}],\"c\":\"\\u00e9\\n\"},\"y\":4,\"prev_x\":5,\"prev_y\":6,\"maximized\":false,"
         "\"list\":[],\"obj\":{},\"visible\":true,\"flag\":true,\"decorated\":true,\"off\":false,"
         "\"fullscreen\":false,\"none\":null,\"theme\":\"light\"}}",
         table_of({{"main", kSmall}})},
        {"widest values",
         "{\"w\":[4294967295,4294967295,-2147483648,2147483647,-2147483648,2147483647,false,false,false,true]}",
         table_of({{"w", make(4294967295u, 4294967295u, std::numeric_limits<std::int32_t>::min(),
                              std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::min(),
                              std::numeric_limits<std::int32_t>::max(), false, false, false, true)}})},
        {"negative zero is zero", "{\"w\":[-0,0,-0,0,0,0,false,true,true,false]}",
         table_of({{"w", make(0, 0, 0, 0, 0, 0, false, true, true, false)}})},
        {"several labels keep their order",
         "{\"zeta\":" + record_with("width", "9") + ",\"main\":" + record_with("x", "-7") +
             ",\"alpha\":" + record_with("maximized", "true") + "}",
         table_of({{"zeta", make(9, 2, 3, 4, 5, 6, false, true, true, false)},
                   {"main", make(1, 2, -7, 4, 5, 6, false, true, true, false)},
                   {"alpha", make(1, 2, 3, 4, 5, 6, true, true, true, false)}})},
        {"a repeated label keeps the last record",
         "{\"main\":" + record_with("width", "10") + ",\"other\":" + record_with("width", "20") +
             ",\"main\":" + record_with("width", "30") + "}",
         table_of({{"main", make(30, 2, 3, 4, 5, 6, false, true, true, false)},
                   {"other", make(20, 2, 3, 4, 5, 6, false, true, true, false)}})},
        {"escapes in labels and keys",
         "{\"ma\\u0069n\\\"\\\\\\/\\b\\f\\n\\r\\t\":{\"\\u0077idth\":1,\"height\":2,\"x\":3,\"y\":4,\"prev_x\":5,"
         "\"prev_y\":6,\"maximized\":false,\"visible\":true,\"decorated\":true,\"fullscreen\":false}}",
         table_of({{"main\"\\/\b\f\n\r\t", kSmall}})},
        {"unicode labels, raw and escaped",
         "{\"fen\xc3\xaatre\":" + record_with("width", "1") + ",\"\\ud83d\\ude00\\u00E9\":" +
             record_with("width", "1") + ",\"\xf0\x9f\x98\x80\":" + record_with("width", "1") + "}",
         table_of({{"fen\xc3\xaatre", kSmall}, {"\xf0\x9f\x98\x80\xc3\xa9", kSmall}, {"\xf0\x9f\x98\x80", kSmall}})},
        {"empty label", "{\"\":" + record_with("width", "1") + "}", table_of({{"", kSmall}})},
    };
}

TEST(StateFileReader, AcceptsWhatTheFormatAllows) {
    for (const auto& c : accept_cases()) {
        SCOPED_TRACE(c.name);
        auto parsed = parse_state(c.text);
        ASSERT_TRUE(parsed.has_value());
        // Compared as text first, because that failure message shows which fields differ; the next
        // check uses the table's own equality.
        EXPECT_EQ(describe(*parsed), describe(c.expected));
        EXPECT_EQ(*parsed, c.expected);
    }
}

TEST(StateFileReader, GivesTheSameResultWhateverTheReadSizes) {
    for (const auto& c : accept_cases()) {
        // Reads of 1 byte split every literal, escape and multi-byte character, while 64 lets the
        // shortest texts arrive in one piece.
        for (std::size_t chunk : {1u, 2u, 3u, 7u, 64u}) {
            SCOPED_TRACE(std::string(c.name) + ", reads of " + std::to_string(chunk));
            ChunkedSource source(c.text, chunk);
            auto parsed = parse_state(source);
            ASSERT_TRUE(parsed.has_value());
            EXPECT_EQ(*parsed, c.expected);
        }
    }
}

struct RejectCase {
    const char* name;
    std::string text;
};

std::vector<RejectCase> reject_cases() {
    // Unknown values are skipped but still checked, so a bad number or an invalid byte inside one
    // refuses the file. Among the UTF-8 cases, c0 af is a two-byte form of the slash, ed a0 80
    // would be U+D800 and f4 90 80 80 would be U+110000. The NUL case gives its length of 3
    // explicitly, since a string made from the plain literal would end before the NUL.
    std::vector<RejectCase> cases = {
        {"empty file", ""},
        {"white space only", " \n\t "},
        {"null", "null"},
        {"top-level array", "[]"},
        {"top-level string", "\"main\""},
        {"byte order mark", "\xef\xbb\xbf{}"},
        {"text after the closing brace", "{}x"},
        {"a second object after the first", "{} {}"},
        {"a comma after the closing brace", kMainPretty + ","},
        {"a NUL after the closing brace", std::string("{}\0", 3)},
        {"a comment", "{} // saved"},
        {"trailing comma in the table", "{\"main\":" + record_with("width", "1") + ",}"},
        {"trailing comma in a record",
         "{\"main\":" + record_with("width", "1").insert(record_with("width", "1").size() - 1, ",") + "}"},
        {"missing colon", "{\"main\" " + record_with("width", "1") + "}"},
        {"unquoted label", "{main:" + record_with("width", "1") + "}"},
        {"single-quoted label", "{'main':" + record_with("width", "1") + "}"},
        {"record is a number", "{\"main\":1}"},
        {"record is null", "{\"main\":null}"},
        {"record is a string", "{\"main\":\"x\"}"},
        {"record is an empty object", "{\"main\":{}}"},
        {"record is an empty array", "{\"main\":[]}"},
        {"repeated key", "{\"main\":" + record_with("width", "1,\"width\":1") + "}"},
        {"repeated key written with an escape", "{\"main\":" + record_with("width", "1,\"\\u0077idth\":1") + "}"},
        {"width is a boolean", "{\"main\":" + record_with("width", "true") + "}"},
        {"width is a string", "{\"main\":" + record_with("width", "\"1\"") + "}"},
        {"width is null", "{\"main\":" + record_with("width", "null") + "}"},
        {"x has a fraction", "{\"main\":" + record_with("x", "1.0") + "}"},
        {"height has an exponent", "{\"main\":" + record_with("height", "1e3") + "}"},
        {"maximized is a number", "{\"main\":" + record_with("maximized", "1") + "}"},
        {"visible is a string", "{\"main\":" + record_with("visible", "\"true\"") + "}"},
        {"fullscreen is null", "{\"main\":" + record_with("fullscreen", "null") + "}"},
        {"decorated is an array", "{\"main\":" + record_with("decorated", "[true]") + "}"},
        {"width one past 32 bits", "{\"main\":" + record_with("width", "4294967296") + "}"},
        {"height negative", "{\"main\":" + record_with("height", "-1") + "}"},
        {"x one past the signed maximum", "{\"main\":" + record_with("x", "2147483648") + "}"},
        {"y one below the signed minimum", "{\"main\":" + record_with("y", "-2147483649") + "}"},
        {"prev_x beyond 64 bits", "{\"main\":" + record_with("prev_x", "123456789012345678901234567890") + "}"},
        {"leading zero", "{\"main\":" + record_with("prev_y", "01") + "}"},
        {"plus sign", "{\"main\":" + record_with("width", "+1") + "}"},
        {"bare minus", "{\"main\":" + record_with("x", "-") + "}"},
        {"misspelt literal", "{\"main\":" + record_with("visible", "tru") + "}"},
        {"capitalised literal", "{\"main\":" + record_with("visible", "True") + "}"},
        {"array form with nine values", "{\"main\":[1,2,3,4,5,6,false,true,true]}"},
        {"array form with eleven values", "{\"main\":[1,2,3,4,5,6,false,true,true,false,0]}"},
        {"array form with values out of order", "{\"main\":[1,2,3,4,5,6,true,false,1,2]}"},
        {"array form with a trailing comma", "{\"main\":[1,2,3,4,5,6,false,true,true,false,]}"},
        {"unknown key with a broken value", "{\"main\":" + record_with("width", "1,\"z\":[1,") + "}"},
        {"unknown key with a bad number", "{\"main\":" + record_with("width", "1,\"z\":1.") + "}"},
        {"unknown key with a bad exponent", "{\"main\":" + record_with("width", "1,\"z\":1e") + "}"},
        {"unknown key with a fraction lacking digits", "{\"main\":" + record_with("width", "1,\"z\":.5") + "}"},
        {"unterminated label", "{\"main"},
        {"raw newline in a label", "{\"ma\nin\":" + record_with("width", "1") + "}"},
        {"raw tab in a label", "{\"ma\tin\":" + record_with("width", "1") + "}"},
        {"unknown escape", "{\"ma\\xin\":" + record_with("width", "1") + "}"},
        {"short unicode escape", "{\"\\u12\":" + record_with("width", "1") + "}"},
        {"lone high surrogate", "{\"\\ud800\":" + record_with("width", "1") + "}"},
        {"high surrogate before a plain escape", "{\"\\ud800\\n\":" + record_with("width", "1") + "}"},
        {"lone low surrogate", "{\"\\udc00\":" + record_with("width", "1") + "}"},
        {"two high surrogates", "{\"\\ud800\\ud800\":" + record_with("width", "1") + "}"},
        {"invalid UTF-8 byte", "{\"\xff\":" + record_with("width", "1") + "}"},
        {"overlong UTF-8", "{\"\xc0\xaf\":" + record_with("width", "1") + "}"},
        {"UTF-8 surrogate", "{\"\xed\xa0\x80\":" + record_with("width", "1") + "}"},
        {"UTF-8 above U+10FFFF", "{\"\xf4\x90\x80\x80\":" + record_with("width", "1") + "}"},
        {"truncated UTF-8", "{\"\xe2\x82\":" + record_with("width", "1") + "}"},
        {"invalid UTF-8 in an ignored string", "{\"main\":" + record_with("width", "1,\"z\":\"\xff\"") + "}"},
    };
    // Adds ten cases under one name; the text in the trace tells which key is missing.
    for (const char* key :
         {"width", "height", "x", "y", "prev_x", "prev_y", "maximized", "visible", "decorated", "fullscreen"}) {
        cases.push_back({"record lacks a key", "{\"main\":" + without_key(key) + "}"});
    }
    // Wraps the number in 200 arrays. A later test accepts 100, so the nesting limit lies between
    // the two.
    std::string deep = "1";
    for (int i = 0; i < 200; ++i) deep = "[" + deep + "]";
    cases.push_back({"unknown value nested too deeply", "{\"main\":" + record_with("width", "1,\"z\":" + deep) + "}"});
    return cases;
}

TEST(StateFileReader, RefusesTheWholeFileOnAnyFault) {
    for (const auto& c : reject_cases()) {
        SCOPED_TRACE(std::string(c.name) + ": " + c.text);
        EXPECT_FALSE(parse_state(c.text).has_value());
        // The second pass uses reads of 3 bytes, because a fault must be refused even when it
        // straddles two reads.
        ChunkedSource source(c.text, 3);
        EXPECT_FALSE(parse_state(source).has_value());
    }
}

TEST(StateFileReader, TheRefusalCasesDifferFromAcceptedTextsOnlyInTheirFault) {
    // The helpers that build the refusal cases must produce valid records when left alone,
    // or the refusals above would pass for the wrong reason.
    EXPECT_TRUE(parse_state("{\"main\":" + record_with("width", "1") + "}").has_value());
    // Shows that a further key smuggled in through the width value is accepted by itself, which
    // the cases with a broken unknown value rely on.
    EXPECT_TRUE(parse_state("{\"main\":" + record_with("width", "1,\"z\":[1]") + "}").has_value());
    std::string nested = "1";
    // Half the depth of the refused case, so that one is shown to fail for its depth and not for
    // being nested at all.
    for (int i = 0; i < 100; ++i) nested = "[" + nested + "]";
    EXPECT_TRUE(parse_state("{\"main\":" + record_with("width", "1,\"z\":" + nested) + "}").has_value());
}

TEST(StateFileReader, RefusesEveryTruncationOfAValidFile) {
    // One record in object form and one in array form, so that cuts fall inside both.
    const std::string two = "{\"main\":" + record_with("width", "1280") + ",\"aux\":[1,2,3,4,5,6,true,true,true,true]}";
    for (const std::string& full : {kMainPretty, two}) {
        ASSERT_TRUE(parse_state(full).has_value());
        // Runs from the empty text to one byte short of the whole. Both texts end with the brace
        // that closes the table, so no prefix is complete.
        for (std::size_t n = 0; n < full.size(); ++n) {
            SCOPED_TRACE(full.substr(0, n));
            EXPECT_FALSE(parse_state(full.substr(0, n)).has_value());
        }
    }
}

TEST(StateFileReader, RefusesAFileWhoseReadFails) {
    // The chunk is larger than the text, so "{}" arrives undamaged and only the read after it
    // fails. The reader must therefore read on past the closing brace until the source reports its
    // end, and a failure there discards a table that was already complete.
    ChunkedSource source("{}", 8192, /*fail_at_end=*/true);
    EXPECT_FALSE(parse_state(source).has_value());
}

class StateFileOnDisk : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X characters in place, so the template has to be a writable array.
        char tmpl[] = "/tmp/qel-window-state-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
    }
    // remove_all deletes a link itself and does not follow it, so a link to /dev/zero goes away
    // without the device being touched.
    void TearDown() override { fs::remove_all(dir_); }

    static std::string slurp(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static void put(const fs::path& p, const std::string& text) {
        // The stream is closed on return, so the bytes have left its buffer before a test calls
        // the reader.
        std::ofstream out(p, std::ios::binary);
        out << text;
    }
    std::vector<std::string> names_in(const fs::path& folder) const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
        // The order of a directory listing is unspecified, so the names are sorted before a test
        // compares them with a fixed list. That comparison is how a leftover temporary file is
        // noticed.
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path dir_;
};

TEST_F(StateFileOnDisk, ReadsAFileLargerThanTheReadBuffer) {
    StateTable expected;
    std::string text = "{";
    for (int i = 0; i < 120; ++i) {
        if (i) text += ",\n";
        std::string label = "window-" + std::to_string(i);
        // The value of x is tied to the label, so a record that is lost or attached to the wrong
        // label shows: window-7 must come back with x equal to -7.
        text += "\"" + label + "\": " + record_with("x", std::to_string(-i)) + "   ";
        expected.put(label, make(1, 2, -i, 4, 5, 6, false, true, true, false));
    }
    // An ignored value that by itself spans several buffers.
    text += ",\"big\":" + record_with("width", "1,\"note\":\"" + std::string(3 * kReadBufferSize, 'a') + "\"");
    // The long note is an unknown key, so nothing of it may reach the table.
    expected.put("big", kSmall);
    text += "}";
    // The note alone fills three buffers, and the rest of the text must fill more than one. If
    // kReadBufferSize grew too large for that, the test would stop here rather than quietly check
    // less.
    ASSERT_GT(text.size(), 4 * kReadBufferSize);
    put(dir_ / ".window-state.json", text);
    auto parsed = read_state_file(dir_ / ".window-state.json");
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(*parsed, expected);
}

TEST_F(StateFileOnDisk, MissingOrUnreadableFilesGiveNothing) {
    EXPECT_FALSE(read_state_file(dir_ / "absent.json").has_value());
    EXPECT_FALSE(read_state_file(dir_).has_value());  // a folder cannot be read as a file
    // Well-formed JSON whose record lacks one key. The caller gets the same empty result as for an
    // absent file and cannot tell the two apart.
    put(dir_ / "broken.json", "{\"main\":" + without_key("y") + "}");
    EXPECT_FALSE(read_state_file(dir_ / "broken.json").has_value());
}

// A valid file for "main" padded with blanks before its final brace to exactly `size` bytes.
std::string valid_file_of_size(std::size_t size) {
    std::string text = kMainPretty;
    // The size must be at least that of kMainPretty. A smaller one would make the unsigned
    // subtraction wrap to a huge count, and insert would throw.
    text.insert(text.size() - 1, size - text.size(), ' ');
    return text;
}

TEST_F(StateFileOnDisk, ReadsOnlyARegularFileOfAtMostOneMebibyte) {
    const fs::path file = dir_ / ".window-state.json";
    struct Case {
        const char* name;
        // An ASSERT that fails inside one of these returns from the lambda only, so the checks
        // after the call still run.
        std::function<void()> make;
        bool read;
    };
    // Links are followed, and the kind of file they lead to decides. The limit is inclusive:
    // kMaxFileSize bytes are read and one more is refused. The character device delivers bytes
    // without end, so a reader waiting for its end would never finish.
    const std::vector<Case> cases = {
        {"a file of exactly the limit", [&] { put(file, valid_file_of_size(kMaxFileSize)); }, true},
        {"a file one byte over the limit", [&] { put(file, valid_file_of_size(kMaxFileSize + 1)); }, false},
        {"a link to a valid file",
         [&] {
             put(dir_ / "target", kMainPretty);
             fs::create_symlink(dir_ / "target", file);
         },
         true},
        // Opened the usual way, a pipe without a writer would never let the reader go on.
        {"a named pipe", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }, false},
        {"a link to a named pipe",
         [&] {
             ASSERT_EQ(::mkfifo((dir_ / "pipe").c_str(), 0600), 0);
             fs::create_symlink(dir_ / "pipe", file);
         },
         false},
        {"a folder", [&] { fs::create_directory(file); }, false},
        {"a character device", [&] { fs::create_symlink("/dev/zero", file); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty folder, since mkfifo, create_symlink and create_directory
        // need the name to be free.
        for (const auto& entry : fs::directory_iterator(dir_)) fs::remove_all(entry.path());
        c.make();
        auto table = read_state_file(file);
        EXPECT_EQ(table.has_value(), c.read);
        if (table) {
            // The padding is only white space between tokens, so the padded file must give the
            // same table as the plain one.
            EXPECT_EQ(*table, table_of({{"main", kMainRecord}}));
        }
    }
}

TEST_F(StateFileOnDisk, WritingLeavesAnythingButARegularFileAtThePathAlone) {
    const fs::path file = dir_ / ".window-state.json";
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    // Nobody reads from the pipe, and opening one for writing normally waits for a reader. The
    // call has to return false instead of hanging.
    EXPECT_FALSE(write_state_file(file, table_of({{"main", kSmall}})));
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(file)));
    EXPECT_EQ(names_in(dir_), std::vector<std::string>{".window-state.json"});

    // A link to a pipe is left as well; a link to a regular file is replaced like the file.
    fs::remove(file);
    ASSERT_EQ(::mkfifo((dir_ / "pipe").c_str(), 0600), 0);
    fs::create_symlink(dir_ / "pipe", file);
    EXPECT_FALSE(write_state_file(file, {}));
    // symlink_status looks at the link itself; status would follow it and report the pipe.
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(file)));
    // Removes only the link, so the pipe stays behind and appears in the final listing.
    fs::remove(file);
    put(dir_ / "target", "old");
    fs::create_symlink(dir_ / "target", file);
    EXPECT_TRUE(write_state_file(file, {}));
    EXPECT_EQ(slurp(file), "{}");
    EXPECT_EQ(names_in(dir_), (std::vector<std::string>{".window-state.json", "pipe", "target"}));
}

struct WriteCase {
    const char* name;
    StateTable table;
    std::string bytes;
};

TEST(StateFileWriter, WritesTheExactLayout) {
    // The layout is fixed to the byte: two spaces for each level, one space after a colon, no
    // newline at the end, and an empty table as just two braces. The aux record holds extreme
    // values, so a width of 4294967295 printed through a signed type would come out as -1 and
    // fail.
    const std::vector<WriteCase> cases = {
        {"empty table", {}, "{}"},
        {"one record", table_of({{"main", kMainRecord}}), kMainPretty},
        {"two records in table order",
         table_of({{"main", make(1, 2, 3, 4, 5, 6, false, true, true, false)},
                   {"aux", make(4294967295u, 0, std::numeric_limits<std::int32_t>::min(), -1, 0,
                                std::numeric_limits<std::int32_t>::max(), true, false, false, true)}}),
         "{\n"
         "  \"main\": {\n"
         "    \"width\": 1,\n"
         "    \"height\": 2,\n"
         "    \"x\": 3,\n"
         "    \"y\": 4,\n"
         "    \"prev_x\": 5,\n"
         "    \"prev_y\": 6,\n"
         "    \"maximized\": false,\n"
         "    \"visible\": true,\n"
         "    \"decorated\": true,\n"
         "    \"fullscreen\": false\n"
         "  },\n"
         "  \"aux\": {\n"
         "    \"width\": 4294967295,\n"
         "    \"height\": 0,\n"
         "    \"x\": -2147483648,\n"
         "    \"y\": -1,\n"
         "    \"prev_x\": 0,\n"
         "    \"prev_y\": 2147483647,\n"
         "    \"maximized\": true,\n"
         "    \"visible\": false,\n"
         "    \"decorated\": false,\n"
         "    \"fullscreen\": true\n"
         "  }\n"
         "}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(serialize_state(c.table), c.bytes);
    }
}

TEST(StateFileWriter, EscapesLabelsAsJsonStrings) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"main", "\"main\""},
        {"a\"b", "\"a\\\"b\""},
        {"a\\b", "\"a\\\\b\""},
        {"a/b", "\"a/b\""},
        {"\b\f\n\r\t", "\"\\b\\f\\n\\r\\t\""},
        {std::string("\x01\x1f\0", 3), "\"\\u0001\\u001f\\u0000\""},
        {"\x7f", "\"\x7f\""},
        {"fen\xc3\xaatre \xf0\x9f\x98\x80", "\"fen\xc3\xaatre \xf0\x9f\x98\x80\""},
    };
    for (const auto& [label, quoted] : cases) {
        SCOPED_TRACE(quoted);
        const std::string text = serialize_state(table_of({{label, kSmall}}));
        // The 4 counts the opening brace, the newline and the two spaces before the label. For
        // main, whose quoted form has 6 characters, the first 10 bytes are compared.
        EXPECT_EQ(text.substr(0, 4 + quoted.size()), "{\n  " + quoted);
        auto back = parse_state(text);
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(*back, table_of({{label, kSmall}}));
    }
}

TEST(StateFileWriter, RoundTripsEveryAcceptedFile) {
    for (const auto& c : accept_cases()) {
        SCOPED_TRACE(c.name);
        auto first = parse_state(c.text);
        ASSERT_TRUE(first.has_value());
        // The output is not compared with the input text, because an array form, another key order
        // or unknown keys do not survive. The table must survive, and writing it a second time
        // must give the same bytes.
        const std::string written = serialize_state(*first);
        auto second = parse_state(written);
        ASSERT_TRUE(second.has_value());
        EXPECT_EQ(*second, *first);
        EXPECT_EQ(serialize_state(*second), written);
    }
}

// Random tables from a fixed seed: labels from ASCII, control characters, quotes,
// backslashes and multi-byte characters; every field over its whole range.
TEST(StateFileWriter, RoundTripsRandomTables) {
    std::mt19937 random(20261219);
    // The NUL is built with an explicit count, since a plain literal holding only a NUL would turn
    // into an empty string.
    const std::vector<std::string> pieces = {"main",
                                             "a",
                                             "Z",
                                             " ",
                                             "\"",
                                             "\\",
                                             "/",
                                             "\n",
                                             "\t",
                                             std::string(1, '\0'),
                                             "\x01",
                                             "\x1f",
                                             "\x7f",
                                             "\xc3\xa9",
                                             "\xe2\x80\xa8",
                                             "\xf0\x9f\x98\x80"};
    // Draws an index from 0 to n - 1. n must not be 0, because the subtraction would wrap.
    auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
    auto u32 = [&] { return std::uniform_int_distribution<std::uint32_t>()(random); };
    // The lower bound is given because the distribution starts at 0 by default and would never
    // draw a negative number.
    auto i32 = [&] {
        return std::uniform_int_distribution<std::int32_t>(std::numeric_limits<std::int32_t>::min())(random);
    };
    auto flag = [&] { return pick(2) == 1; };
    for (int round = 0; round < 300; ++round) {
        StateTable table;
        // Draws 0 to 5 records, and below 0 to 7 pieces for a label, so empty tables, empty labels
        // and repeated labels can all occur.
        for (std::size_t n = pick(6); n > 0; --n) {
            std::string label;
            for (std::size_t k = pick(8); k > 0; --k) label += pieces[pick(pieces.size())];
            // Braces keep the draws in order, so the tables are the same with every compiler.
            table.put(label, WindowRecord{u32(), u32(), i32(), i32(), i32(), i32(), flag(), flag(), flag(), flag()});
        }
        SCOPED_TRACE("round " + std::to_string(round));
        const std::string written = serialize_state(table);
        const auto back = parse_state(written);
        ASSERT_TRUE(back.has_value()) << written;
        EXPECT_EQ(*back, table);
        EXPECT_EQ(serialize_state(*back), written);
    }
}

TEST_F(StateFileOnDisk, WritingCreatesTheFolderAndLeavesOnlyTheFile) {
    // Neither a nor b exists yet, so the writer has to create both levels.
    const fs::path file = dir_ / "a" / "b" / ".window-state.json";
    const StateTable table = table_of({{"main", kMainRecord}});
    ASSERT_TRUE(write_state_file(file, table));
    EXPECT_EQ(slurp(file), kMainPretty);
    EXPECT_EQ(names_in(file.parent_path()), std::vector<std::string>{".window-state.json"});
    auto back = read_state_file(file);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, table);
}

TEST_F(StateFileOnDisk, WritingReplacesTheOldFileInsteadOfRewritingIt) {
    const fs::path file = dir_ / ".window-state.json";
    put(file, "old contents");
    // A second name for the old file: an in-place rewrite would change what it shows.
    fs::create_hard_link(file, dir_ / "old-link");
    ASSERT_TRUE(write_state_file(file, {}));
    EXPECT_EQ(slurp(file), "{}");
    // Both names led to the same file before the write. The old text under the second name shows
    // that the path now leads to a new file and that the old one was not touched.
    EXPECT_EQ(slurp(dir_ / "old-link"), "old contents");
    EXPECT_EQ(names_in(dir_), (std::vector<std::string>{".window-state.json", "old-link"}));
}

TEST_F(StateFileOnDisk, AFailedWriteLeavesNoTraceAndKeepsTheOldFile) {
    // The folder cannot be made: a file stands where it should be.
    put(dir_ / "blocker", "x");
    EXPECT_FALSE(write_state_file(dir_ / "blocker" / ".window-state.json", {}));
    EXPECT_EQ(slurp(dir_ / "blocker"), "x");

    // The target is a folder: the rename fails and the temporary file is removed.
    fs::create_directory(dir_ / "taken");
    put(dir_ / "taken" / "inside", "kept");
    EXPECT_FALSE(write_state_file(dir_ / "taken", table_of({{"main", kSmall}})));
    EXPECT_EQ(slurp(dir_ / "taken" / "inside"), "kept");
    // A temporary file left beside either target would appear in this listing.
    EXPECT_EQ(names_in(dir_), (std::vector<std::string>{"blocker", "taken"}));

    EXPECT_FALSE(write_state_file(".window-state.json", {}));  // no folder at all
}

TEST_F(StateFileOnDisk, AWriteThatRunsOutOfSpaceKeepsTheOldFile) {
    const fs::path file = dir_ / ".window-state.json";
    // Planted before the limit is lowered, because kMainPretty is itself longer than 64 bytes.
    put(file, kMainPretty);
    // A file size limit stands in for a full disk: writes past it fail.
    struct rlimit before {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    // Writing past the limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored, the write call returns an error that the writer can handle.
    auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = before;
    // Only the soft limit is lowered. The hard limit stays, so the old value can be set again
    // without special rights. Two records need far more than 64 bytes, so the write is sure to run
    // into the limit.
    small.rlim_cur = 64;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // The result is kept and checked only after the limit is lifted. The limit holds for the whole
    // process, so output that the test framework writes to a file would be cut off too.
    const bool written = write_state_file(file, table_of({{"main", kSmall}, {"aux", kSmall}}));
    ::setrlimit(RLIMIT_FSIZE, &before);
    // Comes after the limit is restored; in the other order, a write in between could still end
    // the process.
    std::signal(SIGXFSZ, old_handler);
    EXPECT_FALSE(written);
    // The old file is intact to the last byte, so the failed output never reached the path itself.
    EXPECT_EQ(slurp(file), kMainPretty);
    EXPECT_EQ(names_in(dir_), std::vector<std::string>{".window-state.json"});
}

}  // namespace
}  // namespace qel::window_state
