#include "shell/url.hpp"

#include <glib.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <memory>

namespace qel::shell {

namespace {

struct Special {
    std::string_view scheme;
    int default_port;  // -1: none
};

// The URL Standard's special schemes.
constexpr std::array<Special, 6> special_schemes{{
    {"http", 80}, {"https", 443}, {"ws", 80}, {"wss", 443}, {"ftp", 21}, {"file", -1},
}};

const Special* special(std::string_view scheme) {
    for (const Special& s : special_schemes)
        if (s.scheme == scheme) return &s;
    return nullptr;
}

std::string lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

struct UriDeleter {
    void operator()(GUri* uri) const { g_uri_unref(uri); }
};

}  // namespace

std::optional<Url> Url::parse(std::string_view text) {
    // Control characters and spaces never belong in a URL the web view hands us;
    // refusing them keeps the parser from guessing.
    for (unsigned char c : text)
        if (c <= 0x20 || c == 0x7f) return std::nullopt;
    std::string owned(text);
    GError* error = nullptr;
    // Components stay as written; only a special scheme's host is decoded, as
    // the URL Standard does (a custom scheme's host is opaque).
    std::unique_ptr<GUri, UriDeleter> uri(g_uri_parse(owned.c_str(), G_URI_FLAGS_ENCODED, &error));
    if (!uri) {
        g_clear_error(&error);
        return std::nullopt;
    }
    Url url;
    url.scheme = lower(g_uri_get_scheme(uri.get()));
    const Special* kind = special(url.scheme);
    if (const char* host = g_uri_get_host(uri.get())) {
        if (kind) {
            std::unique_ptr<char, decltype(&g_free)> decoded(g_uri_unescape_string(host, nullptr), g_free);
            if (!decoded) return std::nullopt;
            url.host = lower(decoded.get());
        } else {
            url.host = host;
        }
    }
    int port = g_uri_get_port(uri.get());
    if (port > 65535) return std::nullopt;
    if (port >= 0 && !(kind && port == kind->default_port)) url.port = static_cast<std::uint16_t>(port);
    if (url.host.empty() && url.port) return std::nullopt;
    url.path = g_uri_get_path(uri.get());
    if (const char* query = g_uri_get_query(uri.get())) url.query = query;
    if (const char* fragment = g_uri_get_fragment(uri.get())) url.fragment = fragment;
    return url;
}

}  // namespace qel::shell
