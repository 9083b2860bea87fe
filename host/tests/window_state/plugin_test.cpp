/*
 * Runs the window-state plugin against an in-memory window and application and checks what it does
 * to the window and what it leaves on disk. Each fixture test has its own temporary folder, where
 * the plugin's file is either absent or planted beforehand. Apart from the name check, a test
 * calls setup with the app first, then window_created and window_event where it needs them, and
 * exit last. The outcome shows in the window's call log and in the folder, where the file is read
 * back as a table or as raw bytes.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "shell/app.hpp"
#include "window_state/plugin.hpp"
#include "window_state/state_file.hpp"

namespace qel::window_state {
namespace {

namespace fs = std::filesystem;
using shell::Error;
using shell::PhysicalPosition;
using shell::PhysicalSize;
using shell::Result;
using shell::Status;

// Logs each state-changing call as text in call order, so a test compares the exact sequence and
// an extra call fails it. The public fields feed the getters, and a test may change them directly
// to imitate a change that sent no event.
class FakeShellWindow final : public shell::Window {
public:
    explicit FakeShellWindow(std::string label) : label_(std::move(label)) {}

    PhysicalSize size{1280, 850};
    PhysicalPosition position{70, 60};
    bool maximized = false;
    std::vector<std::string> log;

    const std::string& label() const override { return label_; }
    Result<double> scale_factor() const override { return 1.0; }
    Result<PhysicalSize> inner_size() const override { return size; }
    Result<PhysicalSize> outer_size() const override { return size; }
    Result<PhysicalPosition> outer_position() const override { return position; }
    Result<bool> is_maximized() const override { return maximized; }
    Result<bool> is_minimized() const override { return false; }
    Result<bool> is_fullscreen() const override { return false; }
    Result<bool> is_visible() const override { return true; }
    Result<bool> is_decorated() const override { return false; }
    Result<bool> is_resizable() const override { return true; }
    Status set_size(PhysicalSize s) override {
        size = s;
        return note("set_size " + std::to_string(s.width) + "x" + std::to_string(s.height));
    }
    Status set_position(PhysicalPosition p) override {
        position = p;
        return note("set_position " + std::to_string(p.x) + "," + std::to_string(p.y));
    }
    Status maximize() override {
        maximized = true;
        return note("maximize");
    }
    // From here down the setters only log; the getters go on giving the same answers.
    Status unmaximize() override { return note("unmaximize"); }
    Status minimize() override { return note("minimize"); }
    Status set_fullscreen(bool on) override { return note(std::string("set_fullscreen ") + (on ? "true" : "false")); }
    Status set_decorations(bool on) override { return note(std::string("set_decorations ") + (on ? "true" : "false")); }
    Status show() override { return note("show"); }
    Status hide() override { return note("hide"); }
    Status set_focus() override { return note("set_focus"); }
    Result<std::vector<shell::Monitor>> available_monitors() const override {
        shell::Monitor m;
        m.size = {1920, 1080};
        return std::vector<shell::Monitor>{m};
    }

private:
    Status note(std::string entry) {
        log.push_back(std::move(entry));
        return {};
    }
    std::string label_;
};

class FakeApp final : public shell::App {
public:
    // When unset, config_dir returns an error, which imitates a system without a configuration
    // folder.
    std::optional<fs::path> folder;
    // A window passed to window_created is not added here, so at exit the plugin finds it among
    // the open windows only if the test puts it in.
    std::vector<std::shared_ptr<shell::Window>> open;

    const AppSettings& settings() const override { return settings_; }
    const PackageIdentity& package() const override { return package_; }
    Result<fs::path> config_dir() const override {
        if (!folder) return Error("no user configuration directory");
        return *folder;
    }
    Result<fs::path> data_dir() const override { return Error("not used"); }
    std::vector<std::shared_ptr<shell::Window>> windows() const override { return open; }
    std::shared_ptr<shell::Window> window(std::string_view label) const override {
        for (const auto& w : open)
            if (w->label() == label) return w;
        return nullptr;
    }
    Result<shell::WindowBuilder> window_builder(const WindowSettings&) override { return Error("not used"); }

private:
    AppSettings settings_;
    PackageIdentity package_;
};

class WindowStatePlugin : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/qel-window-state-plugin-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        root_ = tmpl;
        // Only the path is set: the folder does not exist until put or the plugin creates it.
        app_.folder = root_ / "com.qel.one.preview";
        file_ = *app_.folder / ".window-state.json";
    }
    void TearDown() override { fs::remove_all(root_); }

    static std::string slurp(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    void put(const std::string& text) {
        fs::create_directories(file_.parent_path());
        std::ofstream(file_, std::ios::binary) << text;
    }

    fs::path root_;
    fs::path file_;
    FakeApp app_;
};

// Passed to every plugin made here; the expected logs and records hold for this value.
constexpr std::uint32_t kFlags = 47;

TEST_F(WindowStatePlugin, RegistersUnderItsName) {
    EXPECT_EQ(make_window_state_plugin(kFlags)->name(), "window-state");
}

TEST_F(WindowStatePlugin, RestoresFromTheFileFollowsEventsAndWritesAtExit) {
    StateTable table;
    WindowRecord main{900, 600, 100, 80, 100, 80, false, true, false, false};
    // No window carries this label. The six different numbers make a swapped field visible, and
    // the record must come through exit unchanged.
    WindowRecord other{1, 2, 3, 4, 5, 6, true, false, true, true};
    table.put("other", other);
    table.put("main", main);
    put(serialize_state(table));

    auto plugin = make_window_state_plugin(kFlags);
    ASSERT_TRUE(plugin->setup(app_).ok());
    FakeShellWindow window("main");
    plugin->window_created(window);
    // Position comes before size, and show and focus come last. The record has decorated false,
    // yet no set_decorations call is expected.
    EXPECT_EQ(window.log, (std::vector<std::string>{"set_position 100,80", "set_size 900x600", "set_fullscreen false",
                                                    "show", "set_focus"}));

    shell::WindowEvent moved;
    moved.kind = shell::WindowEvent::Kind::Moved;
    moved.position = {300, 250};
    plugin->window_event(window, moved);
    shell::WindowEvent resized;
    resized.kind = shell::WindowEvent::Kind::Resized;
    resized.size = {1000, 650};
    plugin->window_event(window, resized);
    // The file is written only at exit.
    EXPECT_EQ(slurp(file_), serialize_state(table));
    // The list of open windows is empty, and the fake still holds 900x600 at 100,80. The 1000x650
    // at 300,250 expected below can therefore come only from the two events.
    plugin->exit(app_);

    auto written = read_state_file(file_);
    ASSERT_TRUE(written.has_value()) << slurp(file_);
    EXPECT_EQ(*written->find("other"), other);
    EXPECT_EQ(*written->find("main"), (WindowRecord{1000, 650, 300, 250, 100, 80, false, true, false, false}));
}

TEST_F(WindowStatePlugin, AWindowStillOpenAtExitIsReadOnceMore) {
    auto plugin = make_window_state_plugin(kFlags);
    ASSERT_TRUE(plugin->setup(app_).ok());
    auto window = std::make_shared<FakeShellWindow>("main");
    plugin->window_created(*window);
    // No event announces these changes, so only a fresh reading at exit can find 1111x777 at
    // 12,34.
    window->size = {1111, 777};
    window->position = {12, 34};
    app_.open = {window};
    plugin->exit(app_);
    auto written = read_state_file(file_);
    ASSERT_TRUE(written.has_value());
    // With no stored record, prev_x and prev_y end as 0,0. Decorated is written as true although
    // the fake reports false, so under kFlags that answer is not taken over.
    EXPECT_EQ(*written->find("main"), (WindowRecord{1111, 777, 12, 34, 0, 0, false, true, true, false}));
}

TEST_F(WindowStatePlugin, ABrokenFileIsAFirstRunAndIsReplacedAtExit) {
    // Valid JSON, but the array form of a record needs ten values, so the reader refuses the file.
    put("{\"main\": [1, 2, 3]}");
    auto plugin = make_window_state_plugin(kFlags);
    ASSERT_TRUE(plugin->setup(app_).ok());
    FakeShellWindow window("main");
    plugin->window_created(window);
    EXPECT_EQ(window.log, (std::vector<std::string>{"show", "set_focus"}));
    plugin->exit(app_);
    auto written = read_state_file(file_);
    ASSERT_TRUE(written.has_value()) << slurp(file_);
    // No window is listed as open here, so 1280x850 at 70,60 was taken from the window before
    // exit.
    EXPECT_EQ(*written->find("main"), (WindowRecord{1280, 850, 70, 60, 0, 0, false, true, true, false}));
}

TEST_F(WindowStatePlugin, AStartThatMadeNoWindowWritesNothing) {
    // The reader refuses this text, so a table written at exit would differ from it and be
    // noticed.
    const std::string before = "{\"main\": [1, 2, 3]}";
    put(before);
    auto plugin = make_window_state_plugin(kFlags);
    ASSERT_TRUE(plugin->setup(app_).ok());
    plugin->exit(app_);
    EXPECT_EQ(slurp(file_), before);
}

TEST_F(WindowStatePlugin, NoConfigurationFolderMeansNoFileAndNoError) {
    // The plugin must get through the same calls without a folder, and the still empty root_ shows
    // that it wrote nothing there.
    app_.folder.reset();
    auto plugin = make_window_state_plugin(kFlags);
    ASSERT_TRUE(plugin->setup(app_).ok());
    FakeShellWindow window("main");
    plugin->window_created(window);
    plugin->exit(app_);
    EXPECT_TRUE(fs::is_empty(root_));
}

TEST_F(WindowStatePlugin, UsesTheFileNameOfItsOptions) {
    WindowStateOptions options;
    options.file_name = "other-name.json";
    auto plugin = make_window_state_plugin(kFlags, std::move(options));
    ASSERT_TRUE(plugin->setup(app_).ok());
    FakeShellWindow window("main");
    plugin->window_created(window);
    plugin->exit(app_);
    EXPECT_TRUE(read_state_file(*app_.folder / "other-name.json").has_value());
    EXPECT_FALSE(fs::exists(file_));
}

}  // namespace
}  // namespace qel::window_state
