/*
 * Sends a table of requests through answer_ipc and checks the status, body, content type and
 * allow-origin value of each answer, and whether the handler ran. Each row of the table starts
 * from defaults that describe a successful call and overrides what makes it different, so a row
 * reads as one deviation from success. The grants are resolved once and shared, and a second test
 * sends every one of them through the same function. The last test checks ipc_command alone, which
 * the table test also relies on to work out the command its handler should have seen.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "security/grants.hpp"
#include "shell/ipc.hpp"

namespace qel::shell {
namespace {

// Resolved on the first call and kept for the whole run, so the returned reference stays valid in
// every test.
const std::vector<CommandGrant>& grants() {
    static const std::vector<CommandGrant> resolved = resolve_grants(console_capability());
    return resolved;
}

std::string endpoint(std::string_view command) {
    std::string uri = "ipc://localhost/";
    for (char c : command) {
        if (c == ':')
            uri += "%3A";
        else if (c == '|')
            uri += "%7C";
        else
            uri += c;
    }
    return uri;
}

// Both vectors grow together, one entry per handler run, so their size counts the runs and equal
// indexes belong to the same call.
struct Call {
    std::vector<std::string> commands;
    std::vector<std::string> args;
};

// The designated initialisers in cases() must name these members in the order declared here, as
// C++ requires.
struct IpcCase {
    const char* name;
    std::string method = "POST";
    std::string uri = endpoint("plugin:window|is_maximized");
    // With nullopt the test leaves the request's origin field untouched, which stands for a call
    // without the header.
    std::optional<std::string> origin = std::string("qel://localhost");
    std::string label = "main";
    std::string body = R"({"label":"main"})";
    bool too_large = false;
    // expected
    int status = 200;
    // Not the same as status 200: a command that runs and fails is answered with 400.
    bool runs = true;
    // Keeps the caller's origin in many refusals too, so that a page of the right origin can read
    // the reason. With nullopt the answer must carry no such header.
    std::optional<std::string> allow_origin = std::string("qel://localhost");
    std::string answer = "true";
};

std::vector<IpcCase> cases() {
    std::vector<IpcCase> all;
    auto add = [&](IpcCase c) { all.push_back(std::move(c)); };
    add({.name = "granted call answers its JSON result"});
    // Nothing of the host is served under the reserved http(s) host name.
    for (const char* origin : {"http://qel.localhost", "https://qel.localhost"})
        add({.name = "reserved host form",
             .origin = origin,
             .status = 403,
             .runs = false,
             .allow_origin = std::nullopt,
             .answer = "plugin:window|is_maximized not allowed"});
    // ':' and '|' may also arrive unencoded and must lead to the same command as the encoded
    // default.
    add({.name = "raw separators in the path", .uri = "ipc://localhost/plugin:window|is_maximized"});
    add({.name = "command not granted",
         .uri = endpoint("plugin:window|maximize"),
         .status = 403,
         .runs = false,
         .answer = "plugin:window|maximize not allowed"});
    add({.name = "set_title not granted",
         .uri = endpoint("plugin:window|set_title"),
         .status = 403,
         .runs = false,
         .answer = "plugin:window|set_title not allowed"});
    for (const char* command :
         {"plugin:window-state|save_window_state", "plugin:window-state|restore_state", "plugin:window-state|filename"})
        add({.name = "window-state command",
             .uri = endpoint(command),
             .status = 403,
             .runs = false,
             .answer = std::string(command) + " not allowed"});
    // The label has to match exactly: a longer name, another letter case and an empty label are
    // all refused.
    for (const char* label : {"main2", "Main", ""})
        add({.name = "other window label",
             .label = label,
             .status = 403,
             .runs = false,
             .answer = "plugin:window|is_maximized not allowed"});
    // Other origins learn nothing: without the allow-origin header their fetch fails.
    for (const char* origin : {"https://zelvo.example", "http://localhost", "qel://evil", "null", "qel://localhost:1"})
        add({.name = "other origin",
             .origin = origin,
             .status = 403,
             .runs = false,
             .allow_origin = std::nullopt,
             .answer = "plugin:window|is_maximized not allowed"});
    add({.name = "no origin header",
         .origin = std::nullopt,
         .status = 403,
         .runs = false,
         .allow_origin = std::nullopt,
         .answer = "plugin:window|is_maximized not allowed"});
    add({.name = "not a POST", .method = "GET", .status = 405, .runs = false, .answer = "only POST is accepted"});
    // Each URI breaks one rule: empty name, other host, second path segment, cut-off escape,
    // escape without hex digits, query string, and a name that decodes to a line feed.
    for (const char* uri : {"ipc://localhost/", "ipc://evil/plugin%3Awindow%7Cclose", "ipc://localhost/a/b",
                            "ipc://localhost/plugin%3Awindow%7Cclos%", "ipc://localhost/plugin%zzwindow",
                            "ipc://localhost/plugin%3Awindow%7Cclose?x=1", "ipc://localhost/%0a"})
        add({.name = "not an endpoint URL", .uri = uri, .status = 404, .runs = false, .answer = "unknown endpoint"});
    // The flag alone must cause the refusal, because an empty body would otherwise count as a call
    // without arguments.
    add({.name = "body too large",
         .body = "",
         .too_large = true,
         .status = 413,
         .runs = false,
         .answer = "request body too large"});
    // Two reasons to refuse meet here, and 403 instead of 413 proves that the grant is checked
    // before the size.
    add({.name = "refused before the size matters",
         .uri = endpoint("plugin:window|maximize"),
         .too_large = true,
         .status = 403,
         .runs = false,
         .answer = "plugin:window|maximize not allowed"});
    // The last body is balanced but 100 levels deep, past the 64 that the parser accepts, so depth
    // is reported like a syntax error.
    for (std::string body : {std::string("{"), std::string("{\"label\":}"), std::string("\xff"),
                             std::string(100, '[') + std::string(100, ']')})
        add({.name = "malformed body",
             .body = body,
             .status = 400,
             .runs = false,
             .answer = "request body is not valid JSON"});
    for (const char* body : {"[]", "1", "\"main\"", "true"})
        add({.name = "body not an object",
             .body = body,
             .status = 400,
             .runs = false,
             .answer = "arguments must be a JSON object"});
    add({.name = "empty body means no arguments", .body = ""});
    add({.name = "null body means no arguments", .body = "null"});
    // This command is granted, so the handler does run; the text of the Error it returns becomes
    // the body.
    add({.name = "failing command",
         .uri = endpoint("plugin:window|minimize"),
         .status = 400,
         .answer = "window not found"});
    return all;
}

TEST(IpcEndpoint, AnswersEveryKindOfCall) {
    for (const IpcCase& c : cases()) {
        SCOPED_TRACE(std::string(c.name) + " " + c.uri + " origin=" + c.origin.value_or("<none>") +
                     " label=" + c.label + " body=" + c.body);
        IpcRequest request;
        request.method = c.method;
        request.uri = c.uri;
        if (c.origin) request.origin = *c.origin;
        request.window_label = c.label;
        request.body = c.body;
        request.body_too_large = c.too_large;
        Call seen;
        IpcResponse response = answer_ipc(request, grants(), [&](std::string_view command, const Json& args) {
            seen.commands.emplace_back(command);
            seen.args.push_back(args.dump());
            if (command == "plugin:window|minimize") return Result<Json>(Error("window not found"));
            return Result<Json>(Json(true));
        });
        EXPECT_EQ(response.status, c.status);
        EXPECT_EQ(response.body, c.answer);
        EXPECT_EQ(response.allow_origin, c.allow_origin);
        EXPECT_EQ(response.content_type, c.status == 200 ? "application/json" : "text/plain; charset=utf-8");
        EXPECT_FALSE(response.reason.empty());
        // Must be fatal on mismatch, since the lines below index the first entry, which does not
        // exist if the handler never ran.
        ASSERT_EQ(seen.commands.size(), c.runs ? 1u : 0u);
        if (c.runs) {
            EXPECT_EQ(seen.commands[0], *ipc_command(c.uri));
            // The handler's arguments are compared as dumped text, so the body of a row that runs
            // has to be written in the compact form dump() produces.
            std::string expected_args = c.body.empty() || c.body == "null" ? "{}" : c.body;
            EXPECT_EQ(seen.args[0], expected_args);
        }
    }
}

TEST(IpcEndpoint, EveryGrantedCommandGoesThrough) {
    for (const CommandGrant& grant : grants()) {
        SCOPED_TRACE(grant.command);
        std::string uri = endpoint(grant.command);
        IpcRequest request{
            .method = "POST", .uri = uri, .origin = "qel://localhost", .window_label = "main", .body = "{}"};
        int runs = 0;
        IpcResponse response = answer_ipc(request, grants(), [&](std::string_view command, const Json&) {
            ++runs;
            EXPECT_EQ(command, grant.command);
            return Result<Json>(Json(nullptr));
        });
        EXPECT_EQ(response.status, 200);
        // A null result is still a successful call and is written out as JSON, not as an empty
        // body.
        EXPECT_EQ(response.body, "null");
        EXPECT_EQ(runs, 1);
    }
    // Pins the size of the capability, so that adding or losing a grant fails here; it also keeps
    // the loop above from passing on an empty list.
    EXPECT_EQ(grants().size(), 10u);
}

TEST(IpcCommand, DecodesThePercentEncodedName) {
    EXPECT_EQ(ipc_command("ipc://localhost/plugin%3Aevent%7Clisten"), "plugin:event|listen");
    EXPECT_EQ(ipc_command("ipc://localhost/plugin%3aevent%7cunlisten"), "plugin:event|unlisten");
    EXPECT_EQ(ipc_command("ipc://localhost/a%20b"), "a b");
    EXPECT_FALSE(ipc_command("ipc://localhostx/plugin"));
    EXPECT_FALSE(ipc_command("qel://localhost/plugin"));
}

}  // namespace
}  // namespace qel::shell
