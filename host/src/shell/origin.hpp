#pragma once

#include <string_view>

namespace qel::shell {

// Where the shell serves the embedded front end: its custom scheme with this
// host (qel://localhost/index.html), and the reserved local host name of the
// http/https form of the same origin.
inline constexpr std::string_view app_scheme = "qel";
inline constexpr std::string_view app_host = "localhost";
inline constexpr std::string_view reserved_local_host = "qel.localhost";

}  // namespace qel::shell
