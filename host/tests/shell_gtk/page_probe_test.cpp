// The page probe of the test builds in the real shell on a display: its message
// reaches the program while the window lives, and its handler on the view's
// content manager goes with the window.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "assets/asset_table.hpp"
#include "settings/app_settings.hpp"
#include "shell/gtk/gtk_app.hpp"

namespace qel::shell::gtk {
namespace {

// The handlers of any detail connected to the content manager's script messages:
// found one by one, each blocked so that the next search passes it, then all
// unblocked again.
std::size_t message_handlers(WebKitUserContentManager* content) {
    const guint signal = g_signal_lookup("script-message-received", WEBKIT_TYPE_USER_CONTENT_MANAGER);
    const auto match = GSignalMatchType(G_SIGNAL_MATCH_ID | G_SIGNAL_MATCH_UNBLOCKED);
    std::vector<gulong> found;
    while (gulong handler = g_signal_handler_find(content, match, signal, 0, nullptr, nullptr, nullptr)) {
        g_signal_handler_block(content, handler);
        found.push_back(handler);
    }
    for (gulong handler : found) g_signal_handler_unblock(content, handler);
    return found.size();
}

TEST(PageProbe, DeliversWhileTheWindowLivesAndLetsGoWithIt) {
    AppContext context = build_app_context(embedded_assets());
    ASSERT_FALSE(context.settings.windows.empty());
    const WindowSettings settings = context.settings.windows.front();

    GtkApp* app = nullptr;
    std::vector<std::string> messages;
    WebKitUserContentManager* content = nullptr;
    std::size_t while_open = 0;
    ShellOptions options;
    options.probe = ShellOptions::PageProbe{
        "window.webkit.messageHandlers.probe.postMessage('loaded');", [&](const std::string& text) {
            messages.push_back(text);
            if (content) return;
            auto window = std::dynamic_pointer_cast<GtkShellWindow>(app->window(settings.label));
            if (!window) return;
            content =
                WEBKIT_USER_CONTENT_MANAGER(g_object_ref(webkit_web_view_get_user_content_manager(window->view())));
            while_open = message_handlers(content);
            window->destroy();
        }};
    Builder builder;
    builder.set_options(options);
    builder.set_setup([&](App& running) -> Status {
        Result<WindowBuilder> made = running.window_builder(settings);
        if (!made) return made.error();
        Result<std::shared_ptr<Window>> window = made->build();
        if (!window) return window.error();
        return {};
    });
    // Lives on: the web view's callbacks may still point into it.
    app = new GtkApp(std::move(builder), std::move(context));
    Status started = app->start();
    ASSERT_TRUE(started) << started.error().to_string();
    // A page that never posts still ends the loop. The bound's source goes by itself
    // once it fires and forgets its id; only one still waiting is removed here.
    guint bound = g_timeout_add_seconds(
        60,
        +[](gpointer id) -> gboolean {
            *static_cast<guint*>(id) = 0;
            gtk_main_quit();
            return G_SOURCE_REMOVE;
        },
        &bound);
    EXPECT_EQ(app->loop(), 0);
    if (bound) g_source_remove(bound);

    EXPECT_EQ(messages, std::vector<std::string>{"loaded"});
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(while_open, 1u);
    EXPECT_EQ(message_handlers(content), 0u);
    g_object_unref(content);
}

}  // namespace
}  // namespace qel::shell::gtk

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // A GLib critical (a source removed twice, a bad object passed) ends the run.
    g_log_set_always_fatal(GLogLevelFlags(G_LOG_LEVEL_CRITICAL | G_LOG_FATAL_MASK));
    // The web view's data and the settings go to a folder of this run's own.
    char folder[] = "/tmp/qel-page-probe-XXXXXX";
    if (!mkdtemp(folder)) return 1;
    setenv("XDG_DATA_HOME", folder, 1);
    setenv("XDG_CONFIG_HOME", folder, 1);
    setenv("XDG_CACHE_HOME", folder, 1);
    const int result = RUN_ALL_TESTS();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return result;
}
