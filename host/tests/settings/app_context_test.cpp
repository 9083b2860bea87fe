/*
 * Builds the application context from the values compiled into the program and pins what comes
 * out: settings, window, package identity, grants, assets and icon. Most tests read one shared,
 * immutable context, so they can run in any order. The failure test instead takes a fresh set of
 * inputs for each case, damages one value and expects the build to throw. A deliberate change to a
 * compiled-in value therefore has to be repeated in the expectations here.
 */
#include <gtest/gtest.h>

#include <string>

#include "security/policies.hpp"
#include "settings/context_inputs.hpp"

namespace {

// The static local is built on the first call and reused afterwards. If the build throws, the
// static stays uninitialised, so each later caller tries again and fails with the same cause
// instead of reading a half-built context.
const qel::AppContext& context() {
    static const qel::AppContext built = qel::build_app_context(qel::embedded_assets());
    return built;
}

TEST(AppSettings, CompiledInValues) {
    const auto& s = context().settings;
    EXPECT_EQ(s.product_name, "Qel One Preview");
    EXPECT_EQ(s.version, "0.1.0");
    EXPECT_EQ(s.identifier, "com.qel.one.preview");
    EXPECT_EQ(s.security.production_policy, qel::production_policy());
    EXPECT_EQ(s.security.development_policy, qel::development_policy());
    // ASSERT ends the test here, because indexing element 0 of an empty vector below would be
    // undefined behaviour.
    ASSERT_EQ(s.security.capabilities.size(), 1u);
    EXPECT_EQ(s.security.capabilities[0].identifier, "console-main");
    EXPECT_EQ(s.security.capabilities[0].permissions, qel::console_capability().permissions);
    EXPECT_TRUE(s.security.allow_policy_changes);
    EXPECT_FALSE(s.security.freeze_prototype);
    EXPECT_FALSE(s.security.file_access_protocol);
    EXPECT_FALSE(s.security.isolation);
    EXPECT_FALSE(s.tray_icon);
    ASSERT_TRUE(s.build.dev_url.has_value());
    EXPECT_EQ(s.build.dev_url->scheme, "http");
    EXPECT_EQ(s.build.dev_url->host, "localhost");
    EXPECT_EQ(s.build.dev_url->port, 5176);
    EXPECT_EQ(s.build.dev_url->path, "/");
    EXPECT_EQ(s.build.frontend_dist, "../dist-preview");
    // The parentheses around the vector keep the comma inside its braces from being read as a
    // further macro argument.
    EXPECT_EQ(s.bundle.icons, (std::vector<std::filesystem::path>{"icons/icon.ico", "icons/icon.png"}));
    EXPECT_TRUE(s.plugins.empty());
}

// Follows one label through three places: the window, the capability's window list and the pattern
// in each grant. Renaming the window in only one of them would leave its commands without a
// matching grant.
TEST(AppSettings, OneWindowWhoseLabelEveryGrantMatches) {
    const auto& ctx = context();
    ASSERT_EQ(ctx.settings.windows.size(), 1u);
    const std::string& label = ctx.settings.windows[0].label;
    EXPECT_EQ(label, "main");
    EXPECT_EQ(ctx.settings.security.capabilities[0].windows, std::vector<std::string>{label});
    // The count is exact, so adding or removing a granted command means changing this number, and
    // also the one in the icon test that builds a context without an icon.
    ASSERT_EQ(ctx.grants.size(), 10u);
    for (const auto& g : ctx.grants) {
        SCOPED_TRACE(g.command);
        ASSERT_EQ(g.windows.size(), 1u);
        EXPECT_EQ(g.windows[0].text(), label);
        // Asks the real check with the whole grant list, so matching text alone is not enough: the
        // command must also be allowed for this label at the local origin.
        EXPECT_TRUE(qel::check_command(ctx.grants, {g.command, label, "qel://localhost"}));
    }
}

TEST(WindowSettings, CompiledInValues) {
    const qel::WindowSettings& w = context().settings.windows[0];
    EXPECT_EQ(w.url, "index.html");
    EXPECT_EQ(w.title, "Qel One");
    EXPECT_EQ(w.width, 1280);
    EXPECT_EQ(w.height, 850);
    EXPECT_EQ(w.minWidth, 960);
    EXPECT_EQ(w.minHeight, 640);
    // The values are joined with ||, so a single one that is set fails the line, but the message
    // does not tell which.
    EXPECT_FALSE(w.maxWidth || w.maxHeight || w.x || w.y);
    EXPECT_FALSE(w.theme.has_value());
    EXPECT_FALSE(w.userAgent || w.proxyUrl || w.backgroundColor || w.dataDirectory || w.parent || w.windowClassname ||
                 w.additionalBrowserArgs || w.windowEffects);

    // Each entry holds the name, then the actual value, then the expected one. A table with a
    // trace per entry names the flag that differs, which a bare comparison of two booleans would
    // not.
    const std::pair<const char*, std::pair<bool, bool>> flags[] = {
        {"center", {w.center, false}},
        {"create", {w.create, false}},
        {"decorations", {w.decorations, false}},
        {"dragDropEnabled", {w.dragDropEnabled, false}},
        {"resizable", {w.resizable, true}},
        {"maximizable", {w.maximizable, true}},
        {"minimizable", {w.minimizable, true}},
        {"closable", {w.closable, true}},
        {"fullscreen", {w.fullscreen, false}},
        {"maximized", {w.maximized, false}},
        {"visible", {w.visible, true}},
        {"focus", {w.focus, true}},
        {"focusable", {w.focusable, true}},
        {"shadow", {w.shadow, true}},
        {"transparent", {w.transparent, false}},
        {"alwaysOnTop", {w.alwaysOnTop, false}},
        {"alwaysOnBottom", {w.alwaysOnBottom, false}},
        {"skipTaskbar", {w.skipTaskbar, false}},
        {"contentProtected", {w.contentProtected, false}},
        {"visibleOnAllWorkspaces", {w.visibleOnAllWorkspaces, false}},
        {"incognito", {w.incognito, false}},
        {"useHttpsScheme", {w.useHttpsScheme, false}},
        {"zoomHotkeysEnabled", {w.zoomHotkeysEnabled, false}},
        {"browserExtensionsEnabled", {w.browserExtensionsEnabled, false}},
        {"javascriptDisabled", {w.javascriptDisabled, false}},
        {"generalAutofillEnabled", {w.generalAutofillEnabled, true}},
    };
    for (const auto& [key, values] : flags) {
        SCOPED_TRACE(key);
        EXPECT_EQ(values.first, values.second);
    }
}

TEST(PackageIdentity, CompiledInValues) {
    const auto& p = context().package;
    EXPECT_EQ(p.name, "Qel One Preview");
    // The settings keep the version as text, while the package holds it split into numbers:
    // "0.1.0" becomes 0, 1, 0 with empty pre-release and build parts.
    EXPECT_EQ(p.version, (qel::SemanticVersion{0, 1, 0, "", ""}));
    EXPECT_EQ(p.authors, "");
    EXPECT_EQ(p.description, "Halvern staff operations");
    EXPECT_EQ(p.package_name, "qel-console");
}

TEST(AppContext, CarriesTheResolvedGrantsAndTheTable) {
    const auto& ctx = context();
    auto expected = qel::resolve_grants(qel::console_capability());
    ASSERT_EQ(ctx.grants.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(ctx.grants[i].command, expected[i].command);
    // Compares addresses, not contents: the context points at the caller's table, so that table
    // must outlive it.
    EXPECT_EQ(ctx.assets, &qel::embedded_assets());
    EXPECT_TRUE(ctx.default_icon.has_value());
}

TEST(AppContext, ABadCompiledInValueStopsTheBuild) {
    struct Case {
        const char* name;
        // A plain function pointer suffices because the lambdas in the table capture nothing.
        void (*spoil)(qel::ContextInputs&);
        const char* cause;
    };
    const Case cases[] = {
        {"version of two numbers", [](qel::ContextInputs& i) { i.version = "0.1"; }, "\"0.1\""},
        {"version with a prefix", [](qel::ContextInputs& i) { i.version = "v0.1.0"; }, "\"v0.1.0\""},
        {"development server address", [](qel::ContextInputs& i) { i.dev_url = "not a url"; }, "\"not a url\""},
        {"permission identifier",
         [](qel::ContextInputs& i) { i.capability.permissions.push_back("core:window:allow_close"); },
         "\"core:window:allow_close\""},
        {"permission identifier too long",
         [](qel::ContextInputs& i) {
             // The prefix has 18 characters, so the identifier comes to 118. This case looks for
             // the number 116 in the message, where the others look for the quoted bad value.
             i.capability.permissions.push_back("core:window:allow-" + std::string(100, 'a'));
         },
         "116"},
        {"window pattern", [](qel::ContextInputs& i) { i.capability.windows = {"[main"}; }, "\"[main\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A separate object for each case, so a value spoilt in one case does not carry over into
        // the next.
        qel::ContextInputs inputs = qel::compiled_context_inputs();
        c.spoil(inputs);
        try {
            qel::build_app_context_from(qel::embedded_assets(), inputs);
            // Reached only when nothing was thrown. An exception of another type is not caught
            // here, and the test framework reports it as a failure.
            ADD_FAILURE() << "context was built";
        } catch (const qel::ContextError& e) {
            std::string what = e.what();
            EXPECT_NE(what.find(c.cause), std::string::npos) << what;
            EXPECT_NE(what.find("app_settings.cpp:"), std::string::npos) << what;
            EXPECT_GT(e.where().line(), 0u);
        }
    }
}

// Pins the starting point of the failure cases above. The address text here is what the settings
// test sees split into "http", "localhost", 5176 and "/".
TEST(AppContext, CompiledInInputsAreTheShippedOnes) {
    const auto& inputs = qel::compiled_context_inputs();
    EXPECT_EQ(inputs.version, "0.1.0");
    EXPECT_EQ(inputs.dev_url, "http://localhost:5176/");
    EXPECT_EQ(inputs.capability.identifier, "console-main");
}

}  // namespace
