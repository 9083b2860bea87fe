/*
 * Assembles the start-up context from compiled-in texts and fixed values. build_app_context hands
 * compiled_context_inputs to build_app_context_from, which fills in the settings, icon, package
 * identity and grants. Texts that can be malformed are parsed inside checked, which turns a
 * failure into a ContextError, while a missing icon is no error.
 */
#include "settings/app_settings.hpp"

#include <utility>

#include "security/policies.hpp"
#include "settings/context_inputs.hpp"

namespace qel {

namespace {

std::string describe(const std::string& cause, const std::source_location& where) {
    return cause + " (at " + where.file_name() + ":" + std::to_string(where.line()) + ")";
}

// Runs one check of a compiled-in value; its failure becomes a ContextError
// that names the check's place in this file.
template <typename Check>
auto checked(Check&& check, std::source_location where = std::source_location::current()) {
    // A default argument is evaluated at the call, so where names the line that called checked,
    // not this one.
    try {
        return std::forward<Check>(check)();
    } catch (const std::exception& e) {
        throw ContextError(e.what(), where);
    }
}

}  // namespace

ContextError::ContextError(const std::string& cause, std::source_location where)
    : std::runtime_error(describe(cause, where)), where_(where) {}

const ContextInputs& compiled_context_inputs() {
    // The views refer to string literals, so they stay valid as long as this static object.
    static const ContextInputs inputs{
#ifdef QEL_TEST_FAIL_CONTEXT
        // A test build: a version of two numbers, which must stop start-up.
        .version = "0.1",
#else
        .version = "0.1.0",
#endif
        .dev_url = "http://localhost:5176/",
        .capability = console_capability(),
    };
    return inputs;
}

AppContext build_app_context_from(const AssetTable& assets, const ContextInputs& inputs) {
    AppContext context;

    AppSettings& settings = context.settings;
    settings.product_name = "Qel One Preview";
    settings.version = std::string(inputs.version);
    settings.identifier = "com.qel.one.preview";
    settings.windows = {WindowSettings{}};
    settings.security.production_policy = std::string(production_policy());
    settings.security.development_policy = std::string(development_policy());
    // Only the check matters here and its result is dropped; resolve_grants parses the same texts
    // again below.
    for (const auto& permission : inputs.capability.permissions)
        checked([&] { return check_permission_identifier(permission); });
    settings.security.capabilities = {inputs.capability};
    settings.build.dev_url = checked([&] {
        auto url = shell::Url::parse(inputs.dev_url);
        if (!url)
            throw std::invalid_argument("invalid development server address \"" + std::string(inputs.dev_url) + "\"");
        return url;
    });
    settings.build.frontend_dist = "../dist-preview";
    settings.bundle.icons = {"icons/icon.ico", "icons/icon.png"};

    context.default_icon = load_default_icon(assets);

    context.package.name = "Qel One Preview";
    // settings.version holds the text as given; here the same text must parse, so "0.1.0" becomes
    // 0, 1 and 0, while "0.1" throws.
    context.package.version = checked([&] {
        auto version = parse_semver(inputs.version);
        if (!version) throw std::invalid_argument("invalid semantic version \"" + std::string(inputs.version) + "\"");
        return *version;
    });
    context.package.authors = "";
    context.package.description = "Halvern staff operations";
    context.package.package_name = "qel-console";

    // This also compiles the window and web view patterns, so a malformed one surfaces here.
    context.grants = checked([&] { return resolve_grants(inputs.capability); });
    // Only the address is kept, so the table must outlive the context.
    context.assets = &assets;
    return context;
}

AppContext build_app_context(const AssetTable& assets) {
    return build_app_context_from(assets, compiled_context_inputs());
}

}  // namespace qel
