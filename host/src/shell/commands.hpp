#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "settings/app_settings.hpp"
#include "shell/events.hpp"
#include "shell/json.hpp"
#include "shell/result.hpp"
#include "shell/window.hpp"

namespace qel::shell {

// A window as the page's commands drive it.
class ControlledWindow : public Window {
public:
    virtual Result<bool> is_maximizable() const = 0;
    // A native move with the pointer press the page just saw.
    virtual Status start_dragging() = 0;
    // Asks to close: listeners of the close-requested event decide; without
    // one the window is destroyed.
    virtual Status request_close() = 0;
    virtual Status destroy() = 0;
    // The listeners of the page shown in this window.
    virtual EventRegistry& events() = 0;
};

// What the commands need of the running application.
class CommandHost {
public:
    virtual ~CommandHost() = default;
    virtual std::shared_ptr<ControlledWindow> find_window(std::string_view label) = 0;
    // Application-wide; nothing follows the system again.
    virtual Status set_theme(std::optional<WindowTheme> theme) = 0;
};

// Runs one page command (already checked against the grants) for the page in
// `caller`. Commands that name a window with "label" act on that window.
// Unknown commands, bad arguments and failed actions give an error.
Result<Json> run_command(CommandHost& host, ControlledWindow& caller, std::string_view command, const Json& args);

}  // namespace qel::shell
