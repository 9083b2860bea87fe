/*
 * Answers a page's call to the host: the URL gives the command, the grants decide whether this
 * window and origin may use it, and the runner gets the parsed arguments. The checks run in a
 * fixed order and the first to fail sets the status, so the runner sees just granted commands with
 * an object as arguments.
 */
#include "shell/ipc.hpp"

#include "text/hex.hpp"

namespace qel::shell {

namespace {

IpcResponse text_answer(int status, std::string reason, std::string body) {
    IpcResponse response;
    response.status = status;
    response.reason = std::move(reason);
    response.content_type = "text/plain; charset=utf-8";
    response.body = std::move(body);
    return response;
}

}  // namespace

std::optional<std::string> ipc_command(std::string_view uri) {
    constexpr std::string_view prefix = "ipc://localhost/";
    if (uri.substr(0, prefix.size()) != prefix) return std::nullopt;
    std::string_view encoded = uri.substr(prefix.size());
    if (encoded.empty()) return std::nullopt;
    std::string command;
    for (std::size_t i = 0; i < encoded.size(); ++i) {
        char c = encoded[i];
        if (c == '%') {
            // Both digits must lie inside the text: in "a%4" i is 1 and 3 >= 3 refuses it, while
            // "%41" gives 4 * 16 + 1 = 65, an "A".
            if (i + 2 >= encoded.size()) return std::nullopt;
            int high = hex_value(encoded[i + 1]);
            int low = hex_value(encoded[i + 2]);
            if (high < 0 || low < 0) return std::nullopt;
            c = static_cast<char>(high * 16 + low);
            i += 2;
        } else if (c == '/' || c == '?' || c == '#') {
            return std::nullopt;
        }
        // Tested after decoding, so "%0A" is refused just as a raw newline is.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return std::nullopt;
        command += c;
    }
    return command;
}

IpcResponse answer_ipc(const IpcRequest& request, std::span<const CommandGrant> grants, const CommandRunner& run) {
    std::string origin(request.origin.value_or(""));
    std::optional<std::string> allow_origin;
    if (is_local_origin(origin)) allow_origin = origin;

    // Each answer leaves through here, refusals included, so that a local page can read why its
    // call failed.
    auto finish = [&](IpcResponse response) {
        response.allow_origin = allow_origin;
        return response;
    };

    if (request.method != "POST") return finish(text_answer(405, "Method Not Allowed", "only POST is accepted"));
    std::optional<std::string> command = ipc_command(request.uri);
    if (!command) return finish(text_answer(404, "Not Found", "unknown endpoint"));
    // Comes before the body is looked at: a caller without a grant gets 403 whatever it sent.
    if (!check_command(grants, CommandCall{*command, request.window_label, origin}))
        return finish(text_answer(403, "Forbidden", *command + " not allowed"));
    if (request.body_too_large) return finish(text_answer(413, "Payload Too Large", "request body too large"));

    Json args(Json::Object{});
    if (!request.body.empty()) {
        std::optional<Json> parsed = Json::parse(request.body);
        if (!parsed) return finish(text_answer(400, "Bad Request", "request body is not valid JSON"));
        // A body of null counts like an empty one; the command then gets an empty object.
        if (!parsed->is_null()) args = std::move(*parsed);
    }
    if (!args.is_object()) return finish(text_answer(400, "Bad Request", "arguments must be a JSON object"));

    Result<Json> result = run(*command, args);
    if (!result) return finish(text_answer(400, "Bad Request", result.error().to_string()));
    IpcResponse response;
    response.status = 200;
    response.reason = "OK";
    response.content_type = "application/json";
    response.body = result->dump();
    return finish(std::move(response));
}

}  // namespace qel::shell
