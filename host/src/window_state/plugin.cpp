/*
 * Connects the shell's plugin hooks to a StateKeeper, which holds the window records and decides
 * what to restore. setup loads the saved table and builds the keeper, so the window hooks and exit
 * do nothing until it has run. The window hooks wrap the shell's window in a short-lived
 * ShellWindow, which turns the shell's results into the optionals and bools the keeper expects. At
 * exit the open windows are handed to the keeper together, and the table it returns goes to disk.
 */
#include "window_state/plugin.hpp"

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "shell/app.hpp"
#include "window_state/state_file.hpp"

namespace qel::window_state {
namespace {

// Drops the error of a failed result, since the keeper's interface only tells a value from no
// value.
template <class T>
std::optional<T> value_of(const shell::Result<T>& result) {
    return result.ok() ? std::optional<T>(result.value()) : std::nullopt;
}

// The shell's window seen through the keeper's interface.
class ShellWindow final : public StateWindow {
public:
    // Keeps a reference, so an adapter must not outlive the window it wraps; the window hooks
    // below build a new one for each call.
    explicit ShellWindow(shell::Window& window) : window_(window) {}

    std::string label() const override { return window_.label(); }

    std::optional<Size> inner_size() override {
        auto size = value_of(window_.inner_size());
        if (!size) return std::nullopt;
        return Size{size->width, size->height};
    }
    std::optional<Position> outer_position() override {
        auto position = value_of(window_.outer_position());
        if (!position) return std::nullopt;
        return Position{position->x, position->y};
    }
    std::optional<bool> is_maximized() override { return value_of(window_.is_maximized()); }
    std::optional<bool> is_minimized() override { return value_of(window_.is_minimized()); }
    std::optional<bool> is_visible() override { return value_of(window_.is_visible()); }
    std::optional<bool> is_decorated() override { return value_of(window_.is_decorated()); }
    std::optional<bool> is_fullscreen() override { return value_of(window_.is_fullscreen()); }
    // A failed query gives nothing, while a successful one that lists no monitors gives an empty
    // vector, so the two stay distinct for the keeper.
    std::optional<std::vector<MonitorArea>> monitors() override {
        auto monitors = value_of(window_.available_monitors());
        if (!monitors) return std::nullopt;
        std::vector<MonitorArea> areas;
        areas.reserve(monitors->size());
        for (const shell::Monitor& m : *monitors) {
            areas.push_back({{m.position.x, m.position.y}, {m.size.width, m.size.height}});
        }
        return areas;
    }

    bool set_decorations(bool decorated) override { return window_.set_decorations(decorated).ok(); }
    bool set_position(Position p) override { return window_.set_position({p.x, p.y}).ok(); }
    bool set_size(Size s) override { return window_.set_size({s.width, s.height}).ok(); }
    bool maximize() override { return window_.maximize().ok(); }
    bool set_fullscreen(bool fullscreen) override { return window_.set_fullscreen(fullscreen).ok(); }
    bool show() override { return window_.show().ok(); }
    bool set_focus() override { return window_.set_focus().ok(); }

private:
    shell::Window& window_;
};

// Keeps the state file directly inside the configuration folder: a name such as "a/b" or ".."
// would lead elsewhere, and a zero byte would cut the path short once it is passed on as a C
// string.
bool is_plain_file_name(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

class WindowStatePlugin final : public shell::Plugin {
public:
    // file_name_ is copied out of options before options_ takes the rest by move. Members are
    // initialised in declaration order, so file_name_ must stay declared above options_.
    WindowStatePlugin(std::uint32_t flags, WindowStateOptions options)
        : file_name_(options.file_name.value_or(std::string(kDefaultFileName))),
          flags_(flags),
          options_(std::move(options)) {}

    std::string_view name() const override { return "window-state"; }

    shell::Status setup(shell::App& app) override {
        // An unreadable or missing file is a first run, never an error.
        StateTable table;
        if (auto file = state_file(app)) {
            if (auto read = read_state_file(*file)) table = std::move(*read);
        }
        // Moves options_ away, so the keeper can be built from it only once. The file name
        // survives in file_name_, which exit still needs.
        keeper_ = std::make_unique<StateKeeper>(flags_, std::move(options_), std::move(table));
        return {};
    }

    void window_created(shell::Window& window) override {
        if (!keeper_) return;
        ShellWindow state_window(window);
        keeper_->window_created(state_window);
        // Allows exit to write the file.
        saw_window_ = true;
    }

    void window_event(shell::Window& window, const shell::WindowEvent& event) override {
        if (!keeper_) return;
        ShellWindow state_window(window);
        switch (event.kind) {
            case shell::WindowEvent::Kind::Moved:
                keeper_->on_moved(state_window, {event.position.x, event.position.y});
                break;
            case shell::WindowEvent::Kind::Resized:
                keeper_->on_resized(state_window, {event.size.width, event.size.height});
                break;
            case shell::WindowEvent::Kind::CloseRequested:
                keeper_->on_close_requested(state_window);
                break;
            default:
                break;
        }
    }

    void exit(shell::App& app) override {
        // A start that never got as far as a window leaves the previous file alone.
        if (!keeper_ || !saw_window_) return;
        auto file = state_file(app);
        if (!file) return;
        // These shared pointers keep the windows alive while the adapters refer to them.
        std::vector<std::shared_ptr<shell::Window>> open = app.windows();
        std::vector<ShellWindow> adapters;
        // live stores pointers into adapters, so the vector must not reallocate while it is
        // filled. open.size() is enough room because null entries only lower the count.
        adapters.reserve(open.size());
        std::vector<StateWindow*> live;
        for (const auto& window : open) {
            if (!window) continue;
            adapters.emplace_back(*window);
            live.push_back(&adapters.back());
        }
        // Nothing comes back when a window could not be read, and the file on disk then stays as
        // it was.
        auto table = keeper_->table_for_saving(live);
        if (table) write_state_file(*file, *table);
    }

private:
    // Gives nothing when the name is not plain or the folder is unavailable; setup then starts
    // with an empty table and exit writes nothing. An empty folder is refused because the path
    // would become relative to the working directory.
    std::optional<std::filesystem::path> state_file(shell::App& app) const {
        if (!is_plain_file_name(file_name_)) return std::nullopt;
        auto folder = app.config_dir();
        if (!folder.ok() || folder.value().empty()) return std::nullopt;
        return folder.value() / file_name_;
    }

    std::string file_name_;
    std::uint32_t flags_;
    WindowStateOptions options_;
    std::unique_ptr<StateKeeper> keeper_;
    bool saw_window_ = false;
};

}  // namespace

std::unique_ptr<shell::Plugin> make_window_state_plugin(std::uint32_t flags, WindowStateOptions options) {
    return std::make_unique<WindowStatePlugin>(flags, std::move(options));
}

}  // namespace qel::window_state
