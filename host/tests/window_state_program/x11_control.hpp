#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>

struct _XDisplay;

namespace qel::window_state::testing {

struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const Rect&) const = default;
};

std::string describe(const Rect& r);

// Drives another program's top-level window the way a user and the window manager
// would: through X requests and the window manager's own messages.
class X11Control {
public:
    X11Control();
    ~X11Control();
    X11Control(const X11Control&) = delete;
    X11Control& operator=(const X11Control&) = delete;

    bool connected() const { return display_ != nullptr; }

    // The mapped, managed top-level window of the process, once it shows up.
    std::optional<unsigned long> wait_for_window(pid_t pid, std::chrono::milliseconds timeout);

    // Client area on the screen.
    std::optional<Rect> geometry(unsigned long window);
    bool is_maximized(unsigned long window);

    void move(unsigned long window, int x, int y);
    void resize(unsigned long window, int width, int height);
    void set_maximized(unsigned long window, bool maximized);
    // The window manager's close: it asks the program to close the window.
    void request_close(unsigned long window);
    // The close message itself (WM_DELETE_WINDOW), sent straight to the window: once
    // this returns it is queued for the program behind everything sent to it before.
    void send_close_message(unsigned long window);

    // Polls `done` until it holds or the time is up.
    static bool wait_until(const std::function<bool()>& done, std::chrono::milliseconds timeout);

private:
    void send_to_root(unsigned long window, const char* message, long a0, long a1, long a2, long a3);

    ::_XDisplay* display_ = nullptr;
};

}  // namespace qel::window_state::testing
