#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "settings/app_settings.hpp"
#include "shell/app.hpp"
#include "shell/plugin.hpp"
#include "shell/result.hpp"
#include "shell/url.hpp"
#include "shell/window.hpp"

namespace qel::shell {

// The one-shot setup step: runs once inside the event loop when the
// application is ready. An error ends the loop and the process with status
// 101 after "Failed to setup app: error encountered during setup hook: <error>",
// or after its message alone for an Error::broken_build. An exception escaping
// it is reported with its own text and ends the same way.
using SetupFn = std::function<Status(App&)>;

// Settings of the shell itself, beside the application's. Defaults are the
// shipped program's.
struct ShellOptions {
    // Let a WebDriver session control the app's web views (test builds only).
    bool automation = false;
    // WebKit's own alert and confirmation dialogs in place of the program's:
    // only for the WebDriver build whose alert commands answer those.
    bool webkit_script_dialogs = false;
    // A script of a test build's own, run in the main page after the bridge,
    // and where the texts it posts to window.webkit.messageHandlers.probe go
    // (test builds only: the benchmark that drives the page from inside).
    struct PageProbe {
        std::string script;
        std::function<void(const std::string&)> message;
    };
    std::optional<PageProbe> probe;
};

// Collects what the application is made of before it runs.
class Builder {
public:
    Builder() = default;  // the shell's defaults
    Builder(Builder&&) = default;
    Builder& operator=(Builder&&) = default;

    Builder& add_plugin(std::unique_ptr<Plugin> plugin) {
        plugins_.push_back(std::move(plugin));
        return *this;
    }
    Builder& set_setup(SetupFn setup) {
        setup_ = std::move(setup);
        return *this;
    }
    Builder& set_options(ShellOptions options) {
        options_ = options;
        return *this;
    }

    std::vector<std::unique_ptr<Plugin>>& plugins() { return plugins_; }
    SetupFn& setup() { return setup_; }
    const ShellOptions& options() const { return options_; }

private:
    std::vector<std::unique_ptr<Plugin>> plugins_;
    SetupFn setup_;
    ShellOptions options_;
};

// Puts in the process environment the options that the platform's web engine
// reads from it, keeping any value already set there. The environment is not
// safe to change once other threads run: call it first in the process, before
// any thread starts and before run().
void prepare_process_environment();

// Builds the application from the builder and the context, runs the event
// loop on the calling thread and ends the process with the loop's exit code
// (0 when the last window is destroyed). Returns only when the application
// cannot be built (no display, a plugin's setup failed, ...).
Error run(Builder&& builder, AppContext context);

}  // namespace qel::shell
