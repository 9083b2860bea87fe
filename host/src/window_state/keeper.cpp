/*
 * Keeps a table of window records, restores them onto new windows and refreshes them from live
 * ones. A created window is either restored from its record or has its current state captured;
 * move and resize events then update that record, and a close request or a save rereads the window
 * itself. The flags choose which properties take part. table_mutex_ guards the table, while
 * restoring_ makes the move and resize handlers ignore events that arrive during a restore.
 */
#include "window_state/keeper.hpp"

#include <algorithm>
#include <utility>

namespace qel::window_state {
namespace {

bool has(std::uint32_t flags, StateFlag flag) { return (flags & flag) != 0; }

bool listed(const std::vector<std::string>& list, std::string_view label) {
    return std::find(list.begin(), list.end(), label) != list.end();
}

// Holds the restore mutex and raises the flag the event handlers look at.
class RestoringGuard {
public:
    // The flag goes up only once the mutex is held, so a second restore waits here instead of
    // overlapping the first.
    RestoringGuard(std::mutex& mutex, std::atomic<bool>& flag) : lock_(mutex), flag_(flag) { flag_.store(true); }
    // This body runs before lock_ is released, so the flag is down again before a waiting restore
    // can raise it.
    ~RestoringGuard() { flag_.store(false); }
    RestoringGuard(const RestoringGuard&) = delete;
    RestoringGuard& operator=(const RestoringGuard&) = delete;

private:
    std::lock_guard<std::mutex> lock_;
    std::atomic<bool>& flag_;
};

}  // namespace

// Tests the record's four corners only. The monitor's right and bottom edges are exclusive: on a
// monitor 1920 wide at x 0, a corner at 1919 counts and one at 1920 does not.
bool rectangle_touches_monitor(const WindowRecord& r, const MonitorArea& m) {
    // Wide arithmetic: a corrupt record near the ends of the range must not wrap round
    // onto a monitor and put the window out of sight.
    const std::int64_t left = r.x;
    const std::int64_t top = r.y;
    const std::int64_t right = left + r.width;
    const std::int64_t bottom = top + r.height;
    const std::int64_t m_left = m.position.x;
    const std::int64_t m_top = m.position.y;
    const std::int64_t m_right = m_left + m.size.width;
    const std::int64_t m_bottom = m_top + m.size.height;
    auto on = [&](std::int64_t px, std::int64_t py) {
        return px >= m_left && px < m_right && py >= m_top && py < m_bottom;
    };
    return on(left, top) || on(right, top) || on(left, bottom) || on(right, bottom);
}

StateKeeper::StateKeeper(std::uint32_t flags, WindowStateOptions options, StateTable table)
    : flags_(flags), options_(std::move(options)), table_(std::move(table)) {}

// The denylist wins over the filter, and both see the window's own label, not the mapped key.
bool StateKeeper::tracks(std::string_view label) const {
    if (listed(options_.denylist, label)) return false;
    if (options_.filter && !options_.filter(label)) return false;
    return true;
}

// Labels that map to the same key share one record.
std::string StateKeeper::key_for(std::string_view label) const {
    return options_.map_label ? options_.map_label(label) : std::string(label);
}

void StateKeeper::window_created(StateWindow& window) {
    const std::string label = window.label();
    if (!tracks(label)) return;
    if (!listed(options_.skip_initial_state, label)) restore(window);
    const std::string key = key_for(label);
    std::lock_guard<std::mutex> lock(table_mutex_);
    // The handlers only update records that exist, so a window whose restore was skipped, or
    // failed before storing anything, still needs an entry here.
    if (!table_.find(key)) table_.put(key, kDefaultRecord);
}

void StateKeeper::restore(StateWindow& window) {
    const std::string key = key_for(window.label());
    // The flag must be up before any window call: a move or resize handler entered meanwhile
    // returns before it reaches table_mutex_, which is held for the whole restore.
    RestoringGuard restoring(restore_mutex_, restoring_);
    std::lock_guard<std::mutex> lock(table_mutex_);
    restore_locked(window, key);
}

// Needs table_mutex_ held. Stops with false at the first failing window call; what was already
// applied to the window stays.
bool StateKeeper::restore_locked(StateWindow& window, const std::string& key) {
    bool should_show = true;
    const WindowRecord* saved = table_.find(key);
    // A record equal to the default counts as nothing saved, so the placeholder from
    // window_created leads to a capture of the window's real state.
    if (saved && *saved != kDefaultRecord) {
        const WindowRecord record = *saved;
        if (has(flags_, DECORATIONS) && !window.set_decorations(record.decorated)) return false;
        if (has(flags_, POSITION)) {
            auto monitors = window.monitors();
            if (!monitors) return false;
            // on_moved also records the move that maximizing causes. A window at (100, 80) that
            // maximizes to (0, 0) has x, y = 0, 0 and prev = 100, 80, so the previous position is
            // the one to put back before maximize().
            const bool use_prev = has(flags_, MAXIMIZED) && record.maximized;
            const Position target = use_prev ? Position{record.prev_x, record.prev_y} : Position{record.x, record.y};
            for (const MonitorArea& monitor : *monitors) {
                // The check uses the record's x and y even when target is the previous position.
                // If no monitor matches, the window is not moved at all.
                if (rectangle_touches_monitor(record, monitor)) {
                    if (!window.set_position(target)) return false;
                    break;
                }
            }
        }
        if (has(flags_, SIZE) && !window.set_size({record.width, record.height})) return false;
        // Comes after position and size so that the normal geometry is set first. A record that is
        // not maximized makes no call, whereas fullscreen is set either way.
        if (has(flags_, MAXIMIZED) && record.maximized && !window.maximize()) return false;
        if (has(flags_, FULLSCREEN) && !window.set_fullscreen(record.fullscreen)) return false;
        should_show = record.visible;
    } else {
        // Fields whose flag is off keep their default values.
        WindowRecord now = kDefaultRecord;
        if (has(flags_, SIZE)) {
            auto size = window.inner_size();
            if (!size) return false;
            now.width = size->width;
            now.height = size->height;
        }
        if (has(flags_, POSITION)) {
            auto position = window.outer_position();
            if (!position) return false;
            now.x = position->x;
            now.y = position->y;
        }
        if (has(flags_, MAXIMIZED)) {
            auto maximized = window.is_maximized();
            if (!maximized) return false;
            now.maximized = *maximized;
        }
        if (has(flags_, VISIBLE)) {
            auto visible = window.is_visible();
            if (!visible) return false;
            now.visible = *visible;
        }
        if (has(flags_, DECORATIONS)) {
            auto decorated = window.is_decorated();
            if (!decorated) return false;
            now.decorated = *decorated;
        }
        if (has(flags_, FULLSCREEN)) {
            auto fullscreen = window.is_fullscreen();
            if (!fullscreen) return false;
            now.fullscreen = *fullscreen;
        }
        // Reached only when every query succeeded, so a partial capture is never stored.
        table_.put(key, now);
    }
    // A window recorded as hidden is left alone here; one with nothing saved is shown and focused.
    if (has(flags_, VISIBLE) && should_show) {
        if (!window.show() || !window.set_focus()) return false;
    }
    return true;
}

void StateKeeper::on_moved(StateWindow& window, Position position) {
    if (!has(flags_, POSITION) || restoring_.load()) return;
    const std::string label = window.label();
    if (!tracks(label)) return;
    auto minimized = window.is_minimized();
    // A failed query is treated like a minimized window: the event is dropped and the record keeps
    // its last position.
    if (!minimized || *minimized) return;
    std::lock_guard<std::mutex> lock(table_mutex_);
    if (WindowRecord* record = table_.find(key_for(label))) {
        // Each accepted move shifts the old position into prev, which restore_locked uses for a
        // maximized window.
        record->prev_x = record->x;
        record->prev_y = record->y;
        record->x = position.x;
        record->y = position.y;
    }
}

void StateKeeper::on_resized(StateWindow& window, Size size) {
    if (!has(flags_, SIZE) || restoring_.load()) return;
    const std::string label = window.label();
    if (!tracks(label)) return;
    auto minimized = window.is_minimized();
    if (!minimized || *minimized) return;
    auto maximized = window.is_maximized();
    // Unlike on_moved, maximized windows are skipped too, so width and height keep the normal size
    // and need no previous value.
    if (!maximized || *maximized) return;
    std::lock_guard<std::mutex> lock(table_mutex_);
    if (WindowRecord* record = table_.find(key_for(label))) {
        record->width = size.width;
        record->height = size.height;
    }
}

void StateKeeper::on_close_requested(StateWindow& window) {
    const std::string label = window.label();
    if (!tracks(label)) return;
    std::lock_guard<std::mutex> lock(table_mutex_);
    // The result is ignored: if a query fails, the fields refreshed before it keep their new
    // values.
    if (WindowRecord* record = table_.find(key_for(label))) refresh(window, *record);
}

bool StateKeeper::refresh(StateWindow& window, WindowRecord& record) const {
    // Both states are read whatever the flags say, because they decide below whether the geometry
    // may be stored.
    auto maximized = window.is_maximized();
    if (!maximized) return false;
    auto minimized = window.is_minimized();
    if (!minimized) return false;
    if (has(flags_, MAXIMIZED)) record.maximized = *maximized;
    if (has(flags_, FULLSCREEN)) {
        auto fullscreen = window.is_fullscreen();
        if (!fullscreen) return false;
        record.fullscreen = *fullscreen;
    }
    if (has(flags_, DECORATIONS)) {
        auto decorated = window.is_decorated();
        if (!decorated) return false;
        record.decorated = *decorated;
    }
    if (has(flags_, VISIBLE)) {
        auto visible = window.is_visible();
        if (!visible) return false;
        record.visible = *visible;
    }
    // While maximized or minimized, the record keeps the last normal size and position.
    if (!*maximized && !*minimized) {
        if (has(flags_, SIZE)) {
            auto size = window.inner_size();
            if (!size) return false;
            // A size with a zero side is not stored, but the position below still is.
            if (size->width > 0 && size->height > 0) {
                record.width = size->width;
                record.height = size->height;
            }
        }
        if (has(flags_, POSITION)) {
            auto position = window.outer_position();
            if (!position) return false;
            // Written directly, without shifting prev as on_moved does.
            record.x = position->x;
            record.y = position->y;
        }
    }
    return true;
}

std::optional<StateTable> StateKeeper::table_for_saving(const std::vector<StateWindow*>& live) {
    std::lock_guard<std::mutex> lock(table_mutex_);
    for (StateWindow* window : live) {
        const std::string label = window->label();
        if (!tracks(label)) continue;
        if (WindowRecord* record = table_.find(key_for(label))) {
            // One failed query abandons the save, though records already refreshed stay updated in
            // the table.
            if (!refresh(*window, *record)) return std::nullopt;
        }
    }
    // The copy is made under the lock, so the caller can write it out while handlers go on
    // changing the table.
    return table_;
}

// Copies the table as it stands, without querying any window.
StateTable StateKeeper::snapshot() const {
    std::lock_guard<std::mutex> lock(table_mutex_);
    return table_;
}

}  // namespace qel::window_state
