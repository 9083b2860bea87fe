/*
 * Checks which edge or corner of a window a pointer position would pull, and the cursor name that
 * goes with it. Each row of one table gives a position, a window frame and the expected pair; a
 * single parameterised test passes the position and frame to resize_edge_at and its answer on to
 * resize_cursor_name. The rows sit on both sides of each limit, so moving a band by a fraction of
 * a pixel fails a named case. Two small helpers derive the unusual frames from the ordinary one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "shell/gtk/resize_edge.hpp"

namespace qel::shell::gtk {
namespace {

using E = ResizeEdge;

// Position and frame size are in physical pixels, with the frame carrying the scale. Where no edge
// is expected, the cursor is the empty string.
struct EdgeCase {
    const char* name;
    double x;
    double y;
    ResizeFrame frame;
    ResizeEdge edge;
    const char* cursor;
};

// GoogleTest finds this through the argument's namespace, so it has to stay beside the type.
// Without it a failing row would be printed as raw bytes.
void PrintTo(const EdgeCase& c, std::ostream* out) { *out << c.name << " (" << c.x << ", " << c.y << ")"; }

// The console's window at its opening size, on a plain and a doubled display.
constexpr ResizeFrame plain{1280, 850, 1, true, false, false};
// The same window as the plain one in logical terms: 2560 / 2 = 1280 and 1700 / 2 = 850. A band is
// then 5 * 2 = 10 physical pixels deep and a corner reaches 16 * 2 = 32.
constexpr ResizeFrame doubled{2560, 1700, 2, true, false, false};

// Works on its own copy, so the shared frame keeps its values for the other rows.
ResizeFrame with(ResizeFrame frame, bool resizable, bool maximized, bool fullscreen) {
    frame.resizable = resizable;
    frame.maximized = maximized;
    frame.fullscreen = fullscreen;
    return frame;
}

ResizeFrame scaled(ResizeFrame frame, double scale) {
    frame.scale = scale;
    return frame;
}

class EdgeAt : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(EdgeAt, FindsTheEdgeAndItsCursor) {
    const EdgeCase& c = GetParam();
    // The edge found here also feeds the cursor lookup, so a wrong edge usually fails both checks.
    ResizeEdge edge = resize_edge_at(c.x, c.y, c.frame);
    // Compared as integers, so that a failure prints two readable numbers.
    EXPECT_EQ(static_cast<int>(edge), static_cast<int>(c.edge));
    EXPECT_EQ(std::string(resize_cursor_name(edge)), c.cursor);
}

// Every ordered comparison with NaN is false, so a test such as x < 0 does not catch it; the rows
// that use it need a check that does.
const double nan = std::nan("");

// Bands include their start and exclude their end. On the plain frame the right band begins at
// 1280 - 5 = 1275 and the bottom one at 850 - 5 = 845; corners begin at 1280 - 16 = 1264 and 850 -
// 16 = 834. A point must lie in a band before a corner can claim it, hence nothing at (15, 15). In
// the window 8 wide, x = 3 lies in both bands, but is 3 from the left and 5 from the right, so
// West wins. In the one 20 high, y = 11 is 9 from the bottom, so the lower corner wins.
INSTANTIATE_TEST_SUITE_P(
    Table, EdgeAt,
    ::testing::Values(
        // The four corner pixels.
        EdgeCase{"top-left pixel", 0, 0, plain, E::NorthWest, "nw-resize"},
        EdgeCase{"top-right pixel", 1279, 0, plain, E::NorthEast, "ne-resize"},
        EdgeCase{"bottom-left pixel", 0, 849, plain, E::SouthWest, "sw-resize"},
        EdgeCase{"bottom-right pixel", 1279, 849, plain, E::SouthEast, "se-resize"},
        // Each edge's band is 5 pixels deep, counted from the window's own edge.
        EdgeCase{"top edge, outer row", 640, 0, plain, E::North, "n-resize"},
        EdgeCase{"top edge, inner row", 640, 4.9, plain, E::North, "n-resize"},
        EdgeCase{"below the top band", 640, 5, plain, E::None, ""},
        EdgeCase{"right edge, outer column", 1279.5, 400, plain, E::East, "e-resize"},
        EdgeCase{"right edge, inner column", 1275, 400, plain, E::East, "e-resize"},
        EdgeCase{"left of the right band", 1274.9, 400, plain, E::None, ""},
        EdgeCase{"bottom edge, inner row", 640, 845, plain, E::South, "s-resize"},
        EdgeCase{"above the bottom band", 640, 844.9, plain, E::None, ""},
        EdgeCase{"left edge, inner column", 4.9, 400, plain, E::West, "w-resize"},
        EdgeCase{"right of the left band", 5, 400, plain, E::None, ""},
        // A corner reaches 16 pixels along both of its edges.
        EdgeCase{"left band near the top", 2, 15, plain, E::NorthWest, "nw-resize"},
        EdgeCase{"left band past the corner", 2, 16, plain, E::West, "w-resize"},
        EdgeCase{"top band near the left", 15, 2, plain, E::NorthWest, "nw-resize"},
        EdgeCase{"top band past the corner", 16, 2, plain, E::North, "n-resize"},
        EdgeCase{"top band near the right", 1264, 2, plain, E::NorthEast, "ne-resize"},
        EdgeCase{"top band short of the right corner", 1263.9, 2, plain, E::North, "n-resize"},
        EdgeCase{"right band near the bottom", 1277, 834, plain, E::SouthEast, "se-resize"},
        EdgeCase{"right band above the corner", 1277, 833.9, plain, E::East, "e-resize"},
        EdgeCase{"bottom band near the left", 10, 847, plain, E::SouthWest, "sw-resize"},
        EdgeCase{"corner square's far point is inside", 15, 15, plain, E::None, ""},
        // Inside and outside.
        EdgeCase{"middle", 640, 425, plain, E::None, ""}, EdgeCase{"left of the window", -1, 400, plain, E::None, ""},
        EdgeCase{"right of the window", 1280, 400, plain, E::None, ""},
        EdgeCase{"below the window", 640, 850, plain, E::None, ""},
        EdgeCase{"above the window", 640, -0.5, plain, E::None, ""},
        // The bands are logical: twice as many physical pixels at scale 2.
        EdgeCase{"scale 2, left band", 9.9, 800, doubled, E::West, "w-resize"},
        EdgeCase{"scale 2, past the left band", 10, 800, doubled, E::None, ""},
        EdgeCase{"scale 2, right band", 2550, 800, doubled, E::East, "e-resize"},
        EdgeCase{"scale 2, left of the right band", 2549.9, 800, doubled, E::None, ""},
        EdgeCase{"scale 2, corner reach", 4, 31.9, doubled, E::NorthWest, "nw-resize"},
        EdgeCase{"scale 2, past the corner", 4, 32, doubled, E::West, "w-resize"},
        EdgeCase{"scale 0 counts as 1", 4.9, 400, scaled(plain, 0), E::West, "w-resize"},
        EdgeCase{"scale 0, inside", 5, 400, scaled(plain, 0), E::None, ""},
        EdgeCase{"unknown scale counts as 1", 1279, 400, scaled(plain, nan), E::East, "e-resize"},
        // No edges to pull.
        EdgeCase{"not resizable", 0, 0, with(plain, false, false, false), E::None, ""},
        EdgeCase{"not resizable, right edge", 1279, 400, with(plain, false, false, false), E::None, ""},
        EdgeCase{"maximised", 1279, 849, with(plain, true, true, false), E::None, ""},
        EdgeCase{"full screen", 640, 0, with(plain, true, false, true), E::None, ""},
        EdgeCase{"maximised and full screen", 0, 400, with(plain, true, true, true), E::None, ""},
        // Windows too small for the bands or corners to stay apart: the nearer side wins.
        EdgeCase{"narrow window, left half", 3, 50, ResizeFrame{8, 100, 1, true, false, false}, E::West, "w-resize"},
        EdgeCase{"narrow window, right half", 5, 50, ResizeFrame{8, 100, 1, true, false, false}, E::East, "e-resize"},
        EdgeCase{"short window, lower half", 2, 11, ResizeFrame{100, 20, 1, true, false, false}, E::SouthWest,
                 "sw-resize"},
        EdgeCase{"short window, upper half", 2, 9, ResizeFrame{100, 20, 1, true, false, false}, E::NorthWest,
                 "nw-resize"},
        // Nonsense in, no edge out.
        EdgeCase{"empty window", 0, 0, ResizeFrame{0, 0, 1, true, false, false}, E::None, ""},
        EdgeCase{"negative size", 0, 0, ResizeFrame{-10, 100, 1, true, false, false}, E::None, ""},
        EdgeCase{"unknown position", nan, 0, plain, E::None, ""},
        EdgeCase{"unknown size", 0, 0, ResizeFrame{nan, 850, 1, true, false, false}, E::None, ""},
        EdgeCase{"endless size", 0, 0, ResizeFrame{INFINITY, 850, 1, true, false, false}, E::None, ""}));

}  // namespace
}  // namespace qel::shell::gtk
