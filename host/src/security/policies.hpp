#pragma once

#include <span>
#include <string>
#include <string_view>

namespace qel {

// The content security policy in force for every page served from the asset table.
std::string_view production_policy();

// The policy used only when a development server serves the front end.
std::string_view development_policy();

// Adds hash sources to a policy: script hashes to "script-src", style hashes to
// "style-src". Directives keep their order and their own sources; a directive
// with no hash to add is left as written.
std::string complete_policy(std::string_view policy, std::span<const std::string> script_hashes,
                            std::span<const std::string> style_hashes);

}  // namespace qel
