#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "shell/result.hpp"

namespace qel::shell {

// Sizes and positions handed through the shell are physical (device) pixels.
struct PhysicalSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    bool operator==(const PhysicalSize&) const = default;
};

struct PhysicalPosition {
    std::int32_t x = 0;
    std::int32_t y = 0;
    bool operator==(const PhysicalPosition&) const = default;
};

struct Monitor {
    std::string name;           // may be empty
    PhysicalPosition position;  // top-left corner on the virtual screen
    PhysicalSize size;
    double scale_factor = 1.0;
};

// What happened to a window. Only the fields of the kind are meaningful.
struct WindowEvent {
    enum class Kind {
        Moved,               // position: the new outer position
        Resized,             // size: the new inner size
        CloseRequested,      // a close was asked for (page, window manager, keys); it may still be cancelled
        Destroyed,           // the window is gone; queries on it fail from now on
        StateChanged,        // maximized / minimized / fullscreen changed (all three given)
        ScaleFactorChanged,  // scale_factor: the new factor
    };
    Kind kind = Kind::Moved;
    PhysicalPosition position;
    PhysicalSize size;
    bool maximized = false;
    bool minimized = false;
    bool fullscreen = false;
    double scale_factor = 1.0;
};

// A window made by the shell. Every call runs on the event-loop thread. Queries
// and actions fail (with an error) once the window has been destroyed.
class Window {
public:
    virtual ~Window() = default;

    virtual const std::string& label() const = 0;

    virtual Result<double> scale_factor() const = 0;
    // Size of the content area (without any frame), physical pixels.
    virtual Result<PhysicalSize> inner_size() const = 0;
    // Size of the window with its frame, physical pixels.
    virtual Result<PhysicalSize> outer_size() const = 0;
    // Top-left corner of the outer frame on the screen, physical pixels.
    virtual Result<PhysicalPosition> outer_position() const = 0;

    virtual Result<bool> is_maximized() const = 0;
    virtual Result<bool> is_minimized() const = 0;
    virtual Result<bool> is_fullscreen() const = 0;
    virtual Result<bool> is_visible() const = 0;
    virtual Result<bool> is_decorated() const = 0;
    virtual Result<bool> is_resizable() const = 0;

    // Sets the content area's size (physical pixels).
    virtual Status set_size(PhysicalSize size) = 0;
    // Moves the outer frame's top-left corner (physical pixels).
    virtual Status set_position(PhysicalPosition position) = 0;
    virtual Status maximize() = 0;
    virtual Status unmaximize() = 0;
    virtual Status minimize() = 0;
    virtual Status set_fullscreen(bool fullscreen) = 0;
    virtual Status set_decorations(bool decorated) = 0;
    virtual Status show() = 0;
    virtual Status hide() = 0;
    virtual Status set_focus() = 0;

    // Every monitor of the display the window is on.
    virtual Result<std::vector<Monitor>> available_monitors() const = 0;
};

}  // namespace qel::shell
