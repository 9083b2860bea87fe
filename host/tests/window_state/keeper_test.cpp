/*
 * Drives StateKeeper with fake windows and checks two results: the actions a restore performs, in
 * order, and the record the keeper holds afterwards. A keeper is built from flags, options and a
 * table of saved records; window_created starts the restore, the event handlers then update the
 * record, and table_for_saving gives the table to write. The groups follow that life cycle:
 * restoring, events, saving, options. A record is looked up by window label, which is "main" for a
 * fake window unless a test changes it.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <future>
#include <limits>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "fake_window.hpp"
#include "window_state/keeper.hpp"

namespace qel::window_state {
namespace {

using testing::FakeWindow;
using Log = std::vector<std::string>;

// Leaves the decorations flag out, so the tests can check that decorations are neither read nor
// applied without it.
constexpr std::uint32_t kProgramFlags = SIZE | POSITION | MAXIMIZED | VISIBLE | FULLSCREEN;
// Fails the build if the combined value changes, for example because a flag was given another bit.
static_assert(kProgramFlags == 47);

// Uses the label a FakeWindow has by default, so the keeper finds this record for it.
StateTable with_main(const WindowRecord& record) {
    StateTable t;
    t.put("main", record);
    return t;
}

// Takes the size first and then the position, all plain integers, so a swapped pair would compile
// unnoticed. Fields not set here, among them the previous position, keep the defaults of
// WindowRecord.
WindowRecord saved(std::uint32_t w, std::uint32_t h, std::int32_t x, std::int32_t y) {
    WindowRecord r;
    r.width = w;
    r.height = h;
    r.x = x;
    r.y = y;
    return r;
}

// The two areas share the edge x = 1920, which belongs to kRight only, since the right edge of an
// area lies outside it.
const MonitorArea kLeft{{0, 0}, {1920, 1080}};
const MonitorArea kRight{{1920, 0}, {1280, 1024}};

// The expected log is the complete sequence: an extra, absent or reordered action fails the case.
struct RestoreCase {
    const char* name;
    WindowRecord record;
    std::vector<MonitorArea> monitors;
    std::uint32_t flags;
    Log expected;
};

TEST(Restore, AppliesTheSavedRecord) {
    // The current and the previous position differ, so the log shows which of the two a restore
    // used.
    WindowRecord maximized = saved(1000, 700, 0, 0);
    maximized.maximized = true;
    maximized.prev_x = 300;
    maximized.prev_y = 200;
    WindowRecord full = saved(800, 600, 10, 10);
    full.fullscreen = true;
    WindowRecord hidden = saved(800, 600, 10, 10);
    hidden.visible = false;
    WindowRecord undecorated = saved(800, 600, 10, 10);
    undecorated.decorated = false;

    // The position is applied if at least one corner lies on a monitor. 1000x1000 at (1900,1000)
    // passes with its top-left corner alone, and 500x500 at (-500,0) because its right edge is
    // -500 + 500 = 0. In the wrap case the far edge is 2147483547 + 2147483749 = 4294967296, which
    // is 0 in 32 bits; a wrapped corner (0,10) would wrongly land on kLeft, so the sum needs a
    // wider type.
    const std::vector<RestoreCase> cases = {
        {"rectangle on a monitor",
         saved(1100, 700, 100, 50),
         {kLeft},
         kProgramFlags,
         {"set_position 100,50", "set_size 1100x700", "set_fullscreen false", "show", "set_focus"}},
        {"rectangle on no monitor keeps the system's position",
         saved(1100, 700, 5000, 3000),
         {kLeft, kRight},
         kProgramFlags,
         {"set_size 1100x700", "set_fullscreen false", "show", "set_focus"}},
        {"no monitors at all",
         saved(1100, 700, 100, 50),
         {},
         kProgramFlags,
         {"set_size 1100x700", "set_fullscreen false", "show", "set_focus"}},
        {"only the top-left corner on a monitor",
         saved(1000, 1000, 1900, 1000),
         {kLeft},
         kProgramFlags,
         {"set_position 1900,1000", "set_size 1000x1000", "set_fullscreen false", "show", "set_focus"}},
        {"only the top-right corner on a monitor",
         saved(1000, 1000, -900, 1000),
         {kLeft},
         kProgramFlags,
         {"set_position -900,1000", "set_size 1000x1000", "set_fullscreen false", "show", "set_focus"}},
        {"only the bottom-left corner on a monitor",
         saved(1000, 1000, 1900, -900),
         {kLeft},
         kProgramFlags,
         {"set_position 1900,-900", "set_size 1000x1000", "set_fullscreen false", "show", "set_focus"}},
        {"only the bottom-right corner on a monitor",
         saved(1000, 1000, -900, -900),
         {kLeft},
         kProgramFlags,
         {"set_position -900,-900", "set_size 1000x1000", "set_fullscreen false", "show", "set_focus"}},
        {"the right edge of a monitor is outside it",
         saved(500, 500, 1920, 0),
         {kLeft},
         kProgramFlags,
         {"set_size 500x500", "set_fullscreen false", "show", "set_focus"}},
        {"the bottom edge of a monitor is outside it",
         saved(500, 500, 0, 1080),
         {kLeft},
         kProgramFlags,
         {"set_size 500x500", "set_fullscreen false", "show", "set_focus"}},
        {"a rectangle ending exactly on the left edge touches it",
         saved(500, 500, -500, 0),
         {kLeft},
         kProgramFlags,
         {"set_position -500,0", "set_size 500x500", "set_fullscreen false", "show", "set_focus"}},
        {"on the second monitor",
         saved(800, 600, 2000, 100),
         {kLeft, kRight},
         kProgramFlags,
         {"set_position 2000,100", "set_size 800x600", "set_fullscreen false", "show", "set_focus"}},
        {"a monitor left of the origin",
         saved(800, 600, -1500, 100),
         {{{-1920, 0}, {1920, 1080}}, kLeft},
         kProgramFlags,
         {"set_position -1500,100", "set_size 800x600", "set_fullscreen false", "show", "set_focus"}},
        {"a far corner that would wrap round in 32 bits is not on a monitor",
         saved(2147483749u, 100, std::numeric_limits<std::int32_t>::max() - 100, 10),
         {kLeft},
         kProgramFlags,
         {"set_size 2147483749x100", "set_fullscreen false", "show", "set_focus"}},
        {"maximized: placed at the position from before maximizing, then maximized",
         maximized,
         {kLeft},
         kProgramFlags,
         {"set_position 300,200", "set_size 1000x700", "maximize", "set_fullscreen false", "show", "set_focus"}},
        {"full screen",
         full,
         {kLeft},
         kProgramFlags,
         {"set_position 10,10", "set_size 800x600", "set_fullscreen true", "show", "set_focus"}},
        {"not visible: not shown",
         hidden,
         {kLeft},
         kProgramFlags,
         {"set_position 10,10", "set_size 800x600", "set_fullscreen false"}},
        {"decorations are left alone without their flag",
         undecorated,
         {kLeft},
         kProgramFlags,
         {"set_position 10,10", "set_size 800x600", "set_fullscreen false", "show", "set_focus"}},
        {"decorations are applied with their flag",
         undecorated,
         {kLeft},
         kAllStateFlags,
         {"set_decorations false", "set_position 10,10", "set_size 800x600", "set_fullscreen false", "show",
          "set_focus"}},
        {"size only", maximized, {kLeft}, SIZE, {"set_size 1000x700"}},
        {"position only, maximized record without its flag uses x and y",
         maximized,
         {kLeft},
         POSITION,
         {"set_position 0,0"}},
        {"maximized without position or size",
         maximized,
         {kLeft},
         MAXIMIZED | VISIBLE,
         {"maximize", "show", "set_focus"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StateKeeper keeper(c.flags, {}, with_main(c.record));
        FakeWindow window;
        window.monitor_list = c.monitors;
        keeper.restore(window);
        EXPECT_EQ(window.log, c.expected);
        // Restoring never changes the record itself.
        EXPECT_EQ(*keeper.snapshot().find("main"), c.record);
    }
}

// The window's values are chosen to differ from the default record, so each one that is copied can
// be seen.
TEST(Restore, ADefaultRecordCountsAsNone) {
    // Stored zero size with every other value at its default: the window is recorded
    // as it is instead of being shrunk to nothing.
    StateKeeper keeper(kProgramFlags, {}, with_main(kDefaultRecord));
    FakeWindow window;
    window.size = {1280, 850};
    window.position = {64, 48};
    window.fullscreen_ = true;
    window.visible_ = false;
    window.decorated_ = false;
    keeper.restore(window);
    // The window is shown although it was hidden, yet the record below says not visible: the state
    // is read first and the window shown afterwards.
    EXPECT_EQ(window.log, (Log{"show", "set_focus"}));
    WindowRecord expected = saved(1280, 850, 64, 48);
    expected.fullscreen = true;
    expected.visible = false;
    expected.decorated = true;  // not read without its flag
    EXPECT_EQ(*keeper.snapshot().find("main"), expected);
}

// The zero size is applied here, which proves that the whole record is compared with the default
// one, not its size alone, and that decoration counts even when its flag is off.
TEST(Restore, ARecordDifferingOnlyInDecorationIsStillARecord) {
    WindowRecord undecorated = kDefaultRecord;
    undecorated.decorated = false;
    StateKeeper keeper(kProgramFlags, {}, with_main(undecorated));
    FakeWindow window;
    keeper.restore(window);
    EXPECT_EQ(window.log, (Log{"set_position 0,0", "set_size 0x0", "set_fullscreen false", "show", "set_focus"}));
}

TEST(Restore, WithoutARecordTheWindowIsRecordedAsItIs) {
    StateKeeper keeper(kProgramFlags, {}, {});
    FakeWindow window;
    window.size = {1280, 850};
    // Lies partly off the monitor and must be recorded as it is, because the monitor check applies
    // to saved positions only.
    window.position = {-20, 75};
    window.maximized_ = true;
    keeper.window_created(window);
    // No "maximize" appears: the state is taken over from the window and not applied to it again.
    EXPECT_EQ(window.log, (Log{"show", "set_focus"}));
    WindowRecord expected = saved(1280, 850, -20, 75);
    expected.maximized = true;
    EXPECT_EQ(*keeper.snapshot().find("main"), expected);
}

// Each case lets one call fail and expects the log to stop just before it. With "monitors" failing
// nothing is done at all, since the monitor list is needed before the first move. A failing "show"
// also leaves out the focus.
TEST(Restore, AFailureEndsTheRestoreThere) {
    struct Case {
        const char* failing;
        Log expected;
    };
    WindowRecord record = saved(900, 700, 100, 100);
    record.maximized = true;
    record.prev_x = 150;
    record.prev_y = 120;
    const std::vector<Case> cases = {
        {"monitors", {}},
        {"set_position", {}},
        {"set_size", {"set_position 150,120"}},
        {"maximize", {"set_position 150,120", "set_size 900x700"}},
        {"set_fullscreen", {"set_position 150,120", "set_size 900x700", "maximize"}},
        {"show", {"set_position 150,120", "set_size 900x700", "maximize", "set_fullscreen false"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.failing);
        StateKeeper keeper(kProgramFlags, {}, with_main(record));
        FakeWindow window;
        window.failing = {c.failing};
        keeper.window_created(window);
        EXPECT_EQ(window.log, c.expected);
        // A restore that was cut short must not damage the saved record, or the next start would
        // lose it.
        EXPECT_EQ(*keeper.snapshot().find("main"), record);
    }
}

// One unreadable value discards the whole reading. The label still gets an entry, but with the
// default record, which a later restore treats as no record.
TEST(Restore, AFailedQueryWithoutARecordLeavesTheDefaultRecord) {
    for (const char* failing : {"inner_size", "outer_position", "is_maximized", "is_visible", "is_fullscreen"}) {
        SCOPED_TRACE(failing);
        StateKeeper keeper(kProgramFlags, {}, {});
        FakeWindow window;
        window.failing = {failing};
        keeper.window_created(window);
        EXPECT_EQ(window.log, Log{});
        // Checked first and fatally, because the next line dereferences the result.
        ASSERT_NE(keeper.snapshot().find("main"), nullptr);
        EXPECT_EQ(*keeper.snapshot().find("main"), kDefaultRecord);
    }
}

TEST(Restore, RecordsOfOtherLabelsAreLeftAlone) {
    StateTable table;
    WindowRecord other = saved(1, 2, 3, 4);
    other.decorated = false;
    table.put("other", other);
    StateKeeper keeper(kProgramFlags, {}, table);
    FakeWindow window;
    keeper.window_created(window);
    auto snap = keeper.snapshot();
    // The existing entry keeps its place and the new label is added after it, so the indexes below
    // are fixed.
    ASSERT_EQ(snap.size(), 2u);
    EXPECT_EQ(snap.entries()[0].first, "other");
    EXPECT_EQ(snap.entries()[0].second, other);
    EXPECT_EQ(snap.entries()[1].first, "main");
}

// Each move stores the old position as the previous one: after (10,20), (30,40) and (50,60) the
// previous position is (30,40). The handler takes the position from its argument; the window's own
// field stays at (10,20) throughout.
TEST(Events, MovesShiftThePreviousPosition) {
    StateKeeper keeper(kProgramFlags, {}, {});
    FakeWindow window;
    window.position = {10, 20};
    keeper.window_created(window);
    keeper.on_moved(window, {30, 40});
    keeper.on_moved(window, {50, 60});
    // Copied out at once, so the checks do not depend on how long the snapshot lives.
    WindowRecord r = *keeper.snapshot().find("main");
    EXPECT_EQ((Position{r.x, r.y}), (Position{50, 60}));
    EXPECT_EQ((Position{r.prev_x, r.prev_y}), (Position{30, 40}));
}

TEST(Events, MovesAndResizesAreSkippedWhileMinimizedAndResizesWhileMaximized) {
    struct Case {
        const char* name;
        bool minimized;
        bool maximized;
        bool move_kept;
        bool resize_kept;
    };
    // A move is kept while maximized because maximizing itself moves the window: the shift then
    // saves the earlier place as the previous position. The size has no such second slot, so a
    // resize while maximized must be dropped or the normal size would be lost.
    const std::vector<Case> cases = {
        {"normal", false, false, true, true},
        {"minimized", true, false, false, false},
        {"maximized", false, true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StateKeeper keeper(kProgramFlags, {}, {});
        FakeWindow window;
        window.size = {1000, 700};
        window.position = {10, 20};
        keeper.window_created(window);
        // Changed only after the window was created, so the record starts from the normal state in
        // every case.
        window.minimized_ = c.minimized;
        window.maximized_ = c.maximized;
        keeper.on_moved(window, {5, 6});
        keeper.on_resized(window, {1920, 1050});
        WindowRecord r = *keeper.snapshot().find("main");
        EXPECT_EQ(r.x == 5 && r.y == 6 && r.prev_x == 10 && r.prev_y == 20, c.move_kept);
        // The opposite is checked as well, so a half-applied update fails instead of passing as
        // "not kept".
        EXPECT_EQ(r.x == 10 && r.y == 20, !c.move_kept);
        EXPECT_EQ(r.width == 1920 && r.height == 1050, c.resize_kept);
        EXPECT_EQ(r.width == 1000 && r.height == 700, !c.resize_kept);
    }
}

// If the keeper cannot tell whether the window is minimized, it keeps the old record instead of
// risking a wrong one.
TEST(Events, AFailedStateQuerySkipsTheUpdate) {
    StateKeeper keeper(kProgramFlags, {}, {});
    FakeWindow window;
    window.size = {1000, 700};
    window.position = {10, 20};
    keeper.window_created(window);
    window.failing = {"is_minimized"};
    keeper.on_moved(window, {5, 6});
    keeper.on_resized(window, {1, 1});
    EXPECT_EQ(*keeper.snapshot().find("main"), saved(1000, 700, 10, 20));
}

// The callback runs on the restoring thread in the middle of each action, so a handler that waited
// for the restore to end would wait for itself.
TEST(Events, TheRestoresOwnMovesAndResizesAreNotRecorded) {
    StateKeeper keeper(kProgramFlags, {}, with_main(saved(900, 600, 100, 100)));
    FakeWindow window;
    // A toolkit that reports the restore's own changes while it is still running.
    window.during_action = [&](const std::string&) {
        keeper.on_moved(window, window.position);
        keeper.on_resized(window, window.size);
    };
    keeper.window_created(window);
    EXPECT_FALSE(keeper.restoring());
    EXPECT_EQ(*keeper.snapshot().find("main"), saved(900, 600, 100, 100));
    window.during_action = nullptr;
    // After the restore the same handler must record again, and the restored position (100,100)
    // becomes the previous one.
    keeper.on_moved(window, {7, 8});
    EXPECT_EQ(*keeper.snapshot().find("main"), [] {
        WindowRecord r = saved(900, 600, 7, 8);
        r.prev_x = 100;
        r.prev_y = 100;
        return r;
    }());
}

TEST(Events, EventHandlersDoNotWaitForARestoreOnAnotherThread) {
    StateKeeper keeper(kProgramFlags, {}, with_main(saved(900, 600, 100, 100)));
    FakeWindow restoring_window;
    std::mutex m;
    std::condition_variable cv;
    bool inside = false, release = false;
    restoring_window.during_action = [&](const std::string& action) {
        // Stops the restore at its second action, after the position was set, and holds it there
        // until the test sets release.
        if (action.rfind("set_size", 0) != 0) return;
        std::unique_lock<std::mutex> lock(m);
        inside = true;
        cv.notify_all();
        cv.wait(lock, [&] { return release; });
    };
    std::thread restorer([&] { keeper.window_created(restoring_window); });
    {
        std::unique_lock<std::mutex> lock(m);
        // The predicate covers the case where the restorer signalled before this wait began; a
        // bare wait would then miss it and hang.
        cv.wait(lock, [&] { return inside; });
    }
    EXPECT_TRUE(keeper.restoring());
    // Another window's move arrives while the restore is stuck: it must return at once
    // (a wait would hang here until the restore ends) and record nothing.
    FakeWindow other;
    auto handled = std::async(std::launch::async, [&] {
        keeper.on_moved(other, {1, 2});
        keeper.on_resized(other, {3, 4});
    });
    // The result is only stored here and checked after the join. A fatal assertion at this point
    // would leave the test with the restorer still joinable, which ends the program, and the
    // future's destructor would wait for the handlers.
    const bool returned = handled.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    {
        std::lock_guard<std::mutex> lock(m);
        // Set under the mutex, so the change cannot slip in between the restorer's check of the
        // predicate and its wait.
        release = true;
    }
    cv.notify_all();
    restorer.join();
    handled.wait();
    EXPECT_TRUE(returned);
    EXPECT_EQ(*keeper.snapshot().find("main"), saved(900, 600, 100, 100));
}

TEST(Events, CloseRequestRefreshesTheRecord) {
    struct Case {
        const char* name;
        bool maximized;
        bool minimized;
        Size size;
        WindowRecord expected;
    };
    // Starting record: 1000x700 at (10,20), previous (1,2). The window now says
    // 1200x800 at (300,200), full screen.
    auto expect = [](std::uint32_t w, std::uint32_t h, std::int32_t x, std::int32_t y, bool max) {
        WindowRecord r = saved(w, h, x, y);
        r.prev_x = 1;
        r.prev_y = 2;
        r.maximized = max;
        r.fullscreen = true;
        return r;
    };
    const std::vector<Case> cases = {
        {"normal", false, false, {1200, 800}, expect(1200, 800, 300, 200, false)},
        {"maximized: size and position stay", true, false, {1200, 800}, expect(1000, 700, 10, 20, true)},
        {"minimized: size and position stay, maximized refreshed",
         false,
         true,
         {1200, 800},
         expect(1000, 700, 10, 20, false)},
        {"zero width: size stays, position refreshed", false, false, {0, 800}, expect(1000, 700, 300, 200, false)},
        {"zero height: size stays, position refreshed", false, false, {1200, 0}, expect(1000, 700, 300, 200, false)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WindowRecord start = saved(1000, 700, 10, 20);
        start.prev_x = 1;
        start.prev_y = 2;
        start.maximized = !c.maximized;  // so that the refresh must change it
        StateKeeper keeper(kProgramFlags, {}, with_main(start));
        FakeWindow window;
        window.maximized_ = c.maximized;
        window.minimized_ = c.minimized;
        window.size = c.size;
        window.position = {300, 200};
        window.fullscreen_ = true;
        keeper.on_close_requested(window);
        EXPECT_EQ(*keeper.snapshot().find("main"), c.expected);
    }
}

// Size and full screen are read before the position, so they are kept although the refresh then
// fails. Recording a window without a saved record differs: there a failure keeps nothing.
TEST(Events, AFailedQueryEndsTheRefreshKeepingWhatWasRead) {
    WindowRecord start = saved(1000, 700, 10, 20);
    StateKeeper keeper(kProgramFlags, {}, with_main(start));
    FakeWindow window;
    window.maximized_ = false;
    window.fullscreen_ = true;
    window.size = {1200, 800};
    window.position = {300, 200};
    window.failing = {"outer_position"};
    keeper.on_close_requested(window);
    WindowRecord expected = saved(1200, 800, 10, 20);
    expected.fullscreen = true;
    EXPECT_EQ(*keeper.snapshot().find("main"), expected);
}

// Passes through both places that could touch decorations, the restore and the refresh on closing.
TEST(Events, DecorationsKeepTheirSavedValueWithoutTheirFlag) {
    WindowRecord start = saved(1000, 700, 10, 20);
    start.decorated = false;
    StateKeeper keeper(kProgramFlags, {}, with_main(start));
    FakeWindow window;
    window.decorated_ = true;
    keeper.window_created(window);
    keeper.on_close_requested(window);
    EXPECT_FALSE(keeper.snapshot().find("main")->decorated);
    EXPECT_TRUE(window.decorated_);  // and the window was not changed either
}

// Follows one window through two runs. Creation records (0,0); the user's move makes (200,150)
// current; the move caused by maximizing makes (0,0) current and (200,150) previous. The resize to
// 1920x1050 is dropped, so 1000x700 survives, and the second run places the window there before
// maximizing it.
TEST(Events, MaximizeThenCloseThenRestoreReopensAtThePreMaximizePlace) {
    StateKeeper keeper(kProgramFlags, {}, {});
    FakeWindow window;
    window.size = {1280, 850};
    window.position = {0, 0};
    keeper.window_created(window);
    // The user moves and resizes it, then maximizes it.
    keeper.on_moved(window, {200, 150});
    window.position = {200, 150};
    keeper.on_resized(window, {1000, 700});
    window.size = {1000, 700};
    // Must be set before the two events below, since the keeper asks the window whether it is
    // maximized when they arrive.
    window.maximized_ = true;
    keeper.on_moved(window, {0, 0});
    keeper.on_resized(window, {1920, 1050});
    window.position = {0, 0};
    window.size = {1920, 1050};
    keeper.on_close_requested(window);
    // With no windows listed nothing is refreshed, so this is the table as the close request left
    // it.
    auto table = keeper.table_for_saving({});
    ASSERT_TRUE(table.has_value());
    WindowRecord expected = saved(1000, 700, 0, 0);
    expected.prev_x = 200;
    expected.prev_y = 150;
    expected.maximized = true;
    EXPECT_EQ(*table->find("main"), expected);

    // A second keeper built from the saved table plays the next start of the program.
    StateKeeper next(kProgramFlags, {}, *table);
    FakeWindow reopened;
    next.window_created(reopened);
    EXPECT_EQ(reopened.log, (Log{"set_position 200,150", "set_size 1000x700", "maximize", "set_fullscreen false",
                                 "show", "set_focus"}));
}

TEST(Saving, RefreshesOpenWindowsAndKeepsTheRest) {
    StateTable table;
    table.put("gone", saved(5, 6, 7, 8));
    StateKeeper keeper(kProgramFlags, {}, table);
    FakeWindow window;
    window.size = {1000, 700};
    window.position = {10, 20};
    keeper.window_created(window);
    // Changed without any event, so only the refresh inside table_for_saving can bring these
    // values into the table.
    window.size = {1111, 777};
    window.position = {33, 44};
    auto out = keeper.table_for_saving({&window});
    ASSERT_TRUE(out.has_value());
    EXPECT_EQ(*out->find("gone"), saved(5, 6, 7, 8));
    EXPECT_EQ(*out->find("main"), saved(1111, 777, 33, 44));

    // Without open windows the records stand as the events left them.
    auto closed = keeper.table_for_saving({});
    ASSERT_TRUE(closed.has_value());
    EXPECT_EQ(*closed, *out);
}

// Gives no table at all instead of a partly refreshed one, so a caller has nothing wrong to write.
TEST(Saving, AFailedRefreshWritesNothing) {
    StateKeeper keeper(kProgramFlags, {}, {});
    FakeWindow window;
    keeper.window_created(window);
    window.failing = {"is_maximized"};
    EXPECT_FALSE(keeper.table_for_saving({&window}).has_value());
}

TEST(Options, DenyListSkipListLabelMapAndFilter) {
    WindowRecord record = saved(900, 600, 100, 100);
    struct Case {
        const char* name;
        WindowStateOptions options;
        // Also tells which of the two stored records a later move must change; the other has to
        // stay as it was.
        const char* key;  // where the window's record lives, or nullptr for none
        Log expected_actions;
        bool moves_followed;
    };
    std::vector<Case> cases;
    cases.push_back({"no options",
                     {},
                     "main",
                     {"set_position 100,100", "set_size 900x600", "set_fullscreen false", "show", "set_focus"},
                     true});
    {
        WindowStateOptions o;
        o.denylist = {"main"};
        cases.push_back({"deny list", std::move(o), nullptr, {}, false});
    }
    {
        WindowStateOptions o;
        // Returning false excludes the label, with the same effect as the deny list: no restore
        // and no tracking.
        o.filter = [](std::string_view label) { return label != "main"; };
        cases.push_back({"filter", std::move(o), nullptr, {}, false});
    }
    {
        WindowStateOptions o;
        // Skips the restore alone. The window is not touched, but its later moves are still
        // recorded.
        o.skip_initial_state = {"main"};
        cases.push_back({"skip initial state", std::move(o), "main", {}, true});
    }
    {
        WindowStateOptions o;
        // The mapped name replaces the label as the key, so "main" reads and writes the record
        // "saved-main".
        o.map_label = [](std::string_view label) { return "saved-" + std::string(label); };
        cases.push_back({"label map",
                         std::move(o),
                         "saved-main",
                         {"set_position 100,100", "set_size 900x600", "set_fullscreen false", "show", "set_focus"},
                         true});
    }
    // Not const, because the options are moved out of the case into the keeper.
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        StateTable table;
        // Both keys exist from the start, so each lookup below finds a record, whichever key the
        // case uses.
        table.put("main", record);
        table.put("saved-main", record);
        StateKeeper keeper(kProgramFlags, std::move(c.options), table);
        FakeWindow window;
        keeper.window_created(window);
        EXPECT_EQ(window.log, c.expected_actions);
        keeper.on_moved(window, {1, 2});
        auto snap = keeper.snapshot();
        for (const char* key : {"main", "saved-main"}) {
            const bool moved = snap.find(key)->x == 1;
            // The null check must come first, as comparing a std::string with a null pointer is
            // undefined. For an excluded window both records are expected to stay unmoved.
            EXPECT_EQ(moved, c.key && c.moves_followed && std::string(key) == c.key) << key;
        }
    }
}

}  // namespace
}  // namespace qel::window_state
