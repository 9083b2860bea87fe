/*
 * Pins the two content security policies as exact text, then runs complete_policy over a table of
 * policies and hash lists. Each table case is checked twice: the result against the full expected
 * text, and, through split(), directive by directive against the input, which shows that what
 * should not change did not. A last test feeds sources that are not well-formed hashes through
 * both the script and the style list and expects a throw.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "security/policies.hpp"

namespace {

using qel::complete_policy;

// Two hashes of different algorithms, so the cases can tell scripts from styles and show that the
// order of several hashes is kept.
const std::string kHash = "'sha256-6ojY4e8/NhErbIcaG8G+p3DFRFaXHEbvy3mepPRlPKE='";
const std::string kOtherHash = "'sha384-oqVuAfXRKap7fdgcCY5uykM6+R9GqQ8K/uxy9rx7HNQlGYl1kPzQho1wx4JwY8wC'";

// Cuts a policy at each "; " and drops the separator: "a 'self'; b data:" gives "a 'self'" and "b
// data:". The text after the last separator is always added, so an empty policy gives one empty
// piece and a trailing "; " would show up as an extra one.
std::vector<std::string> split(const std::string& policy) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (true) {
        std::size_t end = policy.find("; ", start);
        out.push_back(policy.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) return out;
        start = end + 2;
    }
}

TEST(Policies, ProductionTextWordForWord) {
    EXPECT_EQ(qel::production_policy(),
              "default-src 'self'; script-src 'self'; style-src 'self'; img-src 'self' blob: data:; "
              "connect-src ipc: http://ipc.localhost; object-src 'none'; base-uri 'none'; form-action 'none'");
}

TEST(Policies, DevelopmentTextWordForWord) {
    EXPECT_EQ(qel::development_policy(),
              "default-src 'self'; script-src 'self' 'unsafe-inline'; style-src 'self' 'unsafe-inline'; "
              "img-src 'self' blob: data: https://zelvo.example/assets/; "
              "connect-src 'self' ws://localhost:5176 http://127.0.0.1:4101 http://127.0.0.1:9100 ipc: "
              "http://ipc.localhost; frame-src blob:; object-src 'none'; base-uri 'none'; form-action 'none'");
}

TEST(Policies, WrittenFormHasNoTrailingSeparatorOrDoubleSpaces) {
    for (std::string policy : {std::string(qel::production_policy()), std::string(qel::development_policy())}) {
        SCOPED_TRACE(policy);
        EXPECT_NE(policy.back(), ';');
        EXPECT_EQ(policy.find("  "), std::string::npos);
        EXPECT_EQ(policy.find(";;"), std::string::npos);
    }
    // The counts guard the separators too, since a directive joined without "; " would merge with
    // its neighbour. The development policy has one more directive, frame-src.
    EXPECT_EQ(split(std::string(qel::production_policy())).size(), 8u);
    EXPECT_EQ(split(std::string(qel::development_policy())).size(), 9u);
}

struct Completion {
    const char* name;
    std::string policy;
    std::vector<std::string> scripts;
    std::vector<std::string> styles;
    std::string expected;
};

// GoogleTest finds this overload by argument lookup and prints the case name for a failing
// parameter instead of its long policy texts.
void PrintTo(const Completion& c, std::ostream* os) { *os << c.name; }

class CompletePolicy : public ::testing::TestWithParam<Completion> {};

TEST_P(CompletePolicy, AddsHashesOnlyWhereTheyApply) {
    const Completion& c = GetParam();
    std::string completed = complete_policy(c.policy, c.scripts, c.styles);
    EXPECT_EQ(completed, c.expected);

    // Every directive other than the two hash-bearing ones is kept as written, in order.
    auto before = split(c.policy);
    auto after = split(completed);
    // Completion extends directives and never adds or removes one, even when hashes are given and
    // the policy has no script-src. Asserted because the loop indexes both lists together.
    ASSERT_EQ(before.size(), after.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
        std::string name = before[i].substr(0, before[i].find(' '));
        // Directive names are case-insensitive, so "Script-Src" has to be recognised as the
        // directive that takes the hash. The cast to unsigned char is needed because std::tolower
        // is undefined for negative values other than EOF.
        for (char& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        // A hash-bearing directive is skipped only when hashes of its kind were given. With script
        // hashes alone, style-src is still compared and must be unchanged.
        if (name == "script-src" && !c.scripts.empty()) continue;
        if (name == "style-src" && !c.styles.empty()) continue;
        EXPECT_EQ(before[i], after[i]) << "directive " << i;
    }
}

const std::string kProduction(qel::production_policy());

// The lambda at the end turns each case name into part of the test name, so the names must be
// unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, CompletePolicy,
    ::testing::Values(
        Completion{"script_hash_into_script_src",
                   kProduction,
                   {kHash},
                   {},
                   "default-src 'self'; script-src 'self' " + kHash +
                       "; style-src 'self'; img-src 'self' blob: data:; connect-src ipc: http://ipc.localhost; "
                       "object-src 'none'; base-uri 'none'; form-action 'none'"},
        Completion{"style_hash_into_style_src",
                   kProduction,
                   {},
                   {kHash},
                   "default-src 'self'; script-src 'self'; style-src 'self' " + kHash +
                       "; img-src 'self' blob: data:; connect-src ipc: http://ipc.localhost; "
                       "object-src 'none'; base-uri 'none'; form-action 'none'"},
        Completion{"no_hash_unchanged", kProduction, {}, {}, kProduction},
        Completion{"both_kinds_and_two_scripts",
                   kProduction,
                   {kHash, kOtherHash},
                   {kOtherHash},
                   "default-src 'self'; script-src 'self' " + kHash + " " + kOtherHash + "; style-src 'self' " +
                       kOtherHash +
                       "; img-src 'self' blob: data:; connect-src ipc: http://ipc.localhost; "
                       "object-src 'none'; base-uri 'none'; form-action 'none'"},
        Completion{"development_keeps_its_sources",
                   std::string(qel::development_policy()),
                   {kHash},
                   {},
                   "default-src 'self'; script-src 'self' 'unsafe-inline' " + kHash +
                       "; style-src 'self' 'unsafe-inline'; img-src 'self' blob: data: https://zelvo.example/assets/; "
                       "connect-src 'self' ws://localhost:5176 http://127.0.0.1:4101 http://127.0.0.1:9100 ipc: "
                       "http://ipc.localhost; frame-src blob:; object-src 'none'; base-uri 'none'; form-action 'none'"},
        Completion{"hash_already_present_not_repeated",
                   "default-src 'self'; script-src 'self' " + kHash,
                   {kHash, kHash},
                   {},
                   "default-src 'self'; script-src 'self' " + kHash},
        Completion{"no_script_src_nothing_added",
                   "default-src 'self'; img-src data:",
                   {kHash},
                   {kHash},
                   "default-src 'self'; img-src data:"},
        Completion{"directive_name_in_other_case",
                   "default-src 'self'; Script-Src 'self'",
                   {kHash},
                   {},
                   "default-src 'self'; Script-Src 'self' " + kHash}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CompletePolicy, RefusesAnythingButAHashSource) {
    // Sources are joined into the policy text, so one holding "; " could start a directive of its
    // own, as "'sha256-abc'; script-src *" would. Others are keywords such as 'self', a hash
    // without quotes, an algorithm that is not accepted, a space inside the value, or three
    // padding signs where base64 has at most two.
    const std::vector<std::string> bad = {
        "",
        "'self'",
        "'unsafe-inline'",
        "'sha256-abc'; script-src *",
        "'sha256-'",
        "sha256-6ojY4e8/NhErbIcaG8G+p3DFRFaXHEbvy3mepPRlPKE=",
        "'md5-6ojY4e8/NhErbIcaG8G+p3DFRFaXHEbvy3mepPRlPKE='",
        "'sha256-6ojY4e8/NhErbIcaG8G+p3DFRFaXHEbvy3mepPRlPKE= '",
        "'sha256-6ojY4e8/NhErbI aG8G+p3DFRFaXHEbvy3mepPRlPKE='",
        "'sha256-abc==='",
        "https://zelvo.example",
    };
    for (const auto& source : bad) {
        SCOPED_TRACE(source);
        std::vector<std::string> one{source};
        // The bad source is tried in one list while the other is empty, so each list has to be
        // checked by itself.
        EXPECT_THROW(complete_policy(qel::production_policy(), one, {}), std::invalid_argument);
        EXPECT_THROW(complete_policy(qel::production_policy(), {}, one), std::invalid_argument);
    }
}

}  // namespace
