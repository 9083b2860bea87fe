#include "shell/url.hpp"

#include <array>

#include "text/hex.hpp"

namespace qel::shell {

namespace {

struct Special {
    std::string_view scheme;
    int default_port;  // -1: none
};

// The URL Standard's special schemes.
constexpr std::array<Special, 6> special_schemes{{
    {"http", 80},
    {"https", 443},
    {"ws", 80},
    {"wss", 443},
    {"ftp", 21},
    {"file", -1},
}};

const Special* special(std::string_view scheme) {
    for (const Special& s : special_schemes)
        if (s.scheme == scheme) return &s;
    return nullptr;
}

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool is_alpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Percent-decoding as the URL Standard does it: a '%' not followed by two hex
// digits stays as it is.
std::string percent_decode(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && hex_value(text[i + 1]) >= 0 && hex_value(text[i + 2]) >= 0) {
            out += static_cast<char>(hex_value(text[i + 1]) * 16 + hex_value(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace

std::optional<Url> Url::parse(std::string_view text) {
    // Control characters and spaces never appear in the URLs the web view
    // hands over; refusing them keeps the parser from guessing.
    for (unsigned char c : text)
        if (c <= 0x20 || c == 0x7f) return std::nullopt;

    std::size_t colon = text.find(':');
    if (colon == std::string_view::npos || colon == 0 || !is_alpha(text[0])) return std::nullopt;
    Url url;
    for (char c : text.substr(0, colon)) {
        if (!is_alpha(c) && !is_digit(c) && c != '+' && c != '-' && c != '.') return std::nullopt;
        url.scheme += lower(c);
    }
    const Special* kind = special(url.scheme);
    std::string_view rest = text.substr(colon + 1);

    auto is_slash = [&](char c) { return c == '/' || (kind && c == '\\'); };
    bool has_authority = false;
    if (kind && kind->scheme != "file") {
        // Special schemes always have an authority; slashes before it are ignored.
        while (!rest.empty() && is_slash(rest.front())) rest.remove_prefix(1);
        has_authority = true;
    } else if (rest.size() >= 2 && is_slash(rest[0]) && is_slash(rest[1])) {
        rest.remove_prefix(2);
        has_authority = true;
    }

    if (has_authority) {
        std::size_t end = 0;
        while (end < rest.size() && !is_slash(rest[end]) && rest[end] != '?' && rest[end] != '#') ++end;
        std::string_view authority = rest.substr(0, end);
        rest.remove_prefix(end);
        if (std::size_t at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);

        std::string_view host = authority;
        std::string_view port;
        if (!host.empty() && host.front() == '[') {
            std::size_t close = host.find(']');
            if (close == std::string_view::npos) return std::nullopt;
            std::string_view after = host.substr(close + 1);
            host = host.substr(0, close + 1);
            if (!after.empty()) {
                if (after.front() != ':') return std::nullopt;
                port = after.substr(1);
            }
        } else if (std::size_t sep = host.rfind(':'); sep != std::string_view::npos) {
            port = host.substr(sep + 1);
            host = host.substr(0, sep);
        }
        if (!port.empty()) {
            if (port.size() > 5) return std::nullopt;
            int value = 0;
            for (char c : port) {
                if (!is_digit(c)) return std::nullopt;
                value = value * 10 + (c - '0');
            }
            if (value > 65535) return std::nullopt;
            if (!(kind && value == kind->default_port)) url.port = static_cast<std::uint16_t>(value);
        }
        if (kind && !host.empty() && host.front() == '[') {
            for (char c : host) url.host += lower(c);
        } else if (kind) {
            // A special scheme's host is a domain: decoded and in lower case.
            constexpr std::string_view forbidden = "#%/:<>?@[\\]^|";
            for (char c : percent_decode(host)) {
                if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f || forbidden.find(c) != std::string_view::npos)
                    return std::nullopt;
                url.host += lower(c);
            }
            if (url.host.empty() && kind->scheme != "file") return std::nullopt;
        } else {
            // Any other scheme's host is opaque: kept as written, but refused when it
            // holds a character the URL Standard forbids in a host (a second ':' would
            // otherwise blur where the host ends and the port begins).
            constexpr std::string_view forbidden = "#/:<>?@[\\]^|";
            if (!host.starts_with('[') && host.find_first_of(forbidden) != std::string_view::npos) return std::nullopt;
            url.host = std::string(host);
        }
        if (url.host.empty() && url.port) return std::nullopt;
    }

    std::size_t hash = rest.find('#');
    if (hash != std::string_view::npos) {
        url.fragment = std::string(rest.substr(hash + 1));
        rest = rest.substr(0, hash);
    }
    std::size_t question = rest.find('?');
    if (question != std::string_view::npos) {
        url.query = std::string(rest.substr(question + 1));
        rest = rest.substr(0, question);
    }
    url.path = std::string(rest);
    if (kind && url.path.empty()) url.path = "/";
    return url;
}

}  // namespace qel::shell
