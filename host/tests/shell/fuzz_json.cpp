// libFuzzer target for the endpoint's JSON reader, which takes every call body: any
// input is refused or read, never crashes; only valid UTF-8 is accepted; what is read
// comes back equal through the writer, whose output is valid UTF-8, safe in a script
// (no raw control characters, U+2028 or U+2029) and written the same way again; a
// nesting limit admits exactly the texts nested no deeper than it, the default one
// included.
#include <glib.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "shell/json.hpp"

namespace {

using qel::shell::Json;

// The reader's default nesting limit, and one well past it under which a text the
// default refuses is read all the same, to show it was refused for its depth alone.
constexpr std::size_t default_limit = 64;
constexpr std::size_t deep_limit = 2 * default_limit;

bool valid_utf8(std::string_view text) { return g_utf8_validate_len(text.data(), text.size(), nullptr); }

bool script_safe(std::string_view text) {
    for (unsigned char c : text)
        if (c < 0x20) return false;
    return text.find("\u2028") == std::string_view::npos && text.find("\u2029") == std::string_view::npos;
}

std::size_t depth(const Json& value) {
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

// The text under a limit: read exactly when it is nested no deeper, and then as the
// same value.
void check_limit(std::string_view text, std::size_t nesting, const Json& value, std::size_t limit) {
    const auto limited = Json::parse(text, limit);
    if (limited.has_value() != (nesting <= limit)) __builtin_trap();
    if (limited && (depth(*limited) > limit || !(*limited == value))) __builtin_trap();
}

// Its own depth and one below it: where a reader off by one at that limit differs.
void check_own_depth(std::string_view text, std::size_t nesting, const Json& value) {
    check_limit(text, nesting, value, nesting);
    if (nesting > 0) check_limit(text, nesting, value, nesting - 1);
}

// The text under every limit from none to past the default, then, down the value's
// deepest branch, each container written on its own at its own depth and one below:
// a text nested n deep tries a reader off by one at every limit up to n.
void check_limits(std::string_view text, std::size_t nesting, const Json& value) {
    for (std::size_t limit = 0; limit <= default_limit + 1; ++limit) check_limit(text, nesting, value, limit);
    check_own_depth(text, nesting, value);
    for (const Json* part = &value; part->is_array() || part->is_object();) {
        const Json* deepest = nullptr;
        std::size_t deepest_depth = 0;
        auto consider = [&](const Json& item) {
            const std::size_t item_depth = depth(item);
            if (deepest && item_depth <= deepest_depth) return;
            deepest = &item;
            deepest_depth = item_depth;
        };
        if (part->is_array())
            for (const auto& item : part->as_array()) consider(item);
        else
            for (const auto& [key, item] : part->as_object()) consider(item);
        if (!deepest) break;
        part = deepest;
        check_own_depth(part->dump(), deepest_depth, *part);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto value = Json::parse(text);
    const bool within_default = value.has_value();
    if (!value) value = Json::parse(text, deep_limit);
    if (!value) return 0;
    if (!valid_utf8(text)) __builtin_trap();
    // The default limit refuses exactly the texts nested deeper than it.
    const std::size_t nesting = text_depth(text);
    if (within_default != (nesting <= default_limit) || nesting > deep_limit) __builtin_trap();
    if (depth(*value) > nesting) __builtin_trap();

    const std::string written = value->dump();
    if (!valid_utf8(written) || !script_safe(written)) __builtin_trap();
    const auto again = Json::parse(written, deep_limit);
    if (!again || !(*again == *value)) __builtin_trap();
    if (again->dump() != written) __builtin_trap();

    check_limits(text, nesting, *value);
    return 0;
}
