#pragma once

#include <pthread.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>

#include "settings/app_settings.hpp"
#include "shell/shell.hpp"

namespace qel {

// The context thread: 8 MiB of stack, not the platform's default, and a name
// that says what it does (the kernel keeps only its first 15 characters).
inline constexpr std::size_t context_thread_stack_size = 8 * 1024 * 1024;
inline constexpr std::string_view context_thread_name = "qel-create-generated-app-context";
static_assert(context_thread_name.size() == 32);

// Window-state flags: SIZE | POSITION | MAXIMIZED | VISIBLE | FULLSCREEN,
// every member but DECORATIONS.
inline constexpr std::uint32_t window_state_flags = 47;

// The fixed start-up messages.
inline constexpr std::string_view thread_start_failed = "unable to create thread with 8MiB stack";
inline constexpr std::string_view context_panicked = "the generated application context panicked during creation";
inline constexpr std::string_view could_not_start = "Qel One could not start";
inline constexpr std::string_view no_window_configured = "main window configuration";

// What start-up is made of. The shipped program uses shipped_startup(); test
// builds swap single parts to reach the failure paths.
struct Startup {
    std::function<AppContext(const AssetTable&)> build_context;
    std::function<std::unique_ptr<shell::Plugin>()> window_state_plugin;
    int (*create_thread)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*) = pthread_create;
    shell::ShellOptions shell_options;
};

Startup shipped_startup();

// Builds the context on its own thread; ends the process with status 101 when
// the thread cannot start or the build fails.
AppContext build_context_on_thread(const Startup& startup, const AssetTable& assets);

// The process entry's body; never returns.
[[noreturn]] void run_application(const Startup& startup);
[[noreturn]] void run_application();

// The one-time setup step: creates the main window from the first window
// entry. A missing entry is a broken build: its error (Error::broken_build,
// "main window configuration") is reported alone and stops the program.
shell::Status setup_main_window(shell::App& app);

// Navigation hook of the main web view: true only for the host's own origin,
// in either of its forms. Pure.
bool is_app_origin(const shell::Url& url);

// New-window hook of the main web view: always Deny.
shell::NewWindowResponse deny_new_window(const shell::Url& url, const shell::WindowFeatures& features);

}  // namespace qel
