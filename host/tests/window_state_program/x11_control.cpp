/*
 * Controls another process's X11 window over one display connection. The window is first found by
 * process id through the window manager's client list, then read or changed by its id. Moves and
 * resizes are plain X requests, while maximizing and closing are client messages sent to the root
 * window or to the window itself. Each call that changes something ends in XSync, so the server
 * has handled it on return; the window manager or the program may still react later, which is what
 * wait_until is for.
 */
#include "x11_control.hpp"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <thread>
#include <vector>

namespace qel::window_state::testing {
namespace {

// Returns an empty list when the request fails, the property is absent or its type differs. At
// most 4096 values are read.
std::vector<unsigned long> cardinal_list(Display* d, Window w, const char* property, Atom type) {
    Atom actual = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> out;
    if (XGetWindowProperty(d, w, XInternAtom(d, property, False), 0, 4096, False, type, &actual, &format, &count,
                           &after, &data) == Success &&
        data) {
        // For format 32 Xlib returns an array of C longs, even where long has 64 bits, and count
        // is in items, not bytes.
        if (format == 32) {
            auto* values = reinterpret_cast<unsigned long*>(data);
            out.assign(values, values + count);
        }
        XFree(data);
    }
    return out;
}

// Windows of other programs on the same display come and go while they are looked
// at; a request about one that just vanished must not end the test.
int ignore_error(Display*, XErrorEvent*) { return 0; }

}  // namespace

std::string describe(const Rect& r) {
    return std::to_string(r.width) + "x" + std::to_string(r.height) + "+" + std::to_string(r.x) + "+" +
           std::to_string(r.y);
}

X11Control::X11Control() {
    // Xlib's default handler exits the process on a protocol error. With this one, failed queries
    // surface as zero returns instead.
    XSetErrorHandler(ignore_error);
    // On failure display_ stays null. The other methods use it unchecked, so callers must test
    // connected() first.
    display_ = XOpenDisplay(nullptr);
}

X11Control::~X11Control() {
    if (display_) XCloseDisplay(display_);
}

// The condition is tested at least once, even with a zero timeout, and once more after the last
// pause. With 120 ms and a quick condition, the tests fall at about 0, 50, 100 and 150 ms.
bool X11Control::wait_until(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (done()) return true;
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

std::optional<unsigned long> X11Control::wait_for_window(pid_t pid, std::chrono::milliseconds timeout) {
    std::optional<unsigned long> found;
    wait_until(
        [&] {
            Window root = DefaultRootWindow(display_);
            for (unsigned long w : cardinal_list(display_, root, "_NET_CLIENT_LIST", XA_WINDOW)) {
                auto pids = cardinal_list(display_, w, "_NET_WM_PID", XA_CARDINAL);
                // A window without a process id is skipped; the empty test must come before
                // pids[0].
                if (pids.empty() || static_cast<pid_t>(pids[0]) != pid) continue;
                XWindowAttributes attributes;
                // Fails for a window that vanished after the list was read, and the search goes
                // on.
                if (XGetWindowAttributes(display_, w, &attributes) && attributes.map_state == IsViewable) {
                    found = w;
                    return true;
                }
            }
            return false;
        },
        timeout);
    return found;
}

std::optional<Rect> X11Control::geometry(unsigned long window) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display_, window, &attributes)) return std::nullopt;
    int x = 0, y = 0;
    Window child;
    // The attributes' x and y are relative to the parent, which may be a window manager frame, so
    // the window's own origin is translated to root coordinates.
    if (!XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &x, &y, &child))
        return std::nullopt;
    return Rect{x, y, attributes.width, attributes.height};
}

bool X11Control::is_maximized(unsigned long window) {
    const Atom vert = XInternAtom(display_, "_NET_WM_STATE_MAXIMIZED_VERT", False);
    const Atom horz = XInternAtom(display_, "_NET_WM_STATE_MAXIMIZED_HORZ", False);
    bool v = false, h = false;
    for (unsigned long a : cardinal_list(display_, window, "_NET_WM_STATE", XA_ATOM)) {
        v = v || a == vert;
        h = h || a == horz;
    }
    // A window maximized in one direction only does not count.
    return v && h;
}

void X11Control::move(unsigned long window, int x, int y) {
    XMoveWindow(display_, window, x, y);
    XSync(display_, False);
}

void X11Control::resize(unsigned long window, int width, int height) {
    // A zero size draws a BadValue error, which ignore_error swallows, so the window just keeps
    // its size.
    XResizeWindow(display_, window, static_cast<unsigned>(width), static_cast<unsigned>(height));
    XSync(display_, False);
}

void X11Control::set_maximized(unsigned long window, bool maximized) {
    // Action 1 adds and 0 removes the state. Both atoms travel in one message so that both
    // directions change together; the final 2 marks a request made on the user's behalf.
    send_to_root(window, "_NET_WM_STATE", maximized ? 1 : 0,
                 static_cast<long>(XInternAtom(display_, "_NET_WM_STATE_MAXIMIZED_VERT", False)),
                 static_cast<long>(XInternAtom(display_, "_NET_WM_STATE_MAXIMIZED_HORZ", False)), 2);
}

void X11Control::request_close(unsigned long window) {
    send_to_root(window, "_NET_CLOSE_WINDOW", CurrentTime, 2, 0, 0);
}

void X11Control::send_close_message(unsigned long window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server delivers to the client that created the window,
    // bypassing the window manager.
    XSendEvent(display_, window, False, NoEventMask, &event);
    XSync(display_, False);
}

void X11Control::send_to_root(unsigned long window, const char* message, long a0, long a1, long a2, long a3) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display_, message, False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = a0;
    event.xclient.data.l[1] = a1;
    event.xclient.data.l[2] = a2;
    event.xclient.data.l[3] = a3;
    // The event goes to the root window, where the window manager listens with these masks; the
    // window field still names the target.
    XSendEvent(display_, DefaultRootWindow(display_), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XSync(display_, False);
}

}  // namespace qel::window_state::testing
