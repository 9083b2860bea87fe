/*
 * Resolves the console capability into command grants, then asks check_command about calls that
 * differ in command, window label or origin. Calls made through allowed() share the one list held
 * by grants(); tests that need another capability change a copy and resolve it afresh, so the
 * shared list stays as it was. The rest cover what the resolver refuses and the identifier form
 * from which command names are derived.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "security/grants.hpp"

namespace {

using qel::check_command;
using qel::CommandCall;

// Resolved on the first call, inside a running test, so an exception from the resolver fails that
// test instead of ending the program before main.
const std::vector<qel::CommandGrant>& grants() {
    static const auto resolved = qel::resolve_grants(qel::console_capability());
    return resolved;
}

// The defaults are a granted label and origin, so a test that varies one part is refused for that
// part alone.
bool allowed(std::string_view command, std::string_view label = "main", std::string_view origin = "qel://localhost") {
    return check_command(grants(), CommandCall{command, label, origin});
}

// Kept in byte order of the command, because the grants are compared with it index by index. The
// capability lists set-theme first, so the resolver has to sort.
const std::vector<std::pair<std::string, std::string>> kExpectedGrants = {
    {"plugin:event|listen", "core:event:allow-listen"},
    {"plugin:event|unlisten", "core:event:allow-unlisten"},
    {"plugin:window|close", "core:window:allow-close"},
    {"plugin:window|destroy", "core:window:allow-destroy"},
    {"plugin:window|internal_toggle_maximize", "core:window:allow-internal-toggle-maximize"},
    {"plugin:window|is_maximized", "core:window:allow-is-maximized"},
    {"plugin:window|minimize", "core:window:allow-minimize"},
    {"plugin:window|set_theme", "core:window:allow-set-theme"},
    {"plugin:window|start_dragging", "core:window:allow-start-dragging"},
    {"plugin:window|toggle_maximize", "core:window:allow-toggle-maximize"},
};

TEST(Capability, ConsoleMainAsWrittenOut) {
    // Pins the whole capability: adding a permission, window or remote origin needs a matching
    // edit here. Permissions are compared in their written order, not the sorted order of the
    // grants.
    const auto& c = qel::console_capability();
    EXPECT_EQ(c.identifier, "console-main");
    EXPECT_EQ(c.description, "Operate the main Console window and apply its appearance");
    EXPECT_EQ(c.windows, std::vector<std::string>{"main"});
    EXPECT_TRUE(c.webviews.empty());
    EXPECT_TRUE(c.local);
    EXPECT_TRUE(c.remote.empty());
    EXPECT_TRUE(c.platforms.empty());
    EXPECT_EQ(c.permissions,
              (std::vector<std::string>{
                  "core:window:allow-set-theme", "core:window:allow-start-dragging",
                  "core:window:allow-internal-toggle-maximize", "core:window:allow-toggle-maximize",
                  "core:window:allow-is-maximized", "core:window:allow-minimize", "core:window:allow-close",
                  "core:window:allow-destroy", "core:event:allow-listen", "core:event:allow-unlisten"}));
}

TEST(Grants, TenResolvedSortedByCommand) {
    // Asserted, not expected, because the loop indexes both lists with one counter and must not
    // run past the shorter one.
    ASSERT_EQ(grants().size(), kExpectedGrants.size());
    for (std::size_t i = 0; i < grants().size(); ++i) {
        const auto& g = grants()[i];
        SCOPED_TRACE(g.command);
        EXPECT_EQ(g.command, kExpectedGrants[i].first);
        EXPECT_EQ(g.permission, kExpectedGrants[i].second);
        EXPECT_TRUE(g.local);
        ASSERT_EQ(g.windows.size(), 1u);
        EXPECT_EQ(g.windows[0].text(), "main");
        EXPECT_TRUE(g.webviews.empty());
    }
}

TEST(CommandCheck, EachGrantedCommandFromTheServedOrigin) {
    for (const auto& [command, permission] : kExpectedGrants) {
        SCOPED_TRACE(command);
        EXPECT_TRUE(allowed(command, "main", "qel://localhost"));
    }
}

// The host serves nothing under the reserved http(s) host name: whatever answers
// there (a server on the local machine) is not the host's page.
TEST(CommandCheck, ReservedHostFormsGetNoGrant) {
    for (const auto& [command, permission] : kExpectedGrants) {
        for (const char* origin : {"http://qel.localhost", "https://qel.localhost"}) {
            SCOPED_TRACE(command + " from " + origin);
            EXPECT_FALSE(allowed(command, "main", origin));
        }
    }
}

TEST(CommandCheck, UngrantedCommandsRefused) {
    // Mostly near misses of granted commands. "plugin:window|maximize" stays refused although
    // "toggle_maximize" is granted, and a dash for an underscore, an added space or newline, or
    // another case breaks the match.
    const char* refused[] = {
        "plugin:window|maximize",
        "plugin:window|set_title",
        "plugin:window|unmaximize",
        "plugin:window-state|filename",
        "plugin:window-state|restore_state",
        "plugin:window-state|save_window_state",
        "plugin:webview|create_webview",
        "plugin:app|version",
        "plugin:window|toggle-maximize",
        "plugin:window|toggle_maximize ",
        " plugin:window|toggle_maximize",
        "PLUGIN:window|close",
        "plugin:Window|close",
        "plugin:window|close\n",
        "window|close",
        "close",
        "core:window:allow-close",
        "",
    };
    for (const char* command : refused) {
        SCOPED_TRACE(command);
        EXPECT_FALSE(allowed(command));
    }
}

TEST(CommandCheck, OtherWindowsRefused) {
    // The pattern "main" has no wildcard and must cover the whole label, so "mai" and "main2" both
    // fail.
    for (const char* label : {"main2", "Main", "", " main", "main ", "mai", "other"}) {
        SCOPED_TRACE(label);
        EXPECT_FALSE(allowed("plugin:window|toggle_maximize", label));
    }
}

TEST(CommandCheck, OtherOriginsRefused) {
    const char* origins[] = {
        "https://zelvo.example",
        "http://localhost",
        "qel://evil",
        "qel://localhost:8080",
        "qel://localhost/",
        "QEL://localhost",
        "http://qel.localhost:8080",
        "http://ipc.localhost",
        "ipc://localhost",
        "ws://qel.localhost",
        "file://",
        "null",
        "",
        "http://qel.localhost.evil.example",
    };
    for (const char* origin : origins) {
        SCOPED_TRACE(origin);
        EXPECT_FALSE(allowed("plugin:window|toggle_maximize", "main", origin));
    }
}

TEST(CommandCheck, AGrantThatIsNotLocalAdmitsNoPage) {
    auto capability = qel::console_capability();
    capability.local = false;
    auto resolved = qel::resolve_grants(capability);
    // All ten grants still resolve, so the refusal below comes from the local flag and not from an
    // empty list.
    ASSERT_EQ(resolved.size(), 10u);
    EXPECT_FALSE(check_command(resolved, CommandCall{"plugin:window|close", "main", "qel://localhost"}));
}

TEST(CommandCheck, WindowPatternIsCompiledAsAGlob) {
    auto capability = qel::console_capability();
    capability.windows = {"ma*"};
    auto resolved = qel::resolve_grants(capability);
    EXPECT_TRUE(check_command(resolved, CommandCall{"plugin:window|close", "main", "qel://localhost"}));
    EXPECT_TRUE(check_command(resolved, CommandCall{"plugin:window|close", "mango", "qel://localhost"}));
    EXPECT_FALSE(check_command(resolved, CommandCall{"plugin:window|close", "Main", "qel://localhost"}));
}

TEST(CommandCheck, NoGrantsRefuseEverything) {
    // Refusal is the answer when no grant matches, even for a call the console capability would
    // allow.
    EXPECT_FALSE(check_command({}, CommandCall{"plugin:window|close", "main", "qel://localhost"}));
}

TEST(Resolve, RepeatedPermissionGivesOneGrant) {
    auto capability = qel::console_capability();
    // Already in the list, so eleven permissions name ten commands; the repeat is merged, not
    // refused.
    capability.permissions.push_back("core:window:allow-close");
    auto resolved = qel::resolve_grants(capability);
    EXPECT_EQ(resolved.size(), 10u);
}

TEST(Resolve, FailsOnABadIdentifierPatternOrRemote) {
    // One bad entry among good ones stops the whole resolve, so no partial list comes back. Each
    // copy in this test carries a single fault, which ties the throw to it.
    auto bad_permission = qel::console_capability();
    bad_permission.permissions.push_back("core:window:allow-Close");
    EXPECT_THROW(qel::resolve_grants(bad_permission), std::invalid_argument);

    auto bad_pattern = qel::console_capability();
    bad_pattern.windows = {"[main"};
    EXPECT_THROW(qel::resolve_grants(bad_pattern), std::invalid_argument);

    auto remote = qel::console_capability();
    // A remote entry is refused outright, not dropped while the rest resolves.
    remote.remote = {"https://zelvo.example"};
    EXPECT_THROW(qel::resolve_grants(remote), std::invalid_argument);
}

TEST(PermissionIdentifier, ValidFormsAndTheirCommands) {
    struct Case {
        std::string text, group, name, command;
    };
    // The group is kept as it is and each dash in the name becomes an underscore, so
    // "set-webview-zoom" gives "set_webview_zoom". A digit may follow a letter, as in "x2".
    const Case cases[] = {
        {"core:window:allow-set-theme", "window", "set-theme", "plugin:window|set_theme"},
        {"core:window:allow-internal-toggle-maximize", "window", "internal-toggle-maximize",
         "plugin:window|internal_toggle_maximize"},
        {"core:event:allow-listen", "event", "listen", "plugin:event|listen"},
        {"core:webview:allow-set-webview-zoom", "webview", "set-webview-zoom", "plugin:webview|set_webview_zoom"},
        {"core:window:allow-x2", "window", "x2", "plugin:window|x2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto id = qel::check_permission_identifier(c.text);
        EXPECT_EQ(id.text, c.text);
        EXPECT_EQ(id.group, c.group);
        EXPECT_EQ(id.name, c.name);
        EXPECT_EQ(qel::permission_command(id), c.command);
    }
}

TEST(PermissionIdentifier, LengthLimitIs116) {
    const std::string prefix = "core:window:allow-";
    // The prefix has 18 characters, so 98 letters bring the identifier to exactly 116; one more
    // makes 117, which is refused.
    std::string at_limit = prefix + std::string(116 - prefix.size(), 'a');
    ASSERT_EQ(at_limit.size(), 116u);
    EXPECT_NO_THROW(qel::check_permission_identifier(at_limit));
    EXPECT_THROW(qel::check_permission_identifier(at_limit + "a"), std::invalid_argument);
}

TEST(PermissionIdentifier, WrongFormsRefused) {
    // The name must start with a letter and join its lower-case words with single dashes, which
    // rules out "1close", "set--theme" and a trailing dash. A well-formed group is not enough:
    // "windows" is refused where "window" is accepted.
    const char* bad[] = {
        "",
        "core",
        "core:",
        "core:window",
        "core:window:",
        "core:window:allow-",
        "core:window:allow",
        "core:window:deny-close",
        "core:window:close",
        "core:window:allow-Close",
        "core:Window:allow-close",
        "CORE:window:allow-close",
        "core:window:allow-set_theme",
        "core:window:allow-set--theme",
        "core:window:allow-set-theme-",
        "core:window:allow--close",
        "core:window:allow-1close",
        "core:window:allow-set theme",
        "core:window:allow-close:extra",
        "core::allow-close",
        "core:window-state:allow-filename",
        "core:windows:allow-close",
        "window-state:allow-filename",
        "plugin:window|close",
        " core:window:allow-close",
        "core:window:allow-close ",
    };
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        EXPECT_THROW(qel::check_permission_identifier(text), std::invalid_argument);
    }
}

}  // namespace
