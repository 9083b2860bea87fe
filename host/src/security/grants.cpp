/*
 * Turns a capability's permission texts into a sorted list of command grants, then answers for a
 * single call whether it is allowed. resolve_grants passes each text through
 * check_permission_identifier, gets the command from permission_command and attaches the compiled
 * window and web view patterns. check_command scans the resulting list for a grant whose command,
 * origin and label conditions all hold. A bad capability throws while it is being resolved,
 * whereas a refused call merely gets false.
 */
#include "security/grants.hpp"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace qel {

namespace {

constexpr std::string_view kCorePrefix = "core:";
constexpr std::string_view kAllowPrefix = "allow-";

// The shell's built-in command groups.
constexpr std::array<std::string_view, 9> kCoreGroups = {
    "app", "event", "image", "menu", "path", "resources", "tray", "webview", "window",
};

bool is_lower_alnum(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

// Lower-case words joined by single hyphens, starting with a letter.
bool is_kebab(std::string_view s) {
    // Requiring a letter in front means a hyphen met in the loop is never at index 0, so s[i - 1]
    // stays in range. "set-" fails here, "set--theme" at its second hyphen.
    if (s.empty() || !(s.front() >= 'a' && s.front() <= 'z') || s.back() == '-') return false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (c == '-') {
            if (s[i - 1] == '-') return false;
        } else if (!is_lower_alnum(c)) {
            return false;
        }
    }
    return true;
}

}  // namespace

PermissionIdentifier check_permission_identifier(std::string_view text) {
    // Throws on every call, so the code after each check may rely on it: past the npos test, for
    // example, colon is a real position.
    auto fail = [&](const std::string& why) {
        throw std::invalid_argument("invalid permission identifier \"" + std::string(text) + "\": " + why);
    };
    // The limit covers the whole text, "core:" and "allow-" included; a text of exactly the
    // maximum length passes.
    if (text.size() > max_permission_identifier_length)
        fail("longer than " + std::to_string(max_permission_identifier_length) + " characters");
    if (!text.starts_with(kCorePrefix)) fail("expected \"core:<group>:allow-<name>\"");
    std::string_view rest = text.substr(kCorePrefix.size());
    // The first colon splits "window:allow-set-theme" into "window" and "allow-set-theme". A
    // further colon stays in the second part, where the prefix test or the kebab check rejects it.
    std::size_t colon = rest.find(':');
    if (colon == std::string_view::npos) fail("expected \"core:<group>:allow-<name>\"");
    std::string_view group = rest.substr(0, colon);
    std::string_view permission = rest.substr(colon + 1);
    if (!is_kebab(group)) fail("the group is not lower kebab case");
    if (std::find(kCoreGroups.begin(), kCoreGroups.end(), group) == kCoreGroups.end())
        fail("unknown command group \"" + std::string(group) + "\"");
    if (!permission.starts_with(kAllowPrefix)) fail("expected \"allow-<name>\" after the group");
    std::string_view name = permission.substr(kAllowPrefix.size());
    if (!is_kebab(name)) fail("the command name is not lower kebab case");
    return PermissionIdentifier{std::string(text), std::string(group), std::string(name)};
}

std::string permission_command(const PermissionIdentifier& permission) {
    std::string name = permission.name;
    // A checked name holds no underscore, so this mapping never makes two different names equal.
    std::replace(name.begin(), name.end(), '-', '_');
    return "plugin:" + permission.group + "|" + name;
}

const CapabilityGrant& console_capability() {
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    // The permission texts are not checked here.
    static const CapabilityGrant capability{
        .identifier = "console-main",
        .description = "Operate the main Console window and apply its appearance",
        .windows = {"main"},
        .webviews = {},
        .local = true,
        .remote = {},
        .platforms = {},
        .permissions =
            {
                "core:window:allow-set-theme",
                "core:window:allow-start-dragging",
                "core:window:allow-internal-toggle-maximize",
                "core:window:allow-toggle-maximize",
                "core:window:allow-is-maximized",
                "core:window:allow-minimize",
                "core:window:allow-close",
                "core:window:allow-destroy",
                "core:event:allow-listen",
                "core:event:allow-unlisten",
            },
    };
    return capability;
}

std::vector<CommandGrant> resolve_grants(const CapabilityGrant& capability) {
    // Remote origins would need URL patterns of their own; granting them
    // silently as local would widen what a page may call.
    if (!capability.remote.empty())
        throw std::invalid_argument("capability \"" + capability.identifier + "\": remote origins are not supported");

    // The patterns are compiled once, before any grant exists, and copied into each grant below. A
    // malformed one throws from compile.
    std::vector<GlobPattern> windows;
    for (const auto& w : capability.windows) windows.push_back(GlobPattern::compile(w));
    std::vector<GlobPattern> webviews;
    for (const auto& w : capability.webviews) webviews.push_back(GlobPattern::compile(w));

    std::vector<CommandGrant> grants;
    for (const auto& text : capability.permissions) {
        PermissionIdentifier permission = check_permission_identifier(text);
        std::string command = permission_command(permission);
        // A permission listed twice gives one grant, and the first one stays.
        if (std::any_of(grants.begin(), grants.end(), [&](const CommandGrant& g) { return g.command == command; }))
            continue;
        grants.push_back(CommandGrant{std::move(command), permission.text, capability.local, windows, webviews});
    }
    // Commands are unique by now, so the result does not depend on the order in which the
    // permissions were listed.
    std::sort(grants.begin(), grants.end(),
              [](const CommandGrant& a, const CommandGrant& b) { return a.command < b.command; });
    return grants;
}

// The comparison is exact: a port, a trailing slash or a capital letter makes the origin
// non-local.
bool is_local_origin(std::string_view origin) {
    // Only the custom scheme is served by the host. The reserved http(s) host
    // name reaches the network here, so a page from it may be anyone's.
    return origin == "qel://localhost";
}

bool check_command(std::span<const CommandGrant> grants, const CommandCall& call) {
    const bool local = is_local_origin(call.origin);
    for (const auto& grant : grants) {
        if (grant.command != call.command) continue;
        // Both sides must be local. A grant with local set to false admits no call at all, because
        // grants carry no other origins.
        if (!grant.local || !local) continue;
        auto matches = [&](const GlobPattern& p) { return p.matches(call.window_label); };
        // An empty window list matches no window, since any_of over nothing is false. An empty web
        // view list, by contrast, sets no further limit.
        if (!std::any_of(grant.windows.begin(), grant.windows.end(), matches)) continue;
        // A window's own web view carries the window's label.
        if (!grant.webviews.empty() && !std::any_of(grant.webviews.begin(), grant.webviews.end(), matches)) continue;
        return true;
    }
    return false;
}

}  // namespace qel
