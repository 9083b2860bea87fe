#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "security/grants.hpp"
#include "shell/json.hpp"
#include "shell/result.hpp"

namespace qel::shell {

// The page-to-host endpoint: fetch POST to ipc://localhost/<percent-encoded
// command> with the arguments as a JSON body.
inline constexpr std::string_view ipc_scheme = "ipc";
inline constexpr std::size_t max_ipc_body = 1024 * 1024;

struct IpcRequest {
    std::string_view method;
    std::string_view uri;
    std::optional<std::string_view> origin;  // the Origin header as the web view sent it
    std::string_view window_label;           // the calling web view's window; empty when none
    std::string_view body;
    bool body_too_large = false;  // more than max_ipc_body bytes were sent
};

struct IpcResponse {
    int status = 200;
    std::string reason;        // "OK", "Forbidden", ...
    std::string content_type;  // "application/json" or "text/plain; charset=utf-8"
    std::string body;
    std::optional<std::string> allow_origin;  // Access-Control-Allow-Origin, only for the local origin
};

// The command of an endpoint URL, decoded; nothing for any other URL.
std::optional<std::string> ipc_command(std::string_view uri);

using CommandRunner = std::function<Result<Json>(std::string_view command, const Json& args)>;

// Checks the call against the grants and runs it. Refused calls get 403,
// malformed ones 400, too large ones 413; the body then says why in plain text.
IpcResponse answer_ipc(const IpcRequest& request, std::span<const CommandGrant> grants, const CommandRunner& run);

}  // namespace qel::shell
