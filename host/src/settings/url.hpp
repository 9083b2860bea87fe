#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qel {

// An absolute URL split into the parts the settings need.
struct ParsedUrl {
    std::string text;    // as written
    std::string scheme;  // lower case
    std::string host;    // empty when the URL has none
    std::optional<int> port;
    std::string path;
};

// Nothing for text that is not an absolute URL.
std::optional<ParsedUrl> parse_url(std::string_view text);

}  // namespace qel
