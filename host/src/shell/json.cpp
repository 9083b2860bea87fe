/*
 * Reads JSON text into Json values and writes such values back as compact text. Parsing is one
 * pass of recursive descent over a borrowed view: the parse methods share a single read position,
 * start on the first character of their construct and leave the position just past it. A failure
 * at any depth travels up as nullopt through every caller, so no partial value gets out. Writing
 * walks the value recursively and appends to one string. The grammar is strict: trailing commas,
 * leading zeros and raw control characters in strings are refused.
 */
#include "shell/json.hpp"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <unordered_map>

#include "text/hex.hpp"
#include "text/utf8.hpp"

namespace qel::shell {

// Gives null both for a missing key and for a value that is no object. The pointer leads into this
// value's own members, so it must not outlive them or be kept across a change to them.
const Json* Json::find(std::string_view key) const {
    if (!is_object()) return nullptr;
    const Object& members = as_object();
    // Searched from the back, so that the last member wins if an object not made by the parser
    // holds a key twice.
    for (auto it = members.rbegin(); it != members.rend(); ++it)
        if (it->first == key) return &it->second;
    return nullptr;
}

namespace {

// Serves for one document: after a failure the position stays wherever reading stopped, so a
// parser is not reused.
class Parser {
public:
    Parser(std::string_view text, std::size_t max_depth) : text_(text), max_depth_(max_depth) {}

    std::optional<Json> document() {
        skip_space();
        std::optional<Json> value = parse_value(0);
        if (!value) return std::nullopt;
        skip_space();
        // Anything but white space after the value fails the whole text, as in "1 2" or "truex".
        if (pos_ != text_.size()) return std::nullopt;
        return value;
    }

private:
    std::string_view text_;
    std::size_t max_depth_;
    std::size_t pos_ = 0;

    bool at_end() const { return pos_ >= text_.size(); }
    // Does not check the range; callers test at_end() first.
    char peek() const { return text_[pos_]; }

    void skip_space() {
        while (!at_end() && (peek() == ' ' || peek() == '\t' || peek() == '\n' || peek() == '\r')) ++pos_;
    }

    bool literal(std::string_view word) {
        // Near the end of the text substr gives a shorter piece, which then differs from the word.
        // What follows the word is left to the caller, which expects a comma, a closing bracket or
        // the end.
        if (text_.substr(pos_, word.size()) != word) return false;
        pos_ += word.size();
        return true;
    }

    // The depth is the number of containers already open around this value; just objects and
    // arrays add to it.
    std::optional<Json> parse_value(std::size_t depth) {
        if (at_end()) return std::nullopt;
        switch (peek()) {
            case '{':
                return parse_object(depth + 1);
            case '[':
                return parse_array(depth + 1);
            case '"': {
                std::optional<std::string> text = parse_string();
                if (!text) return std::nullopt;
                return Json(std::move(*text));
            }
            case 't':
                return literal("true") ? std::optional<Json>(Json(true)) : std::nullopt;
            case 'f':
                return literal("false") ? std::optional<Json>(Json(false)) : std::nullopt;
            case 'n':
                return literal("null") ? std::optional<Json>(Json(nullptr)) : std::nullopt;
            // Any other character lands here too, and parse_number refuses it unless it is a minus
            // sign or a digit.
            default:
                return parse_number();
        }
    }

    std::optional<Json> parse_object(std::size_t depth) {
        // Bounds the recursion, and with it the stack a hostile or broken text can use. With a
        // limit of 2, "[[1]]" passes and "[[[1]]]" fails on its third bracket, before anything
        // inside it is read.
        if (depth > max_depth_) return std::nullopt;
        ++pos_;  // '{'
        Json::Object members;
        // Where each key sits, so that a body of many members is not read in
        // quadratic time on the event loop.
        std::unordered_map<std::string, std::size_t> index;
        skip_space();
        if (!at_end() && peek() == '}') {
            ++pos_;
            return Json(std::move(members));
        }
        for (;;) {
            skip_space();
            // After a comma a key must follow, so "{"a":1,}" stops here.
            if (at_end() || peek() != '"') return std::nullopt;
            std::optional<std::string> key = parse_string();
            if (!key) return std::nullopt;
            skip_space();
            if (at_end() || peek() != ':') return std::nullopt;
            ++pos_;
            skip_space();
            std::optional<Json> value = parse_value(depth);
            if (!value) return std::nullopt;
            // A repeated key keeps its first place but takes the last value: {"a":1,"b":2,"a":3}
            // becomes a = 3, b = 2. The index takes a copy of the key, because the key itself is
            // moved into the members just after.
            auto [at, fresh] = index.try_emplace(*key, members.size());
            if (fresh)
                members.emplace_back(std::move(*key), std::move(*value));
            else
                members[at->second].second = std::move(*value);
            skip_space();
            if (at_end()) return std::nullopt;
            if (peek() == ',') {
                ++pos_;
                continue;
            }
            if (peek() == '}') {
                ++pos_;
                return Json(std::move(members));
            }
            return std::nullopt;
        }
    }

    std::optional<Json> parse_array(std::size_t depth) {
        if (depth > max_depth_) return std::nullopt;
        ++pos_;  // '['
        Json::Array items;
        skip_space();
        if (!at_end() && peek() == ']') {
            ++pos_;
            return Json(std::move(items));
        }
        for (;;) {
            skip_space();
            // For "[1,]" this meets the closing bracket, which starts no value, and the array is
            // refused.
            std::optional<Json> value = parse_value(depth);
            if (!value) return std::nullopt;
            items.push_back(std::move(*value));
            skip_space();
            if (at_end()) return std::nullopt;
            if (peek() == ',') {
                ++pos_;
                continue;
            }
            if (peek() == ']') {
                ++pos_;
                return Json(std::move(items));
            }
            return std::nullopt;
        }
    }

    static bool is_digit(char c) { return c >= '0' && c <= '9'; }

    // Walks the JSON grammar by hand first, because from_chars alone would also take forms JSON
    // forbids, such as "1." or "inf". The conversion then gets exactly the characters walked over.
    std::optional<Json> parse_number() {
        std::size_t start = pos_;
        if (!at_end() && peek() == '-') ++pos_;
        if (at_end()) return std::nullopt;
        // A leading zero stands alone: for "01" the number ends after the 0, and the caller
        // refuses the 1 it finds next.
        if (peek() == '0') {
            ++pos_;
        } else if (is_digit(peek())) {
            while (!at_end() && is_digit(peek())) ++pos_;
        } else {
            return std::nullopt;
        }
        if (!at_end() && peek() == '.') {
            ++pos_;
            if (at_end() || !is_digit(peek())) return std::nullopt;
            while (!at_end() && is_digit(peek())) ++pos_;
        }
        if (!at_end() && (peek() == 'e' || peek() == 'E')) {
            ++pos_;
            if (!at_end() && (peek() == '+' || peek() == '-')) ++pos_;
            if (at_end() || !is_digit(peek())) return std::nullopt;
            while (!at_end() && is_digit(peek())) ++pos_;
        }
        double value = 0;
        const char* first = text_.data() + start;
        const char* last = text_.data() + pos_;
        auto [end, ec] = std::from_chars(first, last, value);
        // A number too large for a double, such as 1e999, fails the text instead of turning into
        // infinity.
        if (ec != std::errc() || end != last || !std::isfinite(value)) return std::nullopt;
        return Json(value);
    }

    std::optional<std::uint32_t> hex4() {
        // The position never passes the end of the text, so this subtraction cannot wrap round.
        if (text_.size() - pos_ < 4) return std::nullopt;
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            int digit = hex_value(text_[pos_++]);
            if (digit < 0) return std::nullopt;
            value = (value << 4) | static_cast<std::uint32_t>(digit);
        }
        return value;
    }

    // One UTF-8 sequence starting at pos_, checked (no overlongs, no
    // surrogates, nothing above U+10FFFF).
    bool copy_utf8(std::string& out) {
        auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text_[i]); };
        unsigned char lead = byte(pos_);
        std::size_t length;
        std::uint32_t cp;
        // C0 and C1 could begin just overlong forms and F5 upwards just values past U+10FFFF, so
        // the ranges leave them out; a stray continuation byte fails here too.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            cp = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            cp = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            cp = lead & 0x07;
        } else
            return false;
        if (text_.size() - pos_ < length) return false;
        for (std::size_t i = 1; i < length; ++i) {
            unsigned char next = byte(pos_ + i);
            if ((next & 0xC0) != 0x80) return false;
            // Each continuation byte adds six bits: E2 82 AC starts as 2, becomes 0x82 and then
            // 0x20AC, the euro sign.
            cp = (cp << 6) | (next & 0x3F);
        }
        // Catches what the lead byte cannot show: E0 80 80 decodes to 0, below the 0x800 where
        // three bytes begin, and ED A0 80 to the surrogate 0xD800.
        if ((length == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) ||
            (length == 4 && (cp < 0x10000 || cp > 0x10FFFF)))
            return false;
        out.append(text_.substr(pos_, length));
        pos_ += length;
        return true;
    }

    std::optional<std::string> parse_string() {
        ++pos_;  // '"'
        std::string out;
        for (;;) {
            if (at_end()) return std::nullopt;
            unsigned char c = static_cast<unsigned char>(peek());
            if (c == '"') {
                ++pos_;
                return out;
            }
            if (c < 0x20) return std::nullopt;
            // copy_utf8 moves the position past the whole sequence itself, hence the continue
            // before the step below.
            if (c >= 0x80) {
                if (!copy_utf8(out)) return std::nullopt;
                continue;
            }
            ++pos_;
            if (c != '\\') {
                out += static_cast<char>(c);
                continue;
            }
            if (at_end()) return std::nullopt;
            char escape = text_[pos_++];
            switch (escape) {
                case '"':
                    out += '"';
                    break;
                case '\\':
                    out += '\\';
                    break;
                case '/':
                    out += '/';
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'u': {
                    std::optional<std::uint32_t> unit = hex4();
                    if (!unit) return std::nullopt;
                    std::uint32_t cp = *unit;
                    if (cp >= 0xD800 && cp <= 0xDBFF && text_.substr(pos_, 2) == "\\u") {
                        std::size_t mark = pos_;
                        pos_ += 2;
                        std::optional<std::uint32_t> low = hex4();
                        if (!low) return std::nullopt;
                        if (*low >= 0xDC00 && *low <= 0xDFFF) {
                            // Each half carries ten bits: D83D and DE00 give 0x10000 + (0x3D <<
                            // 10) + 0x200 = 0x1F600.
                            cp = 0x10000 + ((cp - 0xD800) << 10) + (*low - 0xDC00);
                        } else {
                            pos_ = mark;  // the next escape stands on its own
                        }
                    }
                    // A lone surrogate has no UTF-8 form.
                    if (cp >= 0xD800 && cp <= 0xDFFF) cp = 0xFFFD;
                    append_utf8(out, cp);
                    break;
                }
                default:
                    return std::nullopt;
            }
        }
    }
};

// Bytes from 0x80 up are copied unchecked, so the output is valid UTF-8 just when the string is.
void dump_string(std::string& out, const std::string& text) {
    static const char* hex = "0123456789abcdef";
    out += '"';
    for (std::size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            default:
                if (c < 0x20) {
                    out += "\\u00";
                    out += hex[c >> 4];
                    out += hex[c & 0xF];
                } else if (c == 0xE2 && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x80 &&
                           (static_cast<unsigned char>(text[i + 2]) == 0xA8 ||
                            static_cast<unsigned char>(text[i + 2]) == 0xA9)) {
                    // E2 80 A8 and E2 80 A9 are the line and paragraph separators. JSON allows
                    // them raw, but JavaScript before ES2019 ended a line at them inside a string
                    // literal. The loop's own step adds the third byte to the two skipped here.
                    out += static_cast<unsigned char>(text[i + 2]) == 0xA8 ? "\\u2028" : "\\u2029";
                    i += 2;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    out += '"';
}

// Recurses once per nested container with no limit of its own; a parsed value is already bounded
// by the parser's depth.
void dump_value(std::string& out, const Json& value) {
    if (value.is_null()) {
        out += "null";
    } else if (value.is_bool()) {
        out += value.as_bool() ? "true" : "false";
    } else if (value.is_number()) {
        double number = value.as_number();
        // Must come before the cast below, which is undefined for NaN and infinity.
        if (!std::isfinite(number)) {
            out += "null";  // as JSON.stringify does
        } else if (number == std::trunc(number) && std::fabs(number) <= 9007199254740992.0) {
            // Whole numbers print without a fraction or exponent, 3.0 as 3. The bound is 2^53: up
            // to there a double holds each integer exactly, and the cast to 64 bits cannot
            // overflow.
            out += std::to_string(static_cast<std::int64_t>(number));
        } else {
            char buffer[64];
            // Without a precision to_chars writes the shortest text that reads back as the same
            // double, so 0.1 stays 0.1.
            auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, number);
            out.append(buffer, ec == std::errc() ? end : buffer);
        }
    } else if (value.is_string()) {
        dump_string(out, value.as_string());
    } else if (value.is_array()) {
        out += '[';
        bool first = true;
        for (const Json& item : value.as_array()) {
            if (!first) out += ',';
            first = false;
            dump_value(out, item);
        }
        out += ']';
    } else {
        out += '{';
        bool first = true;
        for (const auto& [key, item] : value.as_object()) {
            if (!first) out += ',';
            first = false;
            dump_string(out, key);
            out += ':';
            dump_value(out, item);
        }
        out += '}';
    }
}

}  // namespace

// The result holds its own copies of the strings, so the text need live just for the call.
std::optional<Json> Json::parse(std::string_view text, std::size_t max_depth) {
    return Parser(text, max_depth).document();
}

std::string Json::dump() const {
    std::string out;
    dump_value(out, *this);
    return out;
}

}  // namespace qel::shell
