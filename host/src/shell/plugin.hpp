#pragma once

#include <string_view>

#include "shell/result.hpp"
#include "shell/window.hpp"

namespace qel::shell {

class App;

// A part of the shell added by the program through Builder::add_plugin. Every
// hook runs on the event-loop thread.
//
// Order: setup (each plugin, in the order added) -> the program's setup step ->
// window_created for each window the setup step builds -> window_event as
// things happen -> exit, once, when the event loop is about to end (after the
// last window is destroyed), before the process exits.
class Plugin {
public:
    virtual ~Plugin() = default;

    // The name the plugin registers under, such as "window-state".
    virtual std::string_view name() const = 0;

    // Before the program's setup step. An error aborts the start: the shell
    // reports "Qel One could not start: <the error's debug form>" and the
    // process ends with status 101.
    virtual Status setup(App& app) {
        (void)app;
        return {};
    }

    // A window and its web view have been made but the window is not shown
    // yet: size, position and state set here are in place before it maps. The
    // shell shows the window afterwards when its settings say visible (a
    // plugin may already have shown it).
    virtual void window_created(Window& window) { (void)window; }

    // Something happened to one of the app's windows.
    virtual void window_event(Window& window, const WindowEvent& event) {
        (void)window;
        (void)event;
    }

    // The event loop is ending (the last window is gone). Windows that still
    // exist can be found through the app.
    virtual void exit(App& app) { (void)app; }
};

}  // namespace qel::shell
