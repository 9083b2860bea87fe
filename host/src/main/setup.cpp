/*
 * Builds the main window when the shell runs the setup step that run_application registered. Both
 * hooks are put on the builder before build(), so the window has them from the start, and each
 * failure returns early with its error.
 */
#include <string>

#include "main/startup.hpp"

namespace qel {

shell::Status setup_main_window(shell::App& app) {
    const std::vector<WindowSettings>& windows = app.settings().windows;
    if (windows.empty()) return shell::Error::broken_build(std::string(no_window_configured));

    shell::Result<shell::WindowBuilder> builder = app.window_builder(windows.front());
    if (!builder) return builder.error();
    builder->set_navigation_hook(is_app_origin);
    builder->set_new_window_hook(deny_new_window);
    shell::Result<std::shared_ptr<shell::Window>> window = builder->build();
    if (!window) return window.error();
    // The shell keeps the window; this handle is not needed.
    return {};
}

}  // namespace qel
