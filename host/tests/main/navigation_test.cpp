/*
 * Pins down two rules: which addresses the app's window may navigate to, and that no page may open
 * a new window. The first runs a table of addresses through the URL parser and then is_app_origin,
 * one test per row. The second puts a handful of addresses, the app's own among them, to
 * deny_new_window with plain and with extreme window features. Both rules take a parsed URL, so
 * each test first makes sure that parsing succeeded.
 */
#include <gtest/gtest.h>

#include <string>

#include "main/startup.hpp"

namespace qel {
namespace {

struct NavigationCase {
    const char* url;
    bool allowed;
};

// Names the failing row by its address.
void PrintTo(const NavigationCase& c, std::ostream* out) { *out << c.url; }

class NavigationRule : public ::testing::TestWithParam<NavigationCase> {};

TEST_P(NavigationRule, DecidesByOriginOnly) {
    const NavigationCase& c = GetParam();
    std::optional<shell::Url> url = shell::Url::parse(c.url);
    // Refused addresses have to parse as well: a row that did not would say nothing about the
    // rule, and there would be no URL to pass on.
    ASSERT_TRUE(url.has_value()) << c.url;
    EXPECT_EQ(is_app_origin(*url), c.allowed) << c.url;
}

INSTANTIATE_TEST_SUITE_P(
    Table, NavigationRule,
    ::testing::Values(
        // The http(s) host name the host does not serve: it would reach whatever listens on
        // the loopback address. Refused whatever the path, query, fragment, case or port.
        NavigationCase{"http://qel.localhost/", false}, NavigationCase{"https://qel.localhost/", false},
        NavigationCase{"http://qel.localhost/index.html", false},
        NavigationCase{"https://qel.localhost/assets/x.js?v=1#top", false},
        NavigationCase{"http://qel.localhost/?q=qel://localhost/", false},
        NavigationCase{"https://qel.localhost/#/settings", false}, NavigationCase{"http://QEL.LOCALHOST/", false},
        NavigationCase{"http://qel.localhost:8080/", false}, NavigationCase{"https://qel.localhost:8443/", false},
        NavigationCase{"http://qel.localhost:80/index.html", false},
        NavigationCase{"https://qel.localhost:443/", false}, NavigationCase{"https://qel.localhost:80/", false},
        NavigationCase{"http://qel.localhost:443/", false},
        // The custom scheme pairs only with "localhost", and any port counts.
        NavigationCase{"qel://localhost/index.html", true}, NavigationCase{"qel://localhost/", true},
        NavigationCase{"qel://localhost/a/b?c=d#e", true}, NavigationCase{"qel://localhost:80/index.html", false},
        NavigationCase{"qel://localhost:1/", false}, NavigationCase{"qel://qel.localhost/", false},
        NavigationCase{"qel://evil/index.html", false}, NavigationCase{"qel://LOCALHOST/", false},
        NavigationCase{"qel://localhost.evil/", false},
        // "localhost" over http(s) is not ours.
        NavigationCase{"http://localhost/", false}, NavigationCase{"https://localhost/index.html", false},
        // The reserved host with another scheme.
        NavigationCase{"ftp://qel.localhost/", false}, NavigationCase{"ws://qel.localhost/", false},
        NavigationCase{"file://qel.localhost/etc/passwd", false}, NavigationCase{"ipc://qel.localhost/", false},
        // No host at all.
        NavigationCase{"about:blank", false}, NavigationCase{"data:text/html,<p>hi</p>", false},
        NavigationCase{"blob:qel://localhost/0b5e1a4c-2f6d-4c1e-9d2a-7f3b8e6a1c00", false},
        NavigationCase{"file:///etc/passwd", false}, NavigationCase{"javascript:alert(1)", false},
        // Other origins.
        NavigationCase{"https://zelvo.example/", false}, NavigationCase{"https://zelvo.example/stories/a", false},
        NavigationCase{"http://127.0.0.1:4101/", false}, NavigationCase{"http://qel.localhost.evil.example/", false},
        NavigationCase{"http://evil.example/qel.localhost", false},
        NavigationCase{"http://qel.localhost@evil.example/", false}));

TEST(NewWindowRule, AlwaysDenies) {
    const char* urls[] = {"qel://localhost/index.html", "http://qel.localhost/", "https://zelvo.example/",
                          "about:blank", "data:text/html,x"};
    // Asks for a large full-screen window, to show that the answer does not depend on the features
    // requested.
    shell::WindowFeatures wide;
    wide.width = 4000;
    wide.height = 3000;
    wide.fullscreen = true;
    for (const char* text : urls) {
        SCOPED_TRACE(text);
        std::optional<shell::Url> url = shell::Url::parse(text);
        ASSERT_TRUE(url);
        // The list includes an address that navigation allows, which still gets no window of its
        // own.
        EXPECT_EQ(deny_new_window(*url, shell::WindowFeatures{}), shell::NewWindowResponse::Deny);
        EXPECT_EQ(deny_new_window(*url, wide), shell::NewWindowResponse::Deny);
    }
}

}  // namespace
}  // namespace qel
