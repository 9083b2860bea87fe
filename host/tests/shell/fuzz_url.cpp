// libFuzzer target for the URL parser behind the navigation rule: any text is refused
// or split, never crashes; what is split keeps the parser's promises (scheme in lower
// case, a special host in lower case without forbidden characters, no default port, a
// port only with a host, a special path never empty); the scheme's case does not
// matter; and the URL written back from its parts parses to the same parts.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "shell/url.hpp"

namespace {

using qel::shell::Url;

bool is_special(std::string_view scheme) {
    return scheme == "http" || scheme == "https" || scheme == "ws" || scheme == "wss" || scheme == "ftp" ||
           scheme == "file";
}

int default_port(std::string_view scheme) {
    if (scheme == "http" || scheme == "ws") return 80;
    if (scheme == "https" || scheme == "wss") return 443;
    if (scheme == "ftp") return 21;
    return -1;
}

bool has_upper(std::string_view text) { return text.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ") != text.npos; }

bool starts_with_two_slashes(const Url& url) {
    auto slash = [&](char c) { return c == '/' || (is_special(url.scheme) && c == '\\'); };
    return url.path.size() >= 2 && slash(url.path[0]) && slash(url.path[1]);
}

// The URL as text again, from its parts alone.
std::string write_url(const Url& url) {
    std::string out = url.scheme + ":";
    const bool authority = (is_special(url.scheme) && url.scheme != "file") || url.has_host() ||
                           starts_with_two_slashes(url) || (url.scheme == "file" && url.path.starts_with('/'));
    if (authority) {
        out += "//" + url.host;
        if (url.port) out += ":" + std::to_string(*url.port);
    }
    out += url.path;
    if (!url.query.empty()) out += "?" + url.query;
    if (!url.fragment.empty()) out += "#" + url.fragment;
    return out;
}

bool same(const Url& a, const Url& b) {
    return a.scheme == b.scheme && a.host == b.host && a.port == b.port && a.path == b.path && a.query == b.query &&
           a.fragment == b.fragment;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto url = Url::parse(text);

    // The scheme's case never changes the result.
    std::string upper(text);
    for (std::size_t i = 0; i < upper.size() && upper[i] != ':'; ++i)
        if (upper[i] >= 'a' && upper[i] <= 'z') upper[i] = static_cast<char>(upper[i] - 'a' + 'A');
    const auto upper_url = Url::parse(upper);
    if (url.has_value() != upper_url.has_value()) __builtin_trap();
    if (!url) return 0;
    if (!same(*url, *upper_url)) __builtin_trap();

    if (url->scheme.empty() || has_upper(url->scheme)) __builtin_trap();
    if (url->port && !url->has_host()) __builtin_trap();
    if (is_special(url->scheme)) {
        if (url->path.empty() || has_upper(url->host)) __builtin_trap();
        if (url->port && *url->port == default_port(url->scheme)) __builtin_trap();
        if (url->scheme != "file" && !url->has_host()) __builtin_trap();
        if (!url->host.starts_with('[') && url->host.find_first_of("#%/:<>?@[\\]^|") != std::string::npos)
            __builtin_trap();
    }

    const auto again = Url::parse(write_url(*url));
    if (!again || !same(*again, *url)) __builtin_trap();
    return 0;
}
