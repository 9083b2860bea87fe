#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qel {

// A semantic version "MAJOR.MINOR.PATCH[-pre.release][+build.meta]".
struct SemanticVersion {
    std::uint64_t major = 0;
    std::uint64_t minor = 0;
    std::uint64_t patch = 0;
    std::string pre;    // without the leading '-'
    std::string build;  // without the leading '+'

    bool operator==(const SemanticVersion&) const = default;
    std::string to_string() const;
};

// Nothing for text that is not a semantic version (two numbers, leading zeros,
// empty identifiers, overflow, stray characters).
std::optional<SemanticVersion> parse_semver(std::string_view text);

}  // namespace qel
