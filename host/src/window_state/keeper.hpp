#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "window_state/record.hpp"

namespace qel::window_state {

struct Position {
    std::int32_t x = 0;
    std::int32_t y = 0;
    bool operator==(const Position&) const = default;
};

struct Size {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    bool operator==(const Size&) const = default;
};

struct MonitorArea {
    Position position;
    Size size;
};

// What the keeper needs of a window. All sizes and positions are physical pixels.
// Queries give nothing and actions false when they fail.
class StateWindow {
public:
    virtual ~StateWindow() = default;

    virtual std::string label() const = 0;

    virtual std::optional<Size> inner_size() = 0;
    virtual std::optional<Position> outer_position() = 0;
    virtual std::optional<bool> is_maximized() = 0;
    virtual std::optional<bool> is_minimized() = 0;
    virtual std::optional<bool> is_visible() = 0;
    virtual std::optional<bool> is_decorated() = 0;
    virtual std::optional<bool> is_fullscreen() = 0;
    virtual std::optional<std::vector<MonitorArea>> monitors() = 0;

    virtual bool set_decorations(bool decorated) = 0;
    virtual bool set_position(Position position) = 0;
    virtual bool set_size(Size size) = 0;
    virtual bool maximize() = 0;
    virtual bool set_fullscreen(bool fullscreen) = 0;
    virtual bool show() = 0;
    virtual bool set_focus() = 0;
};

struct WindowStateOptions {
    // File name inside the configuration folder; nothing means ".window-state.json".
    std::optional<std::string> file_name;
    // Windows with these labels are neither restored nor followed.
    std::vector<std::string> denylist;
    // Windows with these labels are followed but not restored at creation.
    std::vector<std::string> skip_initial_state;
    // Turns a window label into the key of its record; nothing keeps the label.
    std::function<std::string(std::string_view label)> map_label;
    // False for a label leaves that window alone, like the deny list.
    std::function<bool(std::string_view label)> filter;
};

// True when any corner of the rectangle at (x, y) with the given size lies on the
// monitor (left and top edges inclusive, right and bottom exclusive).
bool rectangle_touches_monitor(const WindowRecord& record, const MonitorArea& monitor);

// The in-memory table of window records and the rules that restore a window from it
// and keep it up to date from the window's events.
class StateKeeper {
public:
    StateKeeper(std::uint32_t flags, WindowStateOptions options, StateTable table);

    std::uint32_t flags() const { return flags_; }
    const WindowStateOptions& options() const { return options_; }

    // Whether a window with this label is restored and followed at all.
    bool tracks(std::string_view label) const;
    // The record key of a window label.
    std::string key_for(std::string_view label) const;

    // A window was made and is not shown yet: restore it (unless its label skips the
    // initial state) and make sure it has a record from then on.
    void window_created(StateWindow& window);

    // Restores a window from its record, or records it as it is when it has none.
    void restore(StateWindow& window);

    void on_moved(StateWindow& window, Position position);
    void on_resized(StateWindow& window, Size size);
    void on_close_requested(StateWindow& window);

    // At exit: refreshes the records of the windows still open and gives the table to
    // write, or nothing when a refresh failed (then nothing is written).
    std::optional<StateTable> table_for_saving(const std::vector<StateWindow*>& live);

    StateTable snapshot() const;

    // Whether a restore is under way; move and resize updates are dropped meanwhile.
    bool restoring() const { return restoring_.load(); }

private:
    // Reads the window into the record; false when a query failed (what was read
    // before the failure stays in the record).
    bool refresh(StateWindow& window, WindowRecord& record) const;
    bool restore_locked(StateWindow& window, const std::string& key);

    std::uint32_t flags_;
    WindowStateOptions options_;

    mutable std::mutex table_mutex_;
    StateTable table_;

    // Serialises restores; `restoring_` lets the event handlers see one without waiting.
    std::mutex restore_mutex_;
    std::atomic<bool> restoring_{false};
};

}  // namespace qel::window_state
