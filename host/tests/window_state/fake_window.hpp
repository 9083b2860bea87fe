/*
 * Stands in for a real window in the keeper tests: state lives in plain public fields that a test
 * sets and reads directly. Queries go through one helper and actions through another, and both
 * consult the same set of failing names. Successful actions change the fields and are logged in
 * order, so a test can compare the whole sequence.
 */
#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "window_state/keeper.hpp"

namespace qel::window_state::testing {

// A window with plain state, a log of the actions taken on it, and switches that make
// single queries or actions fail.
class FakeWindow final : public StateWindow {
public:
    std::string name = "main";
    Size size{1280, 850};
    Position position{40, 30};
    bool maximized_ = false;
    bool minimized_ = false;
    bool visible_ = true;
    // Differs from the default record, which is decorated, so a keeper that reads decorations
    // without their flag is noticed.
    bool decorated_ = false;
    bool fullscreen_ = false;
    std::vector<MonitorArea> monitor_list{{{0, 0}, {1920, 1080}}};

    // Holds successful actions with their arguments, such as "set_size 800x600"; queries and
    // failed actions leave no entry.
    std::vector<std::string> log;
    // Give the bare name without arguments: "set_size" matches a call of any size.
    std::set<std::string> failing;  // names of queries or actions that fail
    // Called from inside an action, as a toolkit that reports synchronously would.
    std::function<void(const std::string& action)> during_action;

    std::string label() const override { return name; }

    std::optional<Size> inner_size() override { return query("inner_size", size); }
    std::optional<Position> outer_position() override { return query("outer_position", position); }
    std::optional<bool> is_maximized() override { return query("is_maximized", maximized_); }
    std::optional<bool> is_minimized() override { return query("is_minimized", minimized_); }
    std::optional<bool> is_visible() override { return query("is_visible", visible_); }
    std::optional<bool> is_decorated() override { return query("is_decorated", decorated_); }
    std::optional<bool> is_fullscreen() override { return query("is_fullscreen", fullscreen_); }
    std::optional<std::vector<MonitorArea>> monitors() override { return query("monitors", monitor_list); }

    bool set_decorations(bool on) override {
        return act("set_decorations " + flag(on), [&] { decorated_ = on; });
    }
    bool set_position(Position p) override {
        return act("set_position " + std::to_string(p.x) + "," + std::to_string(p.y), [&] { position = p; });
    }
    bool set_size(Size s) override {
        return act("set_size " + std::to_string(s.width) + "x" + std::to_string(s.height), [&] { size = s; });
    }
    bool maximize() override {
        return act("maximize", [&] { maximized_ = true; });
    }
    bool set_fullscreen(bool on) override {
        return act("set_fullscreen " + flag(on), [&] { fullscreen_ = on; });
    }
    bool show() override {
        return act("show", [&] { visible_ = true; });
    }
    bool set_focus() override {
        return act("set_focus", [] {});
    }

private:
    static std::string flag(bool on) { return on ? "true" : "false"; }

    // A name in the failing set yields nullopt, which is how a test simulates a window that cannot
    // be asked.
    template <class T>
    std::optional<T> query(const std::string& what, const T& value) {
        if (failing.count(what)) return std::nullopt;
        return value;
    }

    // The order matters: a failing action returns before it is logged or applied, and the callback
    // runs last, so it already sees the new state.
    template <class F>
    bool act(const std::string& entry, F apply) {
        // Cuts "set_position 10,20" down to "set_position". An entry without a space, such as
        // "maximize", is kept whole, because find then returns npos.
        const std::string what = entry.substr(0, entry.find(' '));
        if (failing.count(what)) return false;
        log.push_back(entry);
        apply();
        if (during_action) during_action(entry);
        return true;
    }
};

}  // namespace qel::window_state::testing
