#include "main/startup.hpp"
#include "shell/origin.hpp"

namespace qel {

bool is_app_origin(const shell::Url& url) {
    if (!url.has_host()) return false;
    // Default ports are already dropped by parsing; any port left was chosen.
    if (url.port) return false;
    // Only the origin the host serves. An http(s) host name such as qel.localhost is
    // served by nothing of the host: it resolves to the loopback address, where any local
    // server could answer inside the console's window.
    return url.scheme == shell::app_scheme && url.host == shell::app_host;
}

shell::NewWindowResponse deny_new_window(const shell::Url& url, const shell::WindowFeatures& features) {
    (void)url;
    (void)features;
    return shell::NewWindowResponse::Deny;
}

}  // namespace qel
