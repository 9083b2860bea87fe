/*
 * Checks start-up in three stages: making the main window from the settings, building the context
 * on its own thread, and running the application into a forced failure. The window tests pass
 * setup_main_window a fake app whose builder backend writes what it receives into a shared record,
 * so the hooks can be called afterwards without a real window. The thread tests replace function
 * members of Startup and inspect what the replacement saw. The death tests judge run_application
 * by a child process's exit code and error output.
 */
#include <gtest/gtest.h>
#include <pthread.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

#include "main/startup.hpp"

namespace qel {
namespace {

// What the setup step did to the shell.
struct Recorded {
    // Builders and builds are counted apart to show how far setup got: a refused builder leaves 1
    // and 0, a refused build 1 and 1.
    int builders_made = 0;
    std::string builder_label;
    shell::NavigationHook navigation;
    shell::NewWindowHook new_window;
    int builds = 0;
};

class RecordingBackend final : public shell::WindowBuilder::Backend {
public:
    RecordingBackend(Recorded& recorded, std::optional<shell::Error> build_error)
        : recorded_(recorded), build_error_(std::move(build_error)) {}
    shell::Result<std::shared_ptr<shell::Window>> build(const WindowSettings&, shell::NavigationHook navigation,
                                                        shell::NewWindowHook new_window) override {
        ++recorded_.builds;
        recorded_.navigation = std::move(navigation);
        recorded_.new_window = std::move(new_window);
        // The call is counted and its hooks stored before this return, so a failing build leaves
        // them recorded too.
        if (build_error_) return *build_error_;
        // Success carries a null window, so the passing test holds only while setup_main_window
        // does not call into the window it gets back.
        return std::shared_ptr<shell::Window>();
    }

private:
    // Refers to the FakeApp's own member, so the app must outlive every builder that shares this
    // backend.
    Recorded& recorded_;
    std::optional<shell::Error> build_error_;
};

class FakeApp final : public shell::App {
public:
    AppSettings app_settings;
    PackageIdentity identity;
    Recorded recorded;
    std::optional<shell::Error> builder_error;
    // Copied into the backend when the builder is made, so a test must set it before calling
    // setup.
    std::optional<shell::Error> build_error;

    const AppSettings& settings() const override { return app_settings; }
    const PackageIdentity& package() const override { return identity; }
    shell::Result<std::filesystem::path> config_dir() const override { return std::filesystem::path("/nonexistent"); }
    shell::Result<std::filesystem::path> data_dir() const override { return std::filesystem::path("/nonexistent"); }
    std::vector<std::shared_ptr<shell::Window>> windows() const override { return {}; }
    std::shared_ptr<shell::Window> window(std::string_view) const override { return nullptr; }
    shell::Result<shell::WindowBuilder> window_builder(const WindowSettings& settings) override {
        ++recorded.builders_made;
        recorded.builder_label = settings.label;
        if (builder_error) return *builder_error;
        return shell::WindowBuilder(std::make_shared<RecordingBackend>(recorded, build_error), settings);
    }
};

WindowSettings window_labelled(std::string label) {
    WindowSettings settings;
    settings.label = std::move(label);
    return settings;
}

TEST(SetupMainWindow, BuildsTheFirstEntryWithBothHooks) {
    FakeApp app;
    // With two entries, a count of 1 and the label "main" rule out building both or taking the
    // last.
    app.app_settings.windows = {window_labelled("main"), window_labelled("second")};
    shell::Status status = setup_main_window(app);
    ASSERT_TRUE(status.ok());
    EXPECT_EQ(app.recorded.builders_made, 1);
    EXPECT_EQ(app.recorded.builder_label, "main");
    EXPECT_EQ(app.recorded.builds, 1);
    // The hooks handed to the shell are the two rules.
    ASSERT_TRUE(app.recorded.navigation);
    ASSERT_TRUE(app.recorded.new_window);
    // The expected navigation answer comes from is_app_origin itself, so this proves that the hook
    // agrees with the rule, not which addresses the rule accepts. New windows are denied for all
    // three. Each text must be an absolute URL, because the parse result is dereferenced directly.
    for (const char* text : {"qel://localhost/index.html", "https://zelvo.example/", "about:blank"}) {
        SCOPED_TRACE(text);
        shell::Url url = *shell::Url::parse(text);
        EXPECT_EQ(app.recorded.navigation(url), is_app_origin(url));
        EXPECT_EQ(app.recorded.new_window(url, shell::WindowFeatures{}), shell::NewWindowResponse::Deny);
    }
}

TEST(SetupMainWindow, NoWindowEntryStopsWithTheFixedMessage) {
    FakeApp app;
    shell::Status status = setup_main_window(app);
    ASSERT_FALSE(status.ok()) << "setup went on without a window entry";
    EXPECT_EQ(status.error().to_string(), "main window configuration");
    EXPECT_TRUE(status.error().is_broken_build());
    // The empty list is noticed before the shell is asked for a builder.
    EXPECT_EQ(app.recorded.builders_made, 0);
}

TEST(SetupMainWindow, HandsBackTheShellsErrors) {
    struct Case {
        const char* name;
        bool fail_builder;
        bool fail_build;
        int builds;
    };
    for (const Case& c : {Case{"builder", true, false, 0}, Case{"build", false, true, 1}}) {
        SCOPED_TRACE(c.name);
        FakeApp app;
        app.app_settings.windows = {window_labelled("main")};
        if (c.fail_builder) app.builder_error = shell::Error("no such label");
        if (c.fail_build) app.build_error = shell::Error("web view refused");
        shell::Status status = setup_main_window(app);
        ASSERT_FALSE(status.ok());
        EXPECT_EQ(status.error().to_string(), c.fail_builder ? "no such label" : "web view refused");
        EXPECT_EQ(app.recorded.builds, c.builds);
    }
}

// The thread the context is built on: its stack and its name.
TEST(ContextThread, HasAnEightMebibyteStackAndItsName) {
    Startup startup;
    std::size_t stack = 0;
    std::string name;
    // Runs on the new thread and fills the test's locals by reference; they are read once
    // build_context_on_thread has returned this context. The checks are EXPECT because ASSERT
    // returns void, which does not fit a lambda returning a value.
    startup.build_context = [&](const AssetTable&) {
        pthread_attr_t attributes;
        // Asks for the attributes of the running thread, not those requested at creation; the
        // filled object has to be destroyed afterwards.
        EXPECT_EQ(pthread_getattr_np(pthread_self(), &attributes), 0);
        EXPECT_EQ(pthread_attr_getstacksize(&attributes, &stack), 0);
        pthread_attr_destroy(&attributes);
        char buffer[16] = {};
        pthread_getname_np(pthread_self(), buffer, sizeof buffer);
        name = buffer;
        AppContext context;
        context.settings.product_name = "built on the thread";
        return context;
    };
    AssetTable empty;
    AppContext context = build_context_on_thread(startup, empty);
    EXPECT_EQ(context.settings.product_name, "built on the thread");
    EXPECT_EQ(stack, std::size_t{8 * 1024 * 1024});
    // Linux keeps at most 15 characters of a thread name plus the terminator, hence the 16-byte
    // buffer. For example, "qel-create-generated-app-context" would read back as
    // "qel-create-gene".
    EXPECT_EQ(name, std::string(context_thread_name.substr(0, 15)));
    EXPECT_NE(name, "");
}

TEST(ContextThread, BuildsTheRealContext) {
    Startup startup = shipped_startup();
    AppContext context = build_context_on_thread(startup, embedded_assets());
    ASSERT_EQ(context.settings.windows.size(), 1u);
    EXPECT_EQ(context.settings.windows[0].label, "main");
    EXPECT_EQ(context.grants.size(), 10u);
    // Compares addresses: the context must point at the very table it was given, not at an equal
    // one.
    EXPECT_EQ(context.assets, &embedded_assets());
}

// The builder is complete (the plugin made and added) before the context
// thread starts; a failed build then ends the process with its notice and 101.
TEST(RunApplicationDeathTest, BuildsTheContextOnlyOnceTheBuilderIsComplete) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Static so that both lambdas reach it without a capture. The threadsafe style runs the test
    // again in a fresh process, where it starts out false.
    static bool plugin_made = false;
    Startup startup;
    startup.window_state_plugin = [] {
        plugin_made = true;
        return std::unique_ptr<shell::Plugin>();
    };
    startup.build_context = [](const AssetTable&) -> AppContext {
        // The exception text carries the order out of the child: had the context been built first,
        // the notice would say "before the builder". The pattern is anchored at both ends, so
        // additional error output fails the test as well.
        throw std::runtime_error(plugin_made ? "after the builder" : "before the builder");
    };
    EXPECT_EXIT(run_application(startup), ::testing::ExitedWithCode(101),
                "^thread 'qel-create-generated-app-context' panicked: after the builder\n"
                "the generated application context panicked during creation\n$");
}

// The web engine's option is in the environment by the time the first thread
// starts, and a value the user set stays. The thread fails to start, which ends
// the process after the fixed notice.
TEST(RunApplicationDeathTest, SetsTheEngineOptionBeforeAnyThreadStarts) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char* user_value;  // null: unset
        const char* seen;
    };
    // Unset becomes "0", while "1" and even the empty string stay, so what counts is whether the
    // variable exists, not whether it has text.
    for (const Case& c : {Case{nullptr, "0"}, Case{"1", "1"}, Case{"", ""}}) {
        SCOPED_TRACE(c.user_value ? c.user_value : "(unset)");
        if (c.user_value)
            setenv("JSC_useGenerationalGC", c.user_value, 1);
        else
            unsetenv("JSC_useGenerationalGC");
        Startup startup;
        // Starts no thread: it prints the variable as it stands at this moment and returns EAGAIN,
        // as pthread_create does when resources run out.
        startup.create_thread = [](pthread_t*, const pthread_attr_t*, void* (*)(void*), void*) {
            const char* value = getenv("JSC_useGenerationalGC");
            std::fprintf(stderr, "at the first thread: %s\n", value ? value : "(unset)");
            return EAGAIN;
        };
        EXPECT_EXIT(run_application(startup), ::testing::ExitedWithCode(101),
                    "^at the first thread: " + std::string(c.seen) + "\nunable to create thread with 8MiB stack");
    }
    // The cases changed this process's own environment, so the variable is cleared for the tests
    // that follow.
    unsetenv("JSC_useGenerationalGC");
}

TEST(Startup, ShippedStartupRegistersWindowState) {
    Startup startup = shipped_startup();
    ASSERT_TRUE(startup.window_state_plugin);
    std::unique_ptr<shell::Plugin> plugin = startup.window_state_plugin();
    ASSERT_TRUE(plugin);
    EXPECT_EQ(plugin->name(), "window-state");
    EXPECT_FALSE(startup.shell_options.automation);
    // The shipped start-up uses the real pthread_create; other values come from tests that replace
    // the member.
    EXPECT_EQ(startup.create_thread, &pthread_create);
}

}  // namespace
}  // namespace qel
