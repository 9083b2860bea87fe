// Tells whether any client holds an active grab of the pointer, as a window
// manager does while it moves a window: exits 0 when the pointer is free, 1
// while it is held. Usage: qel-x-pointer-free
#include <X11/Xlib.h>

#include <cstdio>

int main() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "no display\n");
        return 2;
    }
    // A grab of our own succeeds only when nobody else has one; it is let go at once.
    int grabbed = XGrabPointer(display, DefaultRootWindow(display), False, ButtonPressMask, GrabModeAsync,
                               GrabModeAsync, None, None, CurrentTime);
    if (grabbed == GrabSuccess) XUngrabPointer(display, CurrentTime);
    XSync(display, False);
    XCloseDisplay(display);
    return grabbed == GrabSuccess ? 0 : 1;
}
