/*
 * Splits an absolute URL into its parts with GLib's parser and returns nothing when that rejects
 * the text.
 */
#include "settings/url.hpp"

#include <glib.h>

namespace qel {

std::optional<ParsedUrl> parse_url(std::string_view text) {
    // GLib needs a terminated string, which a view does not promise.
    std::string owned(text);
    GError* error = nullptr;
    GUri* uri = g_uri_parse(owned.c_str(), G_URI_FLAGS_NONE, &error);
    if (!uri) {
        g_clear_error(&error);
        return std::nullopt;
    }
    ParsedUrl url;
    url.text = owned;
    url.scheme = g_uri_get_scheme(uri);  // GUri lower-cases the scheme
    if (const char* host = g_uri_get_host(uri)) url.host = host;
    if (int port = g_uri_get_port(uri); port != -1) url.port = port;
    url.path = g_uri_get_path(uri);
    g_uri_unref(uri);
    return url;
}

}  // namespace qel
