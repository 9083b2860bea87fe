/*
 * Answers the commands a page sends to its shell window. run_command is the entry: it checks that
 * the arguments are an object, compares the command name with the known ones and calls the helper
 * or window method behind it. The event, drag and internal toggle commands act on the calling
 * window, while the others first resolve a "label" through target_window. Helpers turn each
 * outcome into a Result, where a JSON null means success with nothing to report and an Error
 * carries the reason back.
 */
#include "shell/commands.hpp"

#include <cmath>
#include <string>

namespace qel::shell {

namespace {

// Names the command in the text, so a page that sends several calls can tell which one was
// refused.
Error bad_argument(std::string_view command, std::string_view what) {
    return Error("invalid args for command " + std::string(command) + ": " + std::string(what));
}

// The window a command acts on: the one its "label" names, else the caller.
Result<std::shared_ptr<ControlledWindow>> target_window(CommandHost& host, ControlledWindow& caller,
                                                        std::string_view command, const Json& args) {
    // A missing label and an explicit null mean the same: the caller. The caller comes in as a
    // plain reference, so it is looked up again by its own label to get a shared_ptr, which keeps
    // the window alive while the command runs.
    const Json* label = args.find("label");
    if (!label || label->is_null()) {
        std::shared_ptr<ControlledWindow> self = host.find_window(caller.label());
        if (!self) return Error("window not found");
        return self;
    }
    if (!label->is_string()) return bad_argument(command, "label must be a string");
    std::shared_ptr<ControlledWindow> window = host.find_window(label->as_string());
    if (!window) return Error("window not found");
    return window;
}

// Accepts whole numbers from 0 to limit, both included: with limit 4294967295, 7 passes while 7.5,
// -1 and 4294967296 give nullopt. NaN fails too, since it differs from its own trunc. The range
// test has to come before the cast, which is undefined for a double that does not fit.
std::optional<std::uint64_t> whole_number(const Json* value, double limit) {
    if (!value || !value->is_number()) return std::nullopt;
    double number = value->as_number();
    if (number < 0 || number > limit || number != std::trunc(number)) return std::nullopt;
    return static_cast<std::uint64_t>(number);
}

Result<Json> done(Status status) {
    if (!status) return status.error();
    return Json(nullptr);
}

// The state is read first, and if that fails the window is left as it is.
Result<Json> toggle(ControlledWindow& window) {
    Result<bool> maximized = window.is_maximized();
    if (!maximized) return maximized.error();
    return done(*maximized ? window.unmaximize() : window.maximize());
}

Result<Json> listen(ControlledWindow& caller, std::string_view command, const Json& args) {
    const Json* event = args.find("event");
    if (!event || !event->is_string() || event->as_string().empty())
        return bad_argument(command, "event must be a non-empty string");
    // The limit is 2^53 - 1, up to which a double holds each whole number exactly, so the id
    // reaches the page callback unchanged.
    std::optional<std::uint64_t> handler = whole_number(args.find("handler"), 9007199254740991.0);
    if (!handler) return bad_argument(command, "handler must be a callback id");
    // The kind starts as Window, so the branch without a target has to fill in only the label.
    EventTarget target;
    const Json* raw_target = args.find("target");
    if (!raw_target || raw_target->is_null()) {
        target.label = caller.label();
    } else {
        const Json* kind = raw_target->find("kind");
        if (!kind || !kind->is_string()) return bad_argument(command, "target.kind must be a string");
        // Kinds match by exact spelling: "any" is refused. For Any the label stays empty, because
        // listeners_for compares labels only for Window targets.
        if (kind->as_string() == "Any") {
            target.kind = EventTarget::Kind::Any;
        } else if (kind->as_string() == "Window") {
            const Json* label = raw_target->find("label");
            if (!label || !label->is_string()) return bad_argument(command, "target.label must be a string");
            target.label = label->as_string();
        } else {
            return bad_argument(command, "unknown target kind");
        }
    }
    // The listener goes into the caller's own registry even when its target names another window.
    // The returned id is what the page later sends as eventId.
    return Json(caller.events().listen(event->as_string(), std::move(target), *handler));
}

Result<Json> unlisten(ControlledWindow& caller, std::string_view command, const Json& args) {
    const Json* event = args.find("event");
    if (!event || !event->is_string()) return bad_argument(command, "event must be a string");
    // The limit is the largest 32-bit unsigned value, so the cast below loses nothing.
    std::optional<std::uint64_t> id = whole_number(args.find("eventId"), 4294967295.0);
    if (!id) return bad_argument(command, "eventId must be an event id");
    // Dropping a listener that is already gone is no error: the page may
    // unlisten after a reload of the shell's own state.
    caller.events().unlisten(event->as_string(), static_cast<std::uint32_t>(*id));
    return Json(nullptr);
}

Result<Json> set_theme(CommandHost& host, std::string_view command, const Json& args) {
    const Json* value = args.find("value");
    // A missing value counts as null, and both drop the chosen theme.
    if (!value || value->is_null()) return done(host.set_theme(std::nullopt));
    if (value->is_string() && value->as_string() == "light") return done(host.set_theme(WindowTheme::Light));
    if (value->is_string() && value->as_string() == "dark") return done(host.set_theme(WindowTheme::Dark));
    return bad_argument(command, "value must be \"light\", \"dark\" or null");
}

}  // namespace

Result<Json> run_command(CommandHost& host, ControlledWindow& caller, std::string_view command, const Json& args) {
    if (!args.is_object()) return bad_argument(command, "arguments must be an object");

    if (command == "plugin:event|listen") return listen(caller, command, args);
    if (command == "plugin:event|unlisten") return unlisten(caller, command, args);
    if (command == "plugin:window|set_theme") {
        // The label is checked even though the theme is application-wide.
        Result<std::shared_ptr<ControlledWindow>> window = target_window(host, caller, command, args);
        if (!window) return window.error();
        return set_theme(host, command, args);
    }
    // The drag commands come from the shell's own page script and act on the
    // calling window.
    if (command == "plugin:window|start_dragging") return done(caller.start_dragging());
    // A window that may not be resized or maximized is left alone, and the page still gets a
    // success.
    if (command == "plugin:window|internal_toggle_maximize") {
        Result<bool> resizable = caller.is_resizable();
        if (!resizable) return resizable.error();
        Result<bool> maximizable = caller.is_maximizable();
        if (!maximizable) return maximizable.error();
        if (!*resizable || !*maximizable) return Json(nullptr);
        return toggle(caller);
    }

    // This runs before the remaining names are compared, so an unknown command with a bad label
    // reports the label first.
    Result<std::shared_ptr<ControlledWindow>> found = target_window(host, caller, command, args);
    if (!found) return found.error();
    // The reference borrows from found, which has to stay in scope until the command is done,
    // destroy included.
    ControlledWindow& window = **found;
    if (command == "plugin:window|toggle_maximize") return toggle(window);
    if (command == "plugin:window|is_maximized") {
        Result<bool> maximized = window.is_maximized();
        if (!maximized) return maximized.error();
        return Json(*maximized);
    }
    if (command == "plugin:window|minimize") return done(window.minimize());
    if (command == "plugin:window|close") return done(window.request_close());
    if (command == "plugin:window|destroy") return done(window.destroy());
    return Error("command " + std::string(command) + " not found");
}

}  // namespace qel::shell
