#pragma once

#include <string_view>

namespace qel::shell::gtk {

// Which edge or corner of a frameless window the pointer is on, for resizing
// it by hand.
enum class ResizeEdge { None, North, NorthEast, East, SouthEast, South, SouthWest, West, NorthWest };

// The window as far as resizing from its edges cares. Sizes are physical
// pixels; the bands are logical and scale with the window.
struct ResizeFrame {
    double width = 0;
    double height = 0;
    double scale = 1;
    bool resizable = true;
    bool maximized = false;
    bool fullscreen = false;
};

// Thickness of the band along each edge, and how far a corner reaches along
// its two edges, in logical pixels.
inline constexpr double resize_band = 5;
inline constexpr double resize_corner = 16;

// The edge under a point given in physical pixels from the window's top-left
// corner; None inside, outside the window, or when the window cannot be
// resized by hand (not resizable, maximised or full screen).
ResizeEdge resize_edge_at(double x, double y, const ResizeFrame& frame);

// The pointer's shape over an edge (the freedesktop cursor names); empty for None.
std::string_view resize_cursor_name(ResizeEdge edge);

}  // namespace qel::shell::gtk
