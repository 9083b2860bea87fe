// Test builds of the program with one start-up failure each, chosen at
// compile time (QEL_FAULT_*). Everything else is the shipped start-up.
#include <cerrno>

#include "main/startup.hpp"

namespace {

#if defined(QEL_FAULT_PLUGIN_SETUP)
// A plugin that cannot set up, as a plugin whose files are unusable would.
class BrokenPlugin final : public qel::shell::Plugin {
public:
    std::string_view name() const override { return "window-state"; }
    qel::shell::Status setup(qel::shell::App&) override { return qel::shell::Error("the state folder cannot be read"); }
};
#endif

}  // namespace

int main() {
    qel::Startup startup = qel::shipped_startup();
#if defined(QEL_FAULT_THREAD_START)
    startup.create_thread = [](pthread_t*, const pthread_attr_t*, void* (*)(void*), void*) { return EAGAIN; };
#elif defined(QEL_FAULT_CONTEXT_BUILD)
    // Linked against the settings whose compiled-in version text fails its check.
#elif defined(QEL_FAULT_PLUGIN_SETUP)
    startup.window_state_plugin = [] { return std::unique_ptr<qel::shell::Plugin>(new BrokenPlugin); };
#elif defined(QEL_FAULT_NO_WINDOW)
    startup.build_context = [](const qel::AssetTable& assets) {
        qel::AppContext context = qel::build_app_context(assets);
        context.settings.windows.clear();
        return context;
    };
#elif defined(QEL_FAULT_WINDOW_BUILD)
    startup.build_context = [](const qel::AssetTable& assets) {
        qel::AppContext context = qel::build_app_context(assets);
        // A label the shell refuses: the window builder cannot be made.
        context.settings.windows.front().label = "main window";
        return context;
    };
#else
#error "choose a fault"
#endif
    qel::run_application(startup);
}
