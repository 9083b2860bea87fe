#pragma once

#include <string_view>

namespace qel::shell {

// Where the shell serves the embedded front end: its custom scheme with this
// host (qel://localhost/index.html). It serves no http or https form of it.
inline constexpr std::string_view app_scheme = "qel";
inline constexpr std::string_view app_host = "localhost";

}  // namespace qel::shell
