/*
 * Runs window and event commands against fakes and checks the JSON answer together with the side
 * effects. A command enters through run_command with a host, the calling window, a name and JSON
 * arguments; the host finds other windows by label, and each window records what was done to it.
 * The table covers single calls, while the event tests make several calls in a row because a
 * listener's id from one call is needed in the next. The last test checks the script text that
 * delivers an event to the page.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "shell/commands.hpp"

namespace qel::shell {
namespace {

// A window that writes down what was done to it.
class FakeWindow final : public ControlledWindow {
public:
    explicit FakeWindow(std::string label) : label_(std::move(label)) {}

    // Entries have the form "label:action", such as "main:minimize", so a list joined from two
    // windows still shows which one acted.
    std::vector<std::string> log;
    // The tests set these fields directly before a call, and the query methods report them back,
    // so a case can start from a maximised or fixed-size window.
    bool maximized = false;
    bool resizable = true;
    bool maximizable = true;
    bool destroyed = false;
    // The listen and unlisten commands reach this through events(); the tests read it directly to
    // see which listeners are left.
    EventRegistry registry;

    const std::string& label() const override { return label_; }
    Result<double> scale_factor() const override { return 1.0; }
    // Sizes, position and scale are fixed answers. Setting a size or position changes no state and
    // shows up only in the log.
    Result<PhysicalSize> inner_size() const override { return PhysicalSize{1280, 850}; }
    Result<PhysicalSize> outer_size() const override { return PhysicalSize{1280, 850}; }
    Result<PhysicalPosition> outer_position() const override { return PhysicalPosition{}; }
    Result<bool> is_maximized() const override {
        if (destroyed) return Error("destroyed");
        return maximized;
    }
    Result<bool> is_minimized() const override { return false; }
    Result<bool> is_fullscreen() const override { return false; }
    Result<bool> is_visible() const override { return true; }
    Result<bool> is_decorated() const override { return false; }
    Result<bool> is_resizable() const override { return resizable; }
    Status set_size(PhysicalSize) override { return act("set_size"); }
    Status set_position(PhysicalPosition) override { return act("set_position"); }
    // Changes the state as well as the log, so a test can check both that the call was made and
    // how the window ended up.
    Status maximize() override {
        maximized = true;
        return act("maximize");
    }
    Status unmaximize() override {
        maximized = false;
        return act("unmaximize");
    }
    Status minimize() override { return act("minimize"); }
    Status set_fullscreen(bool) override { return act("set_fullscreen"); }
    Status set_decorations(bool) override { return act("set_decorations"); }
    Status show() override { return act("show"); }
    Status hide() override { return act("hide"); }
    Status set_focus() override { return act("set_focus"); }
    Result<std::vector<Monitor>> available_monitors() const override { return std::vector<Monitor>{}; }
    Result<bool> is_maximizable() const override { return maximizable; }
    Status start_dragging() override { return act("start_dragging"); }
    Status request_close() override { return act("request_close"); }
    Status destroy() override { return act("destroy"); }
    EventRegistry& events() override { return registry; }

private:
    // Common path of the methods that change the window: it adds one entry to the log and returns
    // an empty Status, which means success.
    Status act(std::string what) {
        if (destroyed) return Error("destroyed");
        log.push_back(label_ + ":" + what);
        return {};
    }
    std::string label_;
};

// Stands in for the application: it looks windows up by label and records theme changes. Themes
// are kept here and not per window, because set_theme on the host takes no window.
class FakeHost final : public CommandHost {
public:
    std::map<std::string, std::shared_ptr<FakeWindow>> windows;
    std::vector<std::string> themes;

    std::shared_ptr<ControlledWindow> find_window(std::string_view label) override {
        // The map compares std::string keys, so the view is copied into a string for the lookup.
        auto it = windows.find(std::string(label));
        // A null pointer stands for an unknown label; the cases with "gone" and "nobody" expect
        // that to become a "window not found" error.
        return it == windows.end() ? nullptr : it->second;
    }
    Status set_theme(std::optional<WindowTheme> theme) override {
        // No value means following the system. Any theme other than Dark is recorded as "light".
        themes.push_back(!theme ? "system" : *theme == WindowTheme::Dark ? "dark" : "light");
        return {};
    }
};

// One table row: the call, the state before it, and what must follow. The defaults describe a call
// that succeeds with null and changes nothing, so a row names only what differs. Designated
// initialisers must keep the order in which the fields are declared.
struct CommandCase {
    const char* command;
    const char* args;
    bool maximized_before = false;
    bool resizable = true;
    // expected
    const char* result = "null";  // JSON, or nullptr when the call fails
    // Only looked at when result is nullptr. An empty text is found in every string, so a failing
    // row should name a part of the message.
    const char* error = "";       // part of the error text
    std::vector<std::string> actions = {};
    // Compared in every row, so one that starts maximised and is not unmaximised must set this to
    // true as well.
    bool maximized_after = false;
    std::vector<std::string> themes = {};
};

// The test framework finds this by argument lookup and uses it when it prints a parameter, giving
// the command and its arguments in place of raw bytes.
void PrintTo(const CommandCase& c, std::ostream* out) { *out << c.command << " " << c.args; }

class Commands : public ::testing::TestWithParam<CommandCase> {};

// The caller is "main" in every row, and "other" exists only to be named by a label. This shows
// whether a command follows the label or stays with its caller.
TEST_P(Commands, ActOnTheRightWindow) {
    const CommandCase& c = GetParam();
    FakeHost host;
    auto main = std::make_shared<FakeWindow>("main");
    auto other = std::make_shared<FakeWindow>("other");
    host.windows["main"] = main;
    host.windows["other"] = other;
    main->maximized = c.maximized_before;
    main->resizable = c.resizable;

    std::optional<Json> args = Json::parse(c.args);
    // The arguments are dereferenced in the call below, so a typing error in a row's JSON has to
    // end the test here.
    ASSERT_TRUE(args) << c.args;
    Result<Json> result = run_command(host, *main, c.command, *args);
    // The pointer itself tells the two outcomes apart: a text, even "null", expects success, and
    // nullptr expects an error.
    if (c.result) {
        ASSERT_TRUE(result.ok()) << result.error().to_string();
        EXPECT_EQ(result->dump(), c.result);
    } else {
        ASSERT_FALSE(result.ok()) << result->dump();
        EXPECT_NE(result.error().to_string().find(c.error), std::string::npos) << result.error().to_string();
    }
    std::vector<std::string> actions = main->log;
    // Puts the entries of "other" after those of "main", so an action on the wrong window fails
    // the comparison too. The order of actions between the two windows is not kept.
    actions.insert(actions.end(), other->log.begin(), other->log.end());
    EXPECT_EQ(actions, c.actions);
    EXPECT_EQ(main->maximized, c.maximized_after);
    // Rows that fail leave themes at its empty default, so a refused value or an unknown label
    // must not have changed the theme first.
    EXPECT_EQ(host.themes, c.themes);
}

// Without a label the caller is meant, and a label of the wrong type is refused. For set_theme, a
// missing value counts as null and gives "system". Removing an unknown listener id, such as 99,
// succeeds with null, while leaving out the id is an error. A handler must be a whole number that
// is not negative, so -1 and 1.5 are refused. The plain "maximize" is not a command, although the
// window has such a method.
INSTANTIATE_TEST_SUITE_P(
    Table, Commands,
    ::testing::Values(
        CommandCase{.command = "plugin:window|is_maximized", .args = R"({"label":"main"})", .result = "false"},
        CommandCase{.command = "plugin:window|is_maximized",
                    .args = R"({"label":"main"})",
                    .maximized_before = true,
                    .result = "true",
                    .maximized_after = true},
        CommandCase{.command = "plugin:window|is_maximized", .args = "{}", .result = "false"},
        CommandCase{.command = "plugin:window|minimize", .args = R"({"label":"main"})", .actions = {"main:minimize"}},
        CommandCase{.command = "plugin:window|minimize", .args = R"({"label":"other"})", .actions = {"other:minimize"}},
        CommandCase{.command = "plugin:window|minimize",
                    .args = R"({"label":"gone"})",
                    .result = nullptr,
                    .error = "window not found"},
        CommandCase{.command = "plugin:window|minimize",
                    .args = R"({"label":7})",
                    .result = nullptr,
                    .error = "label must be a string"},
        CommandCase{.command = "plugin:window|toggle_maximize",
                    .args = R"({"label":"main"})",
                    .actions = {"main:maximize"},
                    .maximized_after = true},
        CommandCase{.command = "plugin:window|toggle_maximize",
                    .args = R"({"label":"main"})",
                    .maximized_before = true,
                    .actions = {"main:unmaximize"}},
        // The drag region's toggle respects a window that may not be maximised.
        CommandCase{.command = "plugin:window|internal_toggle_maximize",
                    .args = "{}",
                    .actions = {"main:maximize"},
                    .maximized_after = true},
        CommandCase{.command = "plugin:window|internal_toggle_maximize",
                    .args = "{}",
                    .maximized_before = true,
                    .actions = {"main:unmaximize"}},
        CommandCase{.command = "plugin:window|internal_toggle_maximize", .args = "{}", .resizable = false},
        // The drag commands always act on the calling window.
        CommandCase{.command = "plugin:window|internal_toggle_maximize",
                    .args = R"({"label":"other"})",
                    .actions = {"main:maximize"},
                    .maximized_after = true},
        CommandCase{.command = "plugin:window|start_dragging", .args = "{}", .actions = {"main:start_dragging"}},
        CommandCase{.command = "plugin:window|close", .args = R"({"label":"main"})", .actions = {"main:request_close"}},
        CommandCase{.command = "plugin:window|destroy", .args = R"({"label":"main"})", .actions = {"main:destroy"}},
        CommandCase{
            .command = "plugin:window|set_theme", .args = R"({"label":"main","value":"dark"})", .themes = {"dark"}},
        CommandCase{
            .command = "plugin:window|set_theme", .args = R"({"label":"main","value":"light"})", .themes = {"light"}},
        CommandCase{
            .command = "plugin:window|set_theme", .args = R"({"label":"main","value":null})", .themes = {"system"}},
        CommandCase{.command = "plugin:window|set_theme", .args = R"({"label":"main"})", .themes = {"system"}},
        CommandCase{.command = "plugin:window|set_theme",
                    .args = R"({"label":"main","value":"blue"})",
                    .result = nullptr,
                    .error = "value must be"},
        CommandCase{.command = "plugin:window|set_theme",
                    .args = R"({"label":"nobody","value":"dark"})",
                    .result = nullptr,
                    .error = "window not found"},
        CommandCase{.command = "plugin:window|maximize",
                    .args = R"({"label":"main"})",
                    .result = nullptr,
                    .error = "not found"},
        CommandCase{.command = "plugin:event|unlisten", .args = R"({"event":"window://resized","eventId":99})"},
        CommandCase{.command = "plugin:event|unlisten",
                    .args = R"({"event":"window://resized"})",
                    .result = nullptr,
                    .error = "eventId"},
        CommandCase{.command = "plugin:event|listen",
                    .args = R"({"event":"window://resized","target":{"kind":"Window","label":"main"}})",
                    .result = nullptr,
                    .error = "handler"},
        CommandCase{.command = "plugin:event|listen",
                    .args = R"({"event":"window://resized","target":{"kind":"Window","label":"main"},"handler":-1})",
                    .result = nullptr,
                    .error = "handler"},
        CommandCase{.command = "plugin:event|listen",
                    .args = R"({"event":"window://resized","target":{"kind":"Window","label":"main"},"handler":1.5})",
                    .result = nullptr,
                    .error = "handler"},
        CommandCase{.command = "plugin:event|listen",
                    .args = R"({"event":"","handler":1})",
                    .result = nullptr,
                    .error = "event"},
        CommandCase{.command = "plugin:event|listen",
                    .args = R"({"event":"window://resized","target":{"kind":"Webview","label":"main"},"handler":1})",
                    .result = nullptr,
                    .error = "target kind"}));

// Registers two listeners for different events, finds one by event and label, then removes it by
// its id. The id comes from the answer to listen and is separate from the handler number the
// caller passes in.
TEST(EventCommands, ListenThenUnlistenRoutesEventsToTheHandler) {
    FakeHost host;
    auto main = std::make_shared<FakeWindow>("main");
    host.windows["main"] = main;
    // Uses EXPECT because ASSERT returns without a value and cannot stand in a lambda that returns
    // one. After a failure it gives back a default Json, which the number checks below then stop
    // at.
    auto call = [&](const char* command, const std::string& args) {
        Result<Json> result = run_command(host, *main, command, *Json::parse(args));
        EXPECT_TRUE(result.ok()) << command << " " << args;
        return result.ok() ? *result : Json();
    };

    Json resized = call("plugin:event|listen",
                        R"({"event":"window://resized","target":{"kind":"Window","label":"main"},"handler":7})");
    Json closing =
        call("plugin:event|listen",
             R"({"event":"window://close-requested","target":{"kind":"Window","label":"main"},"handler":8})");
    ASSERT_TRUE(resized.is_number());
    ASSERT_TRUE(closing.is_number());
    // Listeners are removed by id, so two listeners in the same window must not share one.
    EXPECT_NE(resized.as_number(), closing.as_number());

    std::vector<Listener> found = main->registry.listeners_for("window://close-requested", "main");
    ASSERT_EQ(found.size(), 1u);
    // The handler is the 8 passed to listen, while the id on the next line is the number that
    // listen returned.
    EXPECT_EQ(found[0].handler, 8u);
    EXPECT_EQ(found[0].id, static_cast<std::uint32_t>(closing.as_number()));
    EXPECT_TRUE(main->registry.listeners_for("window://close-requested", "other").empty());

    // The id is cast to int before it is turned into text, since std::to_string on a double would
    // write 2 as "2.000000".
    call("plugin:event|unlisten", R"({"event":"window://close-requested","eventId":)" +
                                      std::to_string(static_cast<int>(closing.as_number())) + "}");
    EXPECT_TRUE(main->registry.listeners_for("window://close-requested", "main").empty());
    // The other listener stays; an id under the wrong event name removes nothing.
    call("plugin:event|unlisten",
         R"({"event":"window://moved","eventId":)" + std::to_string(static_cast<int>(resized.as_number())) + "}");
    EXPECT_EQ(main->registry.listeners_for("window://resized", "main").size(), 1u);
}

// A listener without a target hears only events for its caller, so the lookup for "other" is empty
// at first. After a second one is added with the kind "Any", that lookup finds exactly one, which
// shows that the first is still limited to "main".
TEST(EventCommands, ListenWithoutTargetMeansTheCallingWindow) {
    FakeHost host;
    auto main = std::make_shared<FakeWindow>("main");
    host.windows["main"] = main;
    ASSERT_TRUE(run_command(host, *main, "plugin:event|listen", *Json::parse(R"({"event":"e","handler":3})")).ok());
    EXPECT_EQ(main->registry.listeners_for("e", "main").size(), 1u);
    EXPECT_TRUE(main->registry.listeners_for("e", "other").empty());
    ASSERT_TRUE(run_command(host, *main, "plugin:event|listen",
                            *Json::parse(R"({"event":"e","target":{"kind":"Any"},"handler":4})"))
                    .ok());
    EXPECT_EQ(main->registry.listeners_for("e", "other").size(), 1u);
}

// Compares the whole script, so spacing and key order count. The callback number, 12, is the first
// argument, and the listener id, 5, travels inside the message. The leading && makes the script do
// nothing in a page where the bridge object is absent, where a direct call would throw.
TEST(EventScript, HandsTheMessageToTheCallback) {
    Listener listener{5, "window://resized", EventTarget{}, 12};
    // The keys must come out in the order given, width before height; a writer that sorted them
    // would put height first.
    std::string script =
        event_callback_script(listener, Json(Json::Object{{"width", Json(1280)}, {"height", Json(850)}}));
    EXPECT_EQ(script,
              "window.__QEL_BRIDGE__&&window.__QEL_BRIDGE__.__run(12,"
              R"({"event":"window://resized","id":5,"payload":{"width":1280,"height":850}});)");
    // An event without data still carries a payload key, written as null.
    Listener closing{6, "window://close-requested", EventTarget{}, 13};
    EXPECT_EQ(event_callback_script(closing, Json(nullptr)),
              "window.__QEL_BRIDGE__&&window.__QEL_BRIDGE__.__run(13,"
              R"({"event":"window://close-requested","id":6,"payload":null});)");
}

}  // namespace
}  // namespace qel::shell
