// The real program on a display with a window manager: where its window opens, and
// what the state file holds after an orderly exit or a kill.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "window_state/state_file.hpp"
#include "x11_control.hpp"

extern char** environ;

namespace qel::window_state {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::Rect;
using testing::X11Control;

constexpr const char* kIdentifier = "com.qel.one.preview";

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void put(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary);
    out << text;
}

WindowRecord record(std::uint32_t w, std::uint32_t h, std::int32_t x, std::int32_t y) {
    WindowRecord r;
    r.width = w;
    r.height = h;
    r.x = x;
    r.y = y;
    r.prev_x = x;
    r.prev_y = y;
    return r;
}

std::string file_with_main(const WindowRecord& r) {
    StateTable t;
    t.put("main", r);
    return serialize_state(t);
}

class WindowStateProgram : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display: run through scripts/with-display.sh";
        ASSERT_TRUE(x11_.connected());
        char tmpl[] = "/tmp/qel-window-state-program-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        root_ = tmpl;
        file_ = root_ / "config" / kIdentifier / ".window-state.json";
    }

    void TearDown() override {
        for (pid_t pid : running_) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
        if (!root_.empty()) fs::remove_all(root_);
    }

    pid_t start() {
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) {
            std::string entry(*e);
            if (entry.rfind("XDG_CONFIG_HOME=", 0) == 0 || entry.rfind("XDG_DATA_HOME=", 0) == 0 ||
                entry.rfind("XDG_CACHE_HOME=", 0) == 0)
                continue;
            env.push_back(entry);
        }
        env.push_back("XDG_CONFIG_HOME=" + (root_ / "config").string());
        env.push_back("XDG_DATA_HOME=" + (root_ / "data").string());
        env.push_back("XDG_CACHE_HOME=" + (root_ / "cache").string());
        std::vector<char*> envp;
        for (auto& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        std::string program = QEL_CONSOLE_PATH;
        char* argv[] = {program.data(), nullptr};
        pid_t pid = ::fork();
        if (pid == 0) {
            // The program must not outlive a test that dies.
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            ::execve(program.c_str(), argv, envp.data());
            ::_exit(127);
        }
        running_.push_back(pid);
        return pid;
    }

    // The exit status, or nothing when the process did not end in time.
    std::optional<int> wait_exit(pid_t pid, std::chrono::milliseconds timeout) {
        int status = 0;
        bool ended = X11Control::wait_until([&] { return ::waitpid(pid, &status, WNOHANG) == pid; }, timeout);
        if (!ended) return std::nullopt;
        std::erase(running_, pid);
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    unsigned long window_of(pid_t pid) {
        auto w = x11_.wait_for_window(pid, 30s);
        if (!w) ADD_FAILURE() << "the program showed no window";
        return w.value_or(0);
    }

    // Waits for the window to reach `want` and gives what it last showed.
    Rect settle(unsigned long w, const std::function<bool(const Rect&)>& want) {
        Rect last;
        X11Control::wait_until(
            [&] {
                auto g = x11_.geometry(w);
                if (g) last = *g;
                return g && want(*g);
            },
            10s);
        return last;
    }
    Rect settle_at(unsigned long w, const Rect& target) {
        return settle(w, [&](const Rect& g) { return g == target; });
    }
    // The window manager resizes and moves a window it maximizes in separate steps:
    // wait for both, or the close may come while it is half-way.
    Rect settle_maximized_from(unsigned long w, const Rect& before) {
        return settle(w, [&](const Rect& g) {
            return g.width > before.width && g.height > before.height && (g.x != before.x || g.y != before.y);
        });
    }

    void close_and_expect_orderly_exit(pid_t pid, unsigned long w) {
        x11_.request_close(w);
        EXPECT_EQ(wait_exit(pid, 30s), std::optional<int>(0));
    }

    std::optional<WindowRecord> saved_main() {
        auto table = read_state_file(file_);
        if (!table) return std::nullopt;
        const WindowRecord* r = table->find("main");
        return r ? std::optional<WindowRecord>(*r) : std::nullopt;
    }

    // A window maximized from 300,200 at 1000x700: the file keeps that size, the maximized
    // place as x/y and the place before maximizing as prev_x/prev_y.
    void expect_saved_maximized_from_300_200(const Rect& maximized) {
        auto saved = saved_main();
        ASSERT_TRUE(saved.has_value()) << slurp(file_);
        EXPECT_TRUE(saved->maximized);
        EXPECT_EQ(saved->width, 1000u);
        EXPECT_EQ(saved->height, 700u);
        EXPECT_EQ(saved->x, maximized.x);
        EXPECT_EQ(saved->y, maximized.y);
        EXPECT_EQ(saved->prev_x, 300);
        EXPECT_EQ(saved->prev_y, 200);
    }

    // After an orderly exit the folder holds the file alone, written in the file's layout.
    void expect_clean_file() {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(file_.parent_path())) names.push_back(e.path().filename().string());
        EXPECT_EQ(names, std::vector<std::string>{".window-state.json"});
        auto table = read_state_file(file_);
        ASSERT_TRUE(table.has_value()) << slurp(file_);
        EXPECT_EQ(slurp(file_), serialize_state(*table));
    }

    X11Control x11_;
    fs::path root_;
    fs::path file_;
    std::vector<pid_t> running_;
};

TEST_F(WindowStateProgram, FirstRunThenMovedAndResizedReopensThere) {
    pid_t pid = start();
    unsigned long w = window_of(pid);
    Rect first = settle(w, [](const Rect& g) { return g.width == 1280 && g.height == 850; });
    EXPECT_EQ(first.width, 1280) << describe(first);
    EXPECT_EQ(first.height, 850) << describe(first);
    EXPECT_FALSE(fs::exists(file_));

    x11_.move(w, 210, 140);
    settle(w, [](const Rect& g) { return g.x == 210 && g.y == 140; });
    x11_.resize(w, 1000, 700);
    Rect moved = settle_at(w, {210, 140, 1000, 700});
    EXPECT_EQ(moved, (Rect{210, 140, 1000, 700})) << describe(moved);
    close_and_expect_orderly_exit(pid, w);

    expect_clean_file();
    auto saved = saved_main();
    ASSERT_TRUE(saved.has_value()) << slurp(file_);
    EXPECT_EQ(saved->width, 1000u);
    EXPECT_EQ(saved->height, 700u);
    EXPECT_EQ(saved->x, 210);
    EXPECT_EQ(saved->y, 140);
    EXPECT_FALSE(saved->maximized);
    EXPECT_TRUE(saved->visible);
    EXPECT_TRUE(saved->decorated);
    EXPECT_FALSE(saved->fullscreen);

    pid = start();
    w = window_of(pid);
    Rect reopened = settle_at(w, {210, 140, 1000, 700});
    EXPECT_EQ(reopened, (Rect{210, 140, 1000, 700})) << describe(reopened);
    close_and_expect_orderly_exit(pid, w);
    saved = saved_main();
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ((Rect{saved->x, saved->y, static_cast<int>(saved->width), static_cast<int>(saved->height)}),
              (Rect{210, 140, 1000, 700}));
}

TEST_F(WindowStateProgram, ClosedWhileMaximizedReopensMaximizedFromThePlaceBefore) {
    // Start from a saved place so that the size before maximizing is settled in the
    // program before the maximize comes (the shell reads the geometry once per burst
    // of window events).
    put(file_, file_with_main(record(1000, 700, 300, 200)));
    pid_t pid = start();
    unsigned long w = window_of(pid);
    ASSERT_EQ(settle_at(w, {300, 200, 1000, 700}), (Rect{300, 200, 1000, 700}));
    x11_.set_maximized(w, true);
    ASSERT_TRUE(X11Control::wait_until([&] { return x11_.is_maximized(w); }, 10s));
    Rect maximized = settle_maximized_from(w, {300, 200, 1000, 700});
    ASSERT_FALSE(maximized.x == 300 && maximized.y == 200) << describe(maximized);
    close_and_expect_orderly_exit(pid, w);

    expect_clean_file();
    expect_saved_maximized_from_300_200(maximized);

    pid = start();
    w = window_of(pid);
    EXPECT_TRUE(X11Control::wait_until([&] { return x11_.is_maximized(w); }, 10s));
    // Leaving the maximized state shows where and how large it was placed underneath.
    x11_.set_maximized(w, false);
    Rect underneath = settle_at(w, {300, 200, 1000, 700});
    EXPECT_EQ(underneath, (Rect{300, 200, 1000, 700})) << describe(underneath);
    close_and_expect_orderly_exit(pid, w);
}

TEST_F(WindowStateProgram, AMaximizeAndACloseReadInOneGoStillRecordThePlaceBefore) {
    // A program too busy to look at its window meanwhile finds the maximize and the
    // close waiting together; the close must not be taken before the maximize's move.
    put(file_, file_with_main(record(1000, 700, 300, 200)));
    pid_t pid = start();
    unsigned long w = window_of(pid);
    ASSERT_EQ(settle_at(w, {300, 200, 1000, 700}), (Rect{300, 200, 1000, 700}));
    ASSERT_EQ(::kill(pid, SIGSTOP), 0);
    x11_.set_maximized(w, true);
    ASSERT_TRUE(X11Control::wait_until([&] { return x11_.is_maximized(w); }, 10s));
    Rect maximized = settle_maximized_from(w, {300, 200, 1000, 700});
    ASSERT_FALSE(maximized.x == 300 && maximized.y == 200) << describe(maximized);
    x11_.send_close_message(w);
    ASSERT_EQ(::kill(pid, SIGCONT), 0);
    EXPECT_EQ(wait_exit(pid, 30s), std::optional<int>(0));

    expect_saved_maximized_from_300_200(maximized);
}

TEST_F(WindowStateProgram, ASavedPlaceOffEveryMonitorKeepsTheSizeButNotThePlace) {
    put(file_, file_with_main(record(1000, 700, 5000, 4000)));
    pid_t pid = start();
    unsigned long w = window_of(pid);
    Rect opened = settle(w, [](const Rect& g) { return g.width == 1000 && g.height == 700; });
    EXPECT_EQ(opened.width, 1000) << describe(opened);
    EXPECT_EQ(opened.height, 700) << describe(opened);
    EXPECT_LT(opened.x, 1920) << describe(opened);
    EXPECT_LT(opened.y, 1080) << describe(opened);
    close_and_expect_orderly_exit(pid, w);
}

TEST_F(WindowStateProgram, ABrokenFileGivesAFirstRunAndIsReplacedAtExit) {
    const std::string valid = file_with_main(record(900, 650, 400, 300));
    struct Case {
        const char* name;
        std::string text;
    };
    std::string missing_key = valid;
    missing_key.erase(missing_key.find(",\n    \"fullscreen\": false"),
                      std::string(",\n    \"fullscreen\": false").size());
    const std::vector<Case> cases = {
        {"a record lacks a key", missing_key},
        {"text after the final brace", valid + "\n}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        put(file_, c.text);
        ASSERT_FALSE(read_state_file(file_).has_value());
        pid_t pid = start();
        unsigned long w = window_of(pid);
        Rect opened = settle(w, [](const Rect& g) { return g.width == 1280 && g.height == 850; });
        EXPECT_EQ(opened.width, 1280) << describe(opened);
        EXPECT_EQ(opened.height, 850) << describe(opened);
        close_and_expect_orderly_exit(pid, w);
        expect_clean_file();
        auto saved = saved_main();
        ASSERT_TRUE(saved.has_value()) << slurp(file_);
        EXPECT_EQ(saved->width, 1280u);
        EXPECT_EQ(saved->height, 850u);
        EXPECT_EQ(saved->x, opened.x);
        EXPECT_EQ(saved->y, opened.y);
    }
}

TEST_F(WindowStateProgram, APipeAFolderOrAHugeFileAtThePathGiveAFirstRunAtOnce) {
    // Far above a normal start on a busy machine; without the bound a start that waits on
    // a pipe would only end at the test's timeout.
    constexpr auto kPromptly = 20s;
    // Valid, and asking for another size than the first run's: read whole, it would be restored.
    std::string huge = file_with_main(record(900, 650, 400, 300));
    huge.insert(huge.size() - 1, 2 * 1024 * 1024 - huge.size(), ' ');
    struct Case {
        const char* name;
        std::function<void()> make;
        std::function<void()> expect_after_exit;
    };
    const std::vector<Case> cases = {
        {"a named pipe",
         [&] {
             fs::create_directories(file_.parent_path());
             ASSERT_EQ(::mkfifo(file_.c_str(), 0600), 0);
         },
         [&] { EXPECT_TRUE(fs::is_fifo(fs::symlink_status(file_))); }},
        {
            "a folder",
            [&] {
                fs::create_directories(file_);
                put(file_ / "inside", "kept");
            },
            [&] {
                EXPECT_TRUE(fs::is_directory(fs::symlink_status(file_)));
                EXPECT_EQ(slurp(file_ / "inside"), "kept");
            },
        },
        {"a file of 2 MiB", [&] { put(file_, huge); },
         [&] {
             // A regular file is replaced as a broken one would be.
             expect_clean_file();
             auto saved = saved_main();
             ASSERT_TRUE(saved.has_value());
             EXPECT_EQ(saved->width, 1280u);
             EXPECT_EQ(saved->height, 850u);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(root_ / "config");
        c.make();
        pid_t pid = start();
        auto w = x11_.wait_for_window(pid, kPromptly);
        ASSERT_TRUE(w.has_value()) << "no window within the bound";
        Rect opened = settle(*w, [](const Rect& g) { return g.width == 1280 && g.height == 850; });
        EXPECT_EQ(opened.width, 1280) << describe(opened);
        EXPECT_EQ(opened.height, 850) << describe(opened);
        close_and_expect_orderly_exit(pid, *w);
        c.expect_after_exit();
        // Only the thing at the path itself: no temporary file was left beside it.
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(file_.parent_path())) names.push_back(e.path().filename().string());
        EXPECT_EQ(names, std::vector<std::string>{".window-state.json"});
    }
}

TEST_F(WindowStateProgram, AKilledProcessLeavesThePreviousFileUntouched) {
    StateTable table;
    table.put("main", record(1000, 700, 250, 180));
    WindowRecord other = record(1, 2, 3, 4);
    other.decorated = false;
    table.put("other", other);
    const std::string before = serialize_state(table);
    put(file_, before);

    pid_t pid = start();
    unsigned long w = window_of(pid);
    Rect opened = settle_at(w, {250, 180, 1000, 700});
    EXPECT_EQ(opened, (Rect{250, 180, 1000, 700})) << describe(opened);
    x11_.move(w, 50, 60);
    x11_.resize(w, 1100, 720);
    settle_at(w, {50, 60, 1100, 720});
    ::kill(pid, SIGKILL);
    EXPECT_EQ(wait_exit(pid, 10s), std::optional<int>(128 + SIGKILL));
    EXPECT_EQ(slurp(file_), before);

    // The same run ended in order instead writes the new place and keeps the other label.
    pid = start();
    w = window_of(pid);
    settle_at(w, {250, 180, 1000, 700});
    x11_.move(w, 50, 60);
    settle(w, [](const Rect& g) { return g.x == 50 && g.y == 60; });
    close_and_expect_orderly_exit(pid, w);
    auto after = read_state_file(file_);
    ASSERT_TRUE(after.has_value());
    ASSERT_NE(after->find("other"), nullptr);
    EXPECT_EQ(*after->find("other"), other);
    EXPECT_EQ(after->find("main")->x, 50);
    EXPECT_EQ(after->find("main")->y, 60);
}

}  // namespace
}  // namespace qel::window_state
