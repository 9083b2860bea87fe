#pragma once

#include <cstdint>
#include <memory>

#include "shell/plugin.hpp"
#include "window_state/keeper.hpp"
#include "window_state/record.hpp"

namespace qel::window_state {

// The window-state plugin ("window-state"): reads ".window-state.json" from the app's
// configuration folder once at setup, restores each window as it is created, follows
// its moves, resizes and close requests, and writes the file at exit.
std::unique_ptr<shell::Plugin> make_window_state_plugin(std::uint32_t flags, WindowStateOptions options = {});

}  // namespace qel::window_state
