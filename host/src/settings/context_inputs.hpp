#pragma once

#include <string_view>

#include "settings/app_settings.hpp"

namespace qel {

// The compiled-in texts that build_app_context checks, apart so tests can
// show that a bad one stops the build of the context.
struct ContextInputs {
    std::string_view version;
    std::string_view dev_url;
    CapabilityGrant capability;
};

const ContextInputs& compiled_context_inputs();

// The default window icon: the embedded PNG decoded and scaled to the
// system's large-icon size; nothing when any step fails.
std::optional<RgbaImage> load_default_icon(const AssetTable& assets);

AppContext build_app_context_from(const AssetTable& assets, const ContextInputs& inputs);

}  // namespace qel
