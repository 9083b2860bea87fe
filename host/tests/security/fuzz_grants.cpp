// libFuzzer target for the grant resolver. The input is fields split at NUL bytes: a
// window pattern, a window label, a web view pattern (none when empty), the calling
// origin, the called command, a field that makes the capability non-local when not
// empty, and up to three more permission identifiers. A bad pattern or identifier is refused with
// std::invalid_argument and nothing else; a compiled pattern matches exactly what a
// plain table walk over its tokens matches; an accepted identifier has the form
// "core:<group>:allow-<name>" and names its command; resolved grants are sorted and
// one per command; a call is allowed exactly when a grant for it matches its window
// and it comes from the host's own origin.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "security/glob.hpp"
#include "security/grants.hpp"

namespace {

using qel::GlobPattern;

bool token_takes(const GlobPattern::Token& token, unsigned char c) {
    if (const auto* literal = std::get_if<GlobPattern::Literal>(&token))
        return static_cast<unsigned char>(literal->c) == c;
    if (const auto* set = std::get_if<GlobPattern::Set>(&token)) {
        const bool in = std::any_of(set->ranges.begin(), set->ranges.end(),
                                    [&](const auto& range) { return range.first <= c && c <= range.second; });
        return in != set->negated;
    }
    return std::holds_alternative<GlobPattern::AnyOne>(token);
}

// fits[t][s]: tokens from t on match the text from s on.
bool reference_match(const std::vector<GlobPattern::Token>& tokens, std::string_view text) {
    std::vector<std::vector<char>> fits(tokens.size() + 1, std::vector<char>(text.size() + 1, 0));
    fits[tokens.size()][text.size()] = 1;
    for (std::size_t t = tokens.size(); t-- > 0;) {
        const bool run = std::holds_alternative<GlobPattern::AnyRun>(tokens[t]);
        for (std::size_t s = text.size() + 1; s-- > 0;) {
            if (run)
                fits[t][s] = fits[t + 1][s] || (s < text.size() && fits[t][s + 1]);
            else
                fits[t][s] = s < text.size() && token_takes(tokens[t], static_cast<unsigned char>(text[s])) &&
                             fits[t + 1][s + 1];
        }
    }
    return fits[0][0];
}

std::optional<GlobPattern> compile(const std::string& pattern) {
    try {
        return GlobPattern::compile(pattern);
    } catch (const std::invalid_argument&) {
        return std::nullopt;
    }
}

bool matches_any(const std::vector<GlobPattern>& patterns, std::string_view label) {
    return std::any_of(patterns.begin(), patterns.end(),
                       [&](const GlobPattern& p) { return reference_match(p.tokens(), label); });
}

void check_identifier(const std::string& text) {
    qel::PermissionIdentifier id;
    try {
        id = qel::check_permission_identifier(text);
    } catch (const std::invalid_argument&) {
        return;
    }
    if (id.text != text || text.size() > qel::max_permission_identifier_length) __builtin_trap();
    if (text != "core:" + id.group + ":allow-" + id.name) __builtin_trap();
    std::string snake = id.name;
    std::replace(snake.begin(), snake.end(), '-', '_');
    if (qel::permission_command(id) != "plugin:" + id.group + "|" + snake) __builtin_trap();
}

std::vector<std::string> fields(std::string_view text, std::size_t count) {
    std::vector<std::string> out;
    while (out.size() + 1 < count) {
        const std::size_t end = text.find('\0');
        if (end == text.npos) break;
        out.emplace_back(text.substr(0, end));
        text.remove_prefix(end + 1);
    }
    out.emplace_back(text);
    out.resize(count);
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto field = fields(std::string_view(reinterpret_cast<const char*>(data), size), 9);
    const std::string& pattern = field[0];
    const std::string& label = field[1];
    const std::string& origin = field[3];
    const std::string& command = field[4];

    const auto compiled = compile(pattern);
    if (compiled) {
        if (compiled->text() != pattern) __builtin_trap();
        if (compiled->matches(label) != reference_match(compiled->tokens(), label)) __builtin_trap();
    }

    qel::CapabilityGrant capability = qel::console_capability();
    capability.windows = {pattern};
    if (!field[2].empty()) capability.webviews = {field[2]};
    capability.local = field[5].empty();
    for (std::size_t i = 6; i < field.size(); ++i) {
        if (field[i].empty()) continue;
        capability.permissions.push_back(field[i]);
        check_identifier(field[i]);
    }

    std::vector<qel::CommandGrant> grants;
    try {
        grants = qel::resolve_grants(capability);
    } catch (const std::invalid_argument&) {
        return 0;
    }
    if (!compiled) __builtin_trap();  // a bad window pattern must stop the resolver
    for (std::size_t i = 1; i < grants.size(); ++i)
        if (!(grants[i - 1].command < grants[i].command)) __builtin_trap();

    for (const std::string& called : {command, grants.empty() ? command : grants.front().command}) {
        bool expected = false;
        for (const auto& grant : grants)
            if (grant.command == called && grant.local && origin == "qel://localhost" &&
                matches_any(grant.windows, label) && (grant.webviews.empty() || matches_any(grant.webviews, label)))
                expected = true;
        if (qel::check_command(grants, qel::CommandCall{called, label, origin}) != expected) __builtin_trap();
    }
    return 0;
}
