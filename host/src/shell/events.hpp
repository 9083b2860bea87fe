#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "shell/json.hpp"

namespace qel::shell {

// Events the shell raises for a window.
inline constexpr std::string_view resized_event = "window://resized";
inline constexpr std::string_view close_requested_event = "window://close-requested";

struct EventTarget {
    enum class Kind { Any, Window };
    Kind kind = Kind::Window;
    std::string label;  // for Kind::Window
};

struct Listener {
    std::uint32_t id = 0;
    std::string event;
    EventTarget target;
    std::uint64_t handler = 0;  // the page's callback id
};

// The event listeners of one page. A new document starts with none.
class EventRegistry {
public:
    std::uint32_t listen(std::string event, EventTarget target, std::uint64_t handler);
    // False when no listener with that event and id exists.
    bool unlisten(std::string_view event, std::uint32_t id);
    // Listeners for an event raised on the window with this label.
    std::vector<Listener> listeners_for(std::string_view event, std::string_view window_label) const;
    void clear() { listeners_.clear(); }
    std::size_t size() const { return listeners_.size(); }

private:
    std::uint32_t next_id_ = 1;
    std::vector<Listener> listeners_;
};

// The script that hands one event to a page callback through the page bridge:
// the callback receives { event, id, payload }.
std::string event_callback_script(const Listener& listener, const Json& payload);

}  // namespace qel::shell
