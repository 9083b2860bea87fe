#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "security/glob.hpp"

namespace qel {

// The console's capability, written out in full. Field names follow the shell.
struct CapabilityGrant {
    std::string identifier;
    std::string description;
    std::vector<std::string> windows;      // window label patterns
    std::vector<std::string> webviews;     // empty: every web view of a matching window
    bool local = true;                     // pages of the host's own origin
    std::vector<std::string> remote;       // other origins granted: none
    std::vector<std::string> platforms;    // empty: every platform
    std::vector<std::string> permissions;  // plain permission identifiers, no scopes
};

// One command the page may call.
struct CommandGrant {
    std::string command;     // "plugin:<group>|<snake_name>"
    std::string permission;  // the identifier it was resolved from
    bool local = true;
    std::vector<GlobPattern> windows;
    std::vector<GlobPattern> webviews;  // empty: every web view
};

// Longest permission identifier the check admits.
inline constexpr std::size_t max_permission_identifier_length = 116;

// A checked permission identifier "core:<group>:allow-<name>".
struct PermissionIdentifier {
    std::string text;
    std::string group;  // "window", "event", ...
    std::string name;   // kebab case, "set-theme"
};

// Throws std::invalid_argument when the text is not a valid identifier.
PermissionIdentifier check_permission_identifier(std::string_view text);

// The command a permission admits: "core:window:allow-set-theme" gives
// "plugin:window|set_theme".
std::string permission_command(const PermissionIdentifier& permission);

// The compiled-in capability "console-main".
const CapabilityGrant& console_capability();

// Resolves a capability into its command grants, sorted by command name, one
// per command. Throws std::invalid_argument for a bad permission identifier or
// window pattern.
std::vector<CommandGrant> resolve_grants(const CapabilityGrant& capability);

struct CommandCall {
    std::string_view command;
    std::string_view window_label;
    std::string_view origin;  // the calling page's origin, "scheme://host[:port]"
};

// Allowed only for a granted command, from a local-origin page, in a window
// whose label matches one of the grant's window patterns.
bool check_command(std::span<const CommandGrant> grants, const CommandCall& call);

// The origin the host serves its pages from: "qel://localhost". The reserved
// local host over http or https is admitted by the navigation rule but is
// served by nothing of the host, so it is not local.
bool is_local_origin(std::string_view origin);

}  // namespace qel
