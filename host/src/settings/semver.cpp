/*
 * Parses semantic versions and prints them back. parse_semver strips the text from its end, first
 * the build part, then the pre-release, and needs exactly three numbers in what is left.
 * valid_identifiers and parse_number check the pieces, and any failure returns nothing rather than
 * a partly filled version.
 */
#include "settings/semver.hpp"

#include <limits>

namespace qel {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool is_identifier_char(char c) { return is_digit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-'; }

// A numeric part: digits only, no leading zero, fits 64 bits.
std::optional<std::uint64_t> parse_number(std::string_view s) {
    // "0" passes but "01" does not.
    if (s.empty() || (s.size() > 1 && s.front() == '0')) return std::nullopt;
    std::uint64_t value = 0;
    for (char c : s) {
        if (!is_digit(c)) return std::nullopt;
        std::uint64_t digit = static_cast<std::uint64_t>(c - '0');
        // Tested before multiplying, so value never wraps. At 1844674407370955161 a further 5
        // still fits and gives the 64-bit maximum, while a 6 is refused.
        if (value > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

// Dot-separated, non-empty identifiers; in a pre-release, a numeric one has
// no leading zero.
bool valid_identifiers(std::string_view s, bool pre_release) {
    if (s.empty()) return false;
    std::size_t start = 0;
    while (true) {
        std::size_t dot = s.find('.', start);
        std::string_view part = s.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        // Catches a leading, doubled or trailing dot: after "rc." the last part starts at the end
        // of the text and is empty.
        if (part.empty()) return false;
        bool numeric = true;
        for (char c : part) {
            if (!is_identifier_char(c)) return false;
            if (!is_digit(c)) numeric = false;
        }
        // "rc.01" fails in a pre-release but passes as a build part; "0a" passes in both, as it is
        // not numeric.
        if (pre_release && numeric && part.size() > 1 && part.front() == '0') return false;
        if (dot == std::string_view::npos) return true;
        start = dot + 1;
    }
}

}  // namespace

std::string SemanticVersion::to_string() const {
    std::string out = std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch);
    if (!pre.empty()) out += "-" + pre;
    if (!build.empty()) out += "+" + build;
    return out;
}

std::optional<SemanticVersion> parse_semver(std::string_view text) {
    SemanticVersion v;
    // The build part goes first because it may hold hyphens: in "1.0.0+a-b" the '-' must not start
    // a pre-release.
    std::size_t plus = text.find('+');
    if (plus != std::string_view::npos) {
        v.build = std::string(text.substr(plus + 1));
        if (!valid_identifiers(v.build, false)) return std::nullopt;
        text = text.substr(0, plus);
    }
    // Only the first hyphen separates, so "1.0.0-a-b" has the pre-release "a-b".
    std::size_t dash = text.find('-');
    if (dash != std::string_view::npos) {
        v.pre = std::string(text.substr(dash + 1));
        if (!valid_identifiers(v.pre, true)) return std::nullopt;
        text = text.substr(0, dash);
    }
    std::size_t first = text.find('.');
    if (first == std::string_view::npos) return std::nullopt;
    std::size_t second = text.find('.', first + 1);
    if (second == std::string_view::npos) return std::nullopt;
    auto major = parse_number(text.substr(0, first));
    auto minor = parse_number(text.substr(first + 1, second - first - 1));
    auto patch = parse_number(text.substr(second + 1));
    if (!major || !minor || !patch) return std::nullopt;
    v.major = *major;
    v.minor = *minor;
    v.patch = *patch;
    return v;
}

}  // namespace qel
