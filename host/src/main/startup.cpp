#include "main/startup.hpp"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <exception>
#include <optional>
#include <string>

#include "window_state/plugin.hpp"

namespace qel {

namespace {

[[noreturn]] void fail(int status) {
    std::fflush(stdout);
    std::fflush(stderr);
    _exit(status);
}

struct ContextJob {
    const std::function<AppContext(const AssetTable&)>* build;
    const AssetTable* assets;
    std::optional<AppContext> context;
    std::string failure;  // the thread's own report when the build failed
};

void* context_thread_main(void* data) {
    auto* job = static_cast<ContextJob*>(data);
    std::string short_name(context_thread_name.substr(0, 15));
    pthread_setname_np(pthread_self(), short_name.c_str());
    try {
        job->context = (*job->build)(*job->assets);
        return nullptr;
    } catch (const std::exception& error) {
        job->failure = error.what();
    } catch (...) {
        job->failure = "unknown failure";
    }
    job->context.reset();
    return nullptr;
}

}  // namespace

Startup shipped_startup() {
    Startup startup;
    startup.build_context = [](const AssetTable& assets) { return build_app_context(assets); };
    startup.window_state_plugin = [] {
        // No file name, no labels ignored or left unrestored, no label map, no
        // filter: the plugin's own defaults stand for all of them.
        return window_state::make_window_state_plugin(window_state_flags, window_state::WindowStateOptions{});
    };
    return startup;
}

AppContext build_context_on_thread(const Startup& startup, const AssetTable& assets) {
    ContextJob job{&startup.build_context, &assets, std::nullopt, {}};

    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    int rc = pthread_attr_setstacksize(&attributes, context_thread_stack_size);
    pthread_t thread{};
    if (rc == 0) rc = startup.create_thread(&thread, &attributes, context_thread_main, &job);
    pthread_attr_destroy(&attributes);
    if (rc != 0) {
        std::fprintf(stderr, "%.*s: %s (os error %d)\n", static_cast<int>(thread_start_failed.size()),
                     thread_start_failed.data(), std::strerror(rc), rc);
        fail(101);
    }
    pthread_join(thread, nullptr);
    if (!job.context) {
        std::fprintf(stderr, "thread '%.*s' panicked: %s\n", static_cast<int>(context_thread_name.size()),
                     context_thread_name.data(), job.failure.c_str());
        std::fprintf(stderr, "%.*s\n", static_cast<int>(context_panicked.size()), context_panicked.data());
        fail(101);
    }
    return std::move(*job.context);
}

void run_application(const Startup& startup) {
    // 0. The web engine's options, while this is the only thread.
    shell::prepare_process_environment();
    // 1. The builder with the shell's defaults.
    shell::Builder builder;
    builder.set_options(startup.shell_options);
    // 2. Window-state persistence.
    if (startup.window_state_plugin) {
        if (std::unique_ptr<shell::Plugin> plugin = startup.window_state_plugin())
            builder.add_plugin(std::move(plugin));
    }
    // 3. The one-time setup step.
    builder.set_setup(setup_main_window);
    // 4. The context, only now that the builder is complete.
    AppContext context = build_context_on_thread(startup, embedded_assets());
    // 5. Run; this returns only when the application cannot be built.
    shell::Error error = shell::run(std::move(builder), std::move(context));
    std::fprintf(stderr, "%.*s: %s\n", static_cast<int>(could_not_start.size()), could_not_start.data(),
                 error.debug().c_str());
    fail(101);
}

void run_application() { run_application(shipped_startup()); }

}  // namespace qel
