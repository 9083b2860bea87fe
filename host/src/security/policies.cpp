/*
 * Supplies two fixed content security policies and merges hash sources into a policy text.
 * complete_policy first runs every hash through require_hash_source, then cuts the policy at its
 * semicolons, splits each directive into tokens and writes them out again, with new hashes at the
 * end of the matching directive. A bad hash therefore throws before any output is built.
 */
#include "security/policies.hpp"

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace qel {

namespace {

// With no 'unsafe-inline' here, an inline script or style needs its hash added by complete_policy.
// The adjacent literals form one string, so each piece but the last must keep its "; " or two
// directives would merge.
constexpr std::string_view kProduction =
    "default-src 'self'; "
    "script-src 'self'; "
    "style-src 'self'; "
    "img-src 'self' blob: data:; "
    "connect-src ipc: http://ipc.localhost; "
    "object-src 'none'; "
    "base-uri 'none'; "
    "form-action 'none'";

// Browsers ignore 'unsafe-inline' in a source list that also holds a hash, so adding hashes to
// this policy would switch off its inline allowance.
constexpr std::string_view kDevelopment =
    "default-src 'self'; "
    "script-src 'self' 'unsafe-inline'; "
    "style-src 'self' 'unsafe-inline'; "
    "img-src 'self' blob: data: https://zelvo.example/assets/; "
    "connect-src 'self' ws://localhost:5176 http://127.0.0.1:4101 http://127.0.0.1:9100 ipc: http://ipc.localhost; "
    "frame-src blob:; "
    "object-src 'none'; "
    "base-uri 'none'; "
    "form-action 'none'";

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

// The tokens are views into text and must not outlive it. Blank text gives an empty list.
std::vector<std::string_view> split_tokens(std::string_view text) {
    std::vector<std::string_view> tokens;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && is_space(text[i])) ++i;
        std::size_t start = i;
        while (i < text.size() && !is_space(text[i])) ++i;
        if (i > start) tokens.push_back(text.substr(start, i - start));
    }
    return tokens;
}

bool same_name(std::string_view a, std::string_view b) {
    // The size test must come first, because std::equal reads as many characters from b as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
               return lower(x) == lower(y);
           });
}

bool is_base64_char(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

// A hash source goes into the header verbatim, so anything but the exact
// form would let it change the policy's meaning.
void require_hash_source(std::string_view source) {
    auto bad = [&] { throw std::invalid_argument("not a hash source: " + std::string(source)); };
    // Three characters are the two quotes and at least one between them; a lone quote would
    // otherwise count as both ends.
    if (source.size() < 3 || source.front() != '\'' || source.back() != '\'') bad();
    std::string_view inner = source.substr(1, source.size() - 2);
    std::size_t dash = inner.find('-');
    if (dash == std::string_view::npos) bad();
    std::string_view algorithm = inner.substr(0, dash);
    if (algorithm != "sha256" && algorithm != "sha384" && algorithm != "sha512") bad();
    std::string_view digest = inner.substr(dash + 1);
    // Padding is counted from the end, so an '=' further inside fails the body check. A SHA-256
    // digest has 43 characters and one '=', and 44 divides by 4.
    std::size_t pad = 0;
    while (pad < digest.size() && digest[digest.size() - 1 - pad] == '=') ++pad;
    std::string_view body = digest.substr(0, digest.size() - pad);
    if (body.empty() || pad > 2 || (body.size() + pad) % 4 != 0) bad();
    if (!std::all_of(body.begin(), body.end(), is_base64_char)) bad();
}

}  // namespace

std::string_view production_policy() { return kProduction; }

std::string_view development_policy() { return kDevelopment; }

std::string complete_policy(std::string_view policy, std::span<const std::string> script_hashes,
                            std::span<const std::string> style_hashes) {
    for (const auto& h : script_hashes) require_hash_source(h);
    for (const auto& h : style_hashes) require_hash_source(h);

    std::string out;
    std::size_t start = 0;
    // After the last directive start becomes size + 1, which ends the loop. A trailing ';' gives
    // one more blank piece, which is skipped.
    while (start <= policy.size()) {
        std::size_t end = policy.find(';', start);
        if (end == std::string_view::npos) end = policy.size();
        std::vector<std::string_view> tokens = split_tokens(policy.substr(start, end - start));
        start = end + 1;
        if (tokens.empty()) continue;

        // Stays empty for other directives. No directive is ever created, so hashes for one that
        // the policy lacks are not written.
        std::span<const std::string> extra;
        if (same_name(tokens.front(), "script-src"))
            extra = script_hashes;
        else if (same_name(tokens.front(), "style-src"))
            extra = style_hashes;

        if (!out.empty()) out += "; ";
        for (std::size_t i = 0; i < tokens.size(); ++i) {
            if (i) out += ' ';
            out += tokens[i];
        }
        for (const auto& hash : extra) {
            // The search skips the directive name. Since added hashes join tokens, one repeated in
            // the input is written once.
            if (std::find(tokens.begin() + 1, tokens.end(), std::string_view(hash)) != tokens.end()) continue;
            tokens.push_back(hash);
            out += ' ';
            out += hash;
        }
    }
    return out;
}

}  // namespace qel
