#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <source_location>
#include <stdexcept>
#include <string>
#include <vector>

#include "assets/asset_table.hpp"
#include "security/grants.hpp"
#include "settings/semver.hpp"
#include "shell/url.hpp"

namespace qel {

enum class WindowTheme { Light, Dark };

// One window's settings. Member names are the shell's setting keys; every
// value is written out, including those equal to the shell's default.
struct WindowSettings {
    std::string label = "main";
    std::string url = "index.html";  // an application path, served from the asset table
    std::string title = "Qel One";
    double width = 1280;
    double height = 850;
    std::optional<double> minWidth = 960;
    std::optional<double> minHeight = 640;
    std::optional<double> maxWidth;
    std::optional<double> maxHeight;
    std::optional<double> x;
    std::optional<double> y;
    bool center = false;
    bool create = false;  // the setup step opens it
    bool decorations = false;
    bool dragDropEnabled = false;
    bool resizable = true;
    bool maximizable = true;
    bool minimizable = true;
    bool closable = true;
    bool fullscreen = false;
    bool maximized = false;
    bool visible = true;
    bool focus = true;
    bool focusable = true;
    bool shadow = true;
    bool transparent = false;
    bool alwaysOnTop = false;
    bool alwaysOnBottom = false;
    bool skipTaskbar = false;
    bool contentProtected = false;
    bool visibleOnAllWorkspaces = false;
    std::optional<WindowTheme> theme;  // follows the system until the page sets one
    bool incognito = false;
    bool useHttpsScheme = false;
    bool zoomHotkeysEnabled = false;
    bool browserExtensionsEnabled = false;
    bool javascriptDisabled = false;
    bool generalAutofillEnabled = true;
    std::optional<std::string> userAgent;
    std::optional<std::string> proxyUrl;
    std::optional<std::string> backgroundColor;
    std::optional<std::filesystem::path> dataDirectory;
    std::optional<std::string> parent;
    std::optional<std::string> windowClassname;
    std::optional<std::string> additionalBrowserArgs;
    std::optional<std::string> windowEffects;
};

struct SecuritySettings {
    std::string production_policy;
    std::string development_policy;
    std::vector<CapabilityGrant> capabilities;
    bool allow_policy_changes = true;  // the host adds the embedded hashes to served pages
    bool freeze_prototype = false;
    bool file_access_protocol = false;
    bool isolation = false;
};

struct BuildSettings {
    std::optional<shell::Url> dev_url;    // development server, never used in this build
    std::filesystem::path frontend_dist;  // build time only
};

struct BundleSettings {
    std::vector<std::filesystem::path> icons;  // build time only
};

struct AppSettings {
    std::string product_name;
    std::string version;
    std::string identifier;
    std::vector<WindowSettings> windows;
    SecuritySettings security;
    bool tray_icon = false;
    BuildSettings build;
    BundleSettings bundle;
    std::map<std::string, std::string> plugins;
};

struct PackageIdentity {
    std::string name;
    SemanticVersion version;
    std::string authors;
    std::string description;
    std::string package_name;
};

struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // width * height * 4 bytes, rows top to bottom
};

struct AppContext {
    AppSettings settings;
    PackageIdentity package;
    std::optional<RgbaImage> default_icon;
    std::vector<CommandGrant> grants;
    const AssetTable* assets = nullptr;
};

// A failed check while building the context: the check's own error and the
// place in this program's source where it was made.
class ContextError : public std::runtime_error {
public:
    ContextError(const std::string& cause, std::source_location where);
    const std::source_location& where() const { return where_; }

private:
    std::source_location where_;
};

// Assembles the complete start-up data from the compiled-in settings. Throws
// ContextError when a compiled-in value fails its check.
AppContext build_app_context(const AssetTable& assets);

}  // namespace qel
