#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qel::shell {

// An absolute URL as the navigation rule sees it, in the URL Standard's terms:
// the scheme in lower case; the host (lower case for the special schemes,
// empty when the URL has none, as in "about:blank", data: and blob: URLs); the
// port only when written and not the scheme's default (so "http://h:80/" has
// none, while a custom scheme keeps every written port).
struct Url {
    std::string scheme;
    std::string host;
    std::optional<std::uint16_t> port;
    std::string path;
    std::string query;     // without '?'
    std::string fragment;  // without '#'

    bool has_host() const { return !host.empty(); }

    // Nothing for text that is not an absolute URL (or has a bad port).
    static std::optional<Url> parse(std::string_view text);
};

}  // namespace qel::shell
