/*
 * Checks how Url::parse splits an absolute URL into scheme, host, port, path, query and fragment,
 * and which texts it refuses. The accepted URLs form a table that runs through one parameterised
 * test, so each row passes or fails by itself. The refusals and the query and fragment parts,
 * which the table has no columns for, have plain tests.
 */
#include <gtest/gtest.h>

#include "shell/url.hpp"

namespace qel::shell {
namespace {

struct UrlCase {
    const char* text;
    const char* scheme;
    // Empty means the URL has no host, which the test also expects has_host() to report.
    const char* host;
    int port;  // -1: none
    const char* path;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of UrlCase.
// Without it a failing row would be printed as raw bytes.
void PrintTo(const UrlCase& c, std::ostream* out) { *out << c.text; }

class UrlParse : public ::testing::TestWithParam<UrlCase> {};

TEST_P(UrlParse, SplitsAsTheUrlStandardDoes) {
    const UrlCase& c = GetParam();
    std::optional<Url> url = Url::parse(c.text);
    ASSERT_TRUE(url) << c.text;
    EXPECT_EQ(url->scheme, c.scheme);
    EXPECT_EQ(url->host, c.host);
    // The conversion to std::string makes this compare characters; comparing the two pointers
    // would not.
    EXPECT_EQ(url->has_host(), std::string(c.host) != "");
    // The message is streamed only when the expectation fails, which is when a port exists, so
    // reading *url->port there is valid.
    if (c.port < 0)
        EXPECT_FALSE(url->port) << "port " << *url->port;
    else
        EXPECT_EQ(url->port, std::optional<std::uint16_t>(static_cast<std::uint16_t>(c.port)));
    EXPECT_EQ(url->path, c.path);
}

// A port equal to the scheme's default is dropped, so http with 80 gives none while https with 80
// keeps 80. Hosts of web schemes are lowercased and user info is left out of them. Without "//"
// the rest is the path as written, as in "about:blank".
INSTANTIATE_TEST_SUITE_P(
    Table, UrlParse,
    ::testing::Values(UrlCase{"http://qel.localhost/index.html", "http", "qel.localhost", -1, "/index.html"},
                      UrlCase{"HTTP://Qel.LocalHost/", "http", "qel.localhost", -1, "/"},
                      UrlCase{"http://qel.localhost:80/", "http", "qel.localhost", -1, "/"},
                      UrlCase{"https://qel.localhost:443/a", "https", "qel.localhost", -1, "/a"},
                      UrlCase{"https://qel.localhost:80/", "https", "qel.localhost", 80, "/"},
                      UrlCase{"http://qel.localhost:8080/x?y#z", "http", "qel.localhost", 8080, "/x"},
                      UrlCase{"http://localhost:5176/", "http", "localhost", 5176, "/"},
                      UrlCase{"HTTPS://zelvo.example/assets/", "https", "zelvo.example", -1, "/assets/"},
                      UrlCase{"ws://h:80/", "ws", "h", -1, "/"}, UrlCase{"wss://h:443/", "wss", "h", -1, "/"},
                      UrlCase{"ftp://h:21/", "ftp", "h", -1, "/"},
                      // A custom scheme keeps every written port and its host's case.
                      UrlCase{"qel://localhost/index.html", "qel", "localhost", -1, "/index.html"},
                      UrlCase{"qel://localhost:80/", "qel", "localhost", 80, "/"},
                      UrlCase{"qel://LocalHost/", "qel", "LocalHost", -1, "/"},
                      // Percent-encoding in a special host is decoded; in a custom one it stays.
                      UrlCase{"http://qel%2Elocalhost/", "http", "qel.localhost", -1, "/"},
                      UrlCase{"qel://local%68ost/", "qel", "local%68ost", -1, "/"},
                      UrlCase{"http://user:pw@qel.localhost/", "http", "qel.localhost", -1, "/"},
                      UrlCase{"about:blank", "about", "", -1, "blank"},
                      UrlCase{"data:text/html,hello", "data", "", -1, "text/html,hello"},
                      UrlCase{"blob:qel://localhost/1234", "blob", "", -1, "qel://localhost/1234"},
                      UrlCase{"file:///etc/hosts", "file", "", -1, "/etc/hosts"}));

// Port 99999 does not fit in 16 bits, and "8o" ends in a letter. Spaces and control characters are
// refused instead of being stripped, even a line feed at the very end.
TEST(UrlParse, RefusesWhatIsNoAbsoluteUrl) {
    for (const char* text :
         {"", "not a url", "://localhost", "index.html", "/index.html", "//qel.localhost/", "http://host:port/",
          "http://qel.localhost:99999/", "http://qel.localhost:-1/", "http://qel.localhost:8o/",
          "http://qel .localhost/", "http://qel.localhost/\n", "qel://localhost/\x01", "http://[::1/",
          // An opaque host with a character no host may hold: the first was found by
          // fuzzing, where "ulginHost:8%2Awindoipc" was taken as a host with no port.
          "ipc://ulginHost:8%2Awindoipc://", "qel://a:b:1/", "qel://local\\host/", "qel://local^host/",
          "qel://local|host/", "qel://local]host/"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(Url::parse(text));
    }
}

// The separators '?' and '#' belong to neither part.
TEST(UrlParse, KeepsQueryAndFragment) {
    std::optional<Url> url = Url::parse("https://qel.localhost/p?a=1&b=2#frag");
    ASSERT_TRUE(url);
    EXPECT_EQ(url->query, "a=1&b=2");
    EXPECT_EQ(url->fragment, "frag");
}

}  // namespace
}  // namespace qel::shell
