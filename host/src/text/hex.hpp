#pragma once

namespace qel {

// The value of one hexadecimal digit in either case; -1 for anything else, also for
// a reader's -1 at the end of its input.
constexpr int hex_value(int c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace qel
