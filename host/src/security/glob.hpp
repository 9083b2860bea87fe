#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace qel {

// A compiled glob: '*' matches any run of characters, '?' one character,
// "[...]" one character of a set (ranges "a-z", negation with a leading '!' or
// '^'), and '\' takes the next character literally. Matching is byte-wise.
class GlobPattern {
public:
    // Throws std::invalid_argument for a malformed pattern (an unclosed set,
    // an empty set, a trailing '\').
    static GlobPattern compile(std::string_view pattern);

    bool matches(std::string_view text) const;
    const std::string& text() const { return text_; }

    struct Literal {
        char c;
    };
    struct AnyOne {};
    struct AnyRun {};
    struct Set {
        bool negated = false;
        std::vector<std::pair<unsigned char, unsigned char>> ranges;
    };
    using Token = std::variant<Literal, AnyOne, AnyRun, Set>;

    // The compiled form, one token a character of the text matched (any run for '*').
    const std::vector<Token>& tokens() const { return tokens_; }

private:
    std::string text_;
    std::vector<Token> tokens_;
};

}  // namespace qel
