/*
 * Pins which texts the version parser accepts and how it splits them into three numbers, a
 * pre-release part and a build part. Accepted texts must also be written back unchanged, so
 * parsing loses nothing.
 */
#include <gtest/gtest.h>

#include "settings/semver.hpp"

namespace {

using qel::SemanticVersion;

TEST(Semver, ValidTexts) {
    // Leading zeros are fine in the build part, as in "+001", but "-01" is among the refused texts
    // below. The largest number here is 2^64 - 1; one more must be refused, not wrapped to 0.
    const std::pair<const char*, SemanticVersion> cases[] = {
        {"0.1.0", {0, 1, 0, "", ""}},
        {"1.2.3", {1, 2, 3, "", ""}},
        {"10.20.30", {10, 20, 30, "", ""}},
        {"0.0.0", {0, 0, 0, "", ""}},
        {"1.0.0-alpha", {1, 0, 0, "alpha", ""}},
        {"1.0.0-alpha.1", {1, 0, 0, "alpha.1", ""}},
        {"1.0.0-0.3.7", {1, 0, 0, "0.3.7", ""}},
        {"1.0.0-x-y-z.--", {1, 0, 0, "x-y-z.--", ""}},
        {"1.0.0+20130313144700", {1, 0, 0, "", "20130313144700"}},
        {"1.0.0-beta+exp.sha.5114f85", {1, 0, 0, "beta", "exp.sha.5114f85"}},
        {"1.0.0+001", {1, 0, 0, "", "001"}},
        {"1.0.0+build-1", {1, 0, 0, "", "build-1"}},
        {"18446744073709551615.0.0", {18446744073709551615ULL, 0, 0, "", ""}},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        auto v = qel::parse_semver(text);
        // Stops at the first text that is refused, since the lines below dereference the result.
        ASSERT_TRUE(v.has_value());
        EXPECT_EQ(*v, expected);
        EXPECT_EQ(v->to_string(), text);
    }
}

TEST(Semver, InvalidTexts) {
    // Covers missing and extra numbers, surrounding spaces, signs, leading zeros, empty parts and
    // characters outside the permitted set.
    const char* cases[] = {
        "",
        "0.1",
        "1",
        "0.1.0.0",
        "v0.1.0",
        " 0.1.0",
        "0.1.0 ",
        "01.1.0",
        "0.01.0",
        "0.1.00",
        "0..0",
        ".1.0",
        "0.1.",
        "a.b.c",
        "0.1.0-",
        "0.1.0+",
        "0.1.0-alpha..1",
        "0.1.0-01",
        "0.1.0-al$pha",
        "0.1.0+b..1",
        "0.1.0+b_1",
        "-1.0.0",
        "1.-0.0",
        "+1.0.0",
        "18446744073709551616.0.0",
        "0.1.0-alpha+",
        "1.2.3.DEV",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(qel::parse_semver(text).has_value());
    }
}

}  // namespace
