/*
 * Each row of a table is compiled and matched on its own, and two smaller tests cover the kept
 * pattern text and the patterns that compile must refuse with std::invalid_argument.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "security/glob.hpp"

namespace {

using qel::GlobPattern;

struct MatchCase {
    const char* pattern;
    const char* text;
    bool matches;
};

TEST(GlobPattern, MatchesByItsOwnRules) {
    // A star may have to take more than its shortest run: in "a*b*c" against "abcbc" the second
    // star must take "cb", since stopping at the first "c" leaves "bc" over.
    const MatchCase cases[] = {
        {"main", "main", true},
        {"main", "main2", false},
        {"main", "mai", false},
        {"main", "Main", false},
        {"main", "", false},
        {"ma*", "main", true},
        {"ma*", "ma", true},
        {"ma*", "m", false},
        {"*", "", true},
        {"*", "anything", true},
        {"*n", "main", true},
        {"*n", "mainx", false},
        {"m*i*n", "mxxixxn", true},
        {"m*i*n", "mxxnxxi", false},
        {"a*b*c", "abcbc", true},
        {"a*b*c", "abcb", false},
        {"***", "x", true},
        {"ma?n", "main", true},
        {"ma?n", "man", false},
        {"?", "", false},
        {"[mn]ain", "main", true},
        {"[mn]ain", "nain", true},
        {"[mn]ain", "pain", false},
        {"[a-z]ain", "main", true},
        {"[a-z]ain", "Main", false},
        {"[!a-z]ain", "Main", true},
        {"[^a-z]ain", "main", false},
        {"[]]x", "]x", true},
        {"[a-]x", "-x", true},
        {"\\*", "*", true},
        {"\\*", "x", false},
        {"[\\]]", "]", true},
        {"main*", "main/other", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " ~ " + c.text);
        EXPECT_EQ(GlobPattern::compile(c.pattern).matches(c.text), c.matches);
    }
}

TEST(GlobPattern, KeepsItsText) { EXPECT_EQ(GlobPattern::compile("ma*").text(), "ma*"); }

TEST(GlobPattern, RefusesMalformedPatterns) {
    // A "]" straight after "[" or "[!" is a member of the set, so "[]" and "[!]" are still open at
    // their end, while "[]]x" in the table above is complete.
    for (const char* bad : {"[main", "[", "[]", "[!]", "main\\", "[z-a]", "[a-\\"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(GlobPattern::compile(bad), std::invalid_argument);
    }
}

}  // namespace
