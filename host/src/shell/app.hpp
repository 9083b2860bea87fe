#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "settings/app_settings.hpp"
#include "shell/result.hpp"
#include "shell/url.hpp"
#include "shell/window.hpp"

namespace qel::shell {

// What the page asked for when it tried to open a window (all optional).
struct WindowFeatures {
    std::optional<int> x;
    std::optional<int> y;
    std::optional<int> width;
    std::optional<int> height;
    bool toolbar_visible = true;
    bool menubar_visible = true;
    bool statusbar_visible = true;
    bool scrollbars_visible = true;
    bool resizable = true;
    bool fullscreen = false;
};

// The answer to a request to open a window. This shell opens no extra
// windows: Allow and Create are answered like Deny (nothing opens, the page
// does not navigate); they exist so a hook states its intent.
enum class NewWindowResponse { Allow, Create, Deny };

using NavigationHook = std::function<bool(const Url&)>;
using NewWindowHook = std::function<NewWindowResponse(const Url&, const WindowFeatures&)>;

class WindowBuilder;

// The running application, as the setup step and the plugins see it.
class App {
public:
    virtual ~App() = default;

    virtual const AppSettings& settings() const = 0;
    virtual const PackageIdentity& package() const = 0;

    // The application's configuration folder (the user's configuration
    // directory joined with the identifier); not created here.
    virtual Result<std::filesystem::path> config_dir() const = 0;
    // The application's data folder (the user's data directory joined with
    // the identifier); the web view keeps its data there.
    virtual Result<std::filesystem::path> data_dir() const = 0;

    // Live windows, in creation order.
    virtual std::vector<std::shared_ptr<Window>> windows() const = 0;
    virtual std::shared_ptr<Window> window(std::string_view label) const = 0;

    // A builder for a window and its web view from one settings entry. Fails
    // for an invalid label, a label already in use or an unusable URL.
    virtual Result<WindowBuilder> window_builder(const WindowSettings& settings) = 0;
};

// Builds one window with its web view. Made by App::window_builder.
class WindowBuilder {
public:
    class Backend {
    public:
        virtual ~Backend() = default;
        virtual Result<std::shared_ptr<Window>> build(const WindowSettings& settings, NavigationHook navigation,
                                                      NewWindowHook new_window) = 0;
    };

    WindowBuilder(std::shared_ptr<Backend> backend, WindowSettings settings)
        : backend_(std::move(backend)), settings_(std::move(settings)) {}

    // Asked before every navigation of the web view (the main frame and
    // sub-frames); false cancels it and the page stays as it is. Without a
    // hook every navigation goes ahead.
    WindowBuilder& set_navigation_hook(NavigationHook hook) {
        navigation_ = std::move(hook);
        return *this;
    }
    // Asked for every request to open a new window. Without a hook nothing
    // opens either.
    WindowBuilder& set_new_window_hook(NewWindowHook hook) {
        new_window_ = std::move(hook);
        return *this;
    }

    // Makes the window and its web view, lets the plugins see it, shows it
    // when its settings say visible and loads its page. The shell keeps the
    // window; the handle may be dropped.
    Result<std::shared_ptr<Window>> build() {
        return backend_->build(settings_, std::move(navigation_), std::move(new_window_));
    }

    const WindowSettings& settings() const { return settings_; }

private:
    std::shared_ptr<Backend> backend_;
    WindowSettings settings_;
    NavigationHook navigation_;
    NewWindowHook new_window_;
};

}  // namespace qel::shell
