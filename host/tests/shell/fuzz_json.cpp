// libFuzzer target for the endpoint's JSON reader, which takes every call body: any
// input is refused or read, never crashes; only valid UTF-8 is accepted; what is read
// comes back equal through the writer, whose output is valid UTF-8, safe in a script
// (no raw control characters, U+2028 or U+2029) and written the same way again; a
// nesting limit admits exactly the texts nested no deeper than it.
#include <glib.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "shell/json.hpp"

namespace {

bool valid_utf8(std::string_view text) { return g_utf8_validate_len(text.data(), text.size(), nullptr); }

bool script_safe(std::string_view text) {
    for (unsigned char c : text)
        if (c < 0x20) return false;
    return text.find("\u2028") == std::string_view::npos && text.find("\u2029") == std::string_view::npos;
}

std::size_t depth(const qel::shell::Json& value) {
    std::size_t deepest = 0;
    if (value.is_array())
        for (const auto& item : value.as_array()) deepest = std::max(deepest, depth(item));
    else if (value.is_object())
        for (const auto& [key, item] : value.as_object()) deepest = std::max(deepest, depth(item));
    else
        return 0;
    return deepest + 1;
}

// How deep the text's arrays and objects nest, every value counted: a member that a
// later one of the same key replaces is gone from the parsed value but was read all
// the same. Counted on the text itself, apart from the parser; only for text that
// parsed, so every bracket outside a string is one.
std::size_t text_depth(std::string_view text) {
    std::size_t open = 0, deepest = 0;
    bool in_string = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (in_string) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                in_string = false;
        } else if (c == '"') {
            in_string = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++open);
        } else if (c == ']' || c == '}') {
            --open;
        }
    }
    return deepest;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using qel::shell::Json;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto value = Json::parse(text);
    if (!value) return 0;
    if (!valid_utf8(text)) __builtin_trap();
    const std::size_t nesting = text_depth(text);
    if (nesting > 64 || depth(*value) > nesting) __builtin_trap();

    const std::string written = value->dump();
    if (!valid_utf8(written) || !script_safe(written)) __builtin_trap();
    const auto again = Json::parse(written);
    if (!again || !(*again == *value)) __builtin_trap();
    if (again->dump() != written) __builtin_trap();

    // A tighter nesting limit refuses exactly the texts nested deeper than it, and
    // what it admits is the same value, no deeper than the limit.
    const std::size_t limit = size == 0 ? 0 : data[0] % 8;
    const auto limited = Json::parse(text, limit);
    if (limited.has_value() != (nesting <= limit)) __builtin_trap();
    if (limited && (depth(*limited) > limit || !(*limited == *value))) __builtin_trap();
    return 0;
}
