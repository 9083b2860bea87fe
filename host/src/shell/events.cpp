/*
 * Keeps one page's event listeners in the order they were added and builds the script that calls
 * one back. listen gives the id that unlisten needs along with the event name. listeners_for picks
 * the matches for a window, and event_callback_script then serves one match at a time.
 */
#include "shell/events.hpp"

#include <algorithm>

namespace qel::shell {

std::uint32_t EventRegistry::listen(std::string event, EventTarget target, std::uint64_t handler) {
    // Neither unlisten nor clear resets the counter, so an old id does not match a newer listener.
    std::uint32_t id = next_id_++;
    listeners_.push_back(Listener{id, std::move(event), std::move(target), handler});
    return id;
}

bool EventRegistry::unlisten(std::string_view event, std::uint32_t id) {
    auto it = std::find_if(listeners_.begin(), listeners_.end(),
                           [&](const Listener& l) { return l.id == id && l.event == event; });
    if (it == listeners_.end()) return false;
    listeners_.erase(it);
    return true;
}

std::vector<Listener> EventRegistry::listeners_for(std::string_view event, std::string_view window_label) const {
    std::vector<Listener> found;
    for (const Listener& l : listeners_) {
        if (l.event != event) continue;
        // An Any target skips the label test.
        if (l.target.kind == EventTarget::Kind::Window && l.target.label != window_label) continue;
        found.push_back(l);
    }
    return found;
}

std::string event_callback_script(const Listener& listener, const Json& payload) {
    Json message(Json::Object{
        {"event", Json(listener.event)},
        {"id", Json(listener.id)},
        {"payload", payload},
    });
    // The bridge may be missing (a page of another origin never gets it).
    return "window.__QEL_BRIDGE__&&window.__QEL_BRIDGE__.__run(" + std::to_string(listener.handler) + "," +
           message.dump() + ");";
}

}  // namespace qel::shell
