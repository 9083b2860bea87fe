#include "shell/gtk/resize_edge.hpp"

#include <cmath>

namespace qel::shell::gtk {

namespace {

enum class Side { None, Low, High };

// Which end of one axis a coordinate lies in, within `reach` of it. On a
// window too small for both ends to be apart, the nearer end wins.
Side side_of(double at, double length, double reach) {
    bool low = at < reach;
    bool high = at >= length - reach;
    if (low && high) return at < length / 2 ? Side::Low : Side::High;
    if (low) return Side::Low;
    if (high) return Side::High;
    return Side::None;
}

}  // namespace

ResizeEdge resize_edge_at(double x, double y, const ResizeFrame& frame) {
    if (!frame.resizable || frame.maximized || frame.fullscreen) return ResizeEdge::None;
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(frame.width) || !std::isfinite(frame.height))
        return ResizeEdge::None;
    if (frame.width <= 0 || frame.height <= 0) return ResizeEdge::None;
    // During a grab the pointer can be reported beyond the window.
    if (x < 0 || y < 0 || x >= frame.width || y >= frame.height) return ResizeEdge::None;
    double scale = std::isfinite(frame.scale) && frame.scale > 0 ? frame.scale : 1;
    double band = resize_band * scale;
    double corner = resize_corner * scale;

    Side horizontal = side_of(x, frame.width, band);
    Side vertical = side_of(y, frame.height, band);
    if (horizontal == Side::None && vertical == Side::None) return ResizeEdge::None;
    // On an edge's band, the stretch near either end belongs to the corner.
    if (horizontal == Side::None) horizontal = side_of(x, frame.width, corner);
    if (vertical == Side::None) vertical = side_of(y, frame.height, corner);

    switch (vertical) {
        case Side::Low:
            return horizontal == Side::Low    ? ResizeEdge::NorthWest
                   : horizontal == Side::High ? ResizeEdge::NorthEast
                                              : ResizeEdge::North;
        case Side::High:
            return horizontal == Side::Low    ? ResizeEdge::SouthWest
                   : horizontal == Side::High ? ResizeEdge::SouthEast
                                              : ResizeEdge::South;
        case Side::None:
            break;
    }
    return horizontal == Side::Low ? ResizeEdge::West : ResizeEdge::East;
}

std::string_view resize_cursor_name(ResizeEdge edge) {
    switch (edge) {
        case ResizeEdge::North:
            return "n-resize";
        case ResizeEdge::NorthEast:
            return "ne-resize";
        case ResizeEdge::East:
            return "e-resize";
        case ResizeEdge::SouthEast:
            return "se-resize";
        case ResizeEdge::South:
            return "s-resize";
        case ResizeEdge::SouthWest:
            return "sw-resize";
        case ResizeEdge::West:
            return "w-resize";
        case ResizeEdge::NorthWest:
            return "nw-resize";
        case ResizeEdge::None:
            break;
    }
    return {};
}

}  // namespace qel::shell::gtk
