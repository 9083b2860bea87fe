#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qel::window_state {

// Which parts of a window's state are kept. The program passes 47 (all but DECORATIONS).
enum StateFlag : std::uint32_t {
    SIZE = 1,
    POSITION = 2,
    MAXIMIZED = 4,
    VISIBLE = 8,
    DECORATIONS = 16,
    FULLSCREEN = 32,
};
inline constexpr std::uint32_t kAllStateFlags = 63;

// One window's saved state. Sizes and positions are physical pixels; the size is the
// inner (client) area, the position the outer frame's top-left corner.
struct WindowRecord {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t prev_x = 0;
    std::int32_t prev_y = 0;
    bool maximized = false;
    bool visible = true;
    bool decorated = true;
    bool fullscreen = false;

    bool operator==(const WindowRecord&) const = default;
};

// A record equal to this one counts as no record at all.
inline constexpr WindowRecord kDefaultRecord{};

// Label -> record, kept in the order labels were first seen so that a file read and
// written back keeps its member order.
class StateTable {
public:
    using Entry = std::pair<std::string, WindowRecord>;

    WindowRecord* find(std::string_view label) {
        auto it = index_.find(label);
        return it == index_.end() ? nullptr : &entries_[it->second].second;
    }
    const WindowRecord* find(std::string_view label) const {
        auto it = index_.find(label);
        return it == index_.end() ? nullptr : &entries_[it->second].second;
    }
    // Replaces the record of a known label in place, or appends a new label.
    void put(std::string label, const WindowRecord& record) {
        if (WindowRecord* existing = find(label)) {
            *existing = record;
            return;
        }
        index_.emplace(label, entries_.size());
        entries_.emplace_back(std::move(label), record);
    }

    const std::vector<Entry>& entries() const { return entries_; }
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }

    bool operator==(const StateTable& other) const { return entries_ == other.entries_; }

private:
    std::vector<Entry> entries_;
    std::map<std::string, std::size_t, std::less<>> index_;
};

}  // namespace qel::window_state
