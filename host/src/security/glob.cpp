/*
 * Compiles a glob into a list of tokens once, then matches texts against that list without
 * changing it. Malformed patterns throw during compilation, so matching has no error path.
 * Everything works on bytes: '?' takes one byte of a multi-byte UTF-8 character, and '/' is not
 * special, so '*' runs across it.
 */
#include "security/glob.hpp"

#include <stdexcept>

namespace qel {

namespace {

bool set_contains(const GlobPattern::Set& set, unsigned char c) {
    bool in = false;
    for (auto [lo, hi] : set.ranges) {
        if (c >= lo && c <= hi) {
            in = true;
            break;
        }
    }
    // Negation flips the result: for [!a-c], 'b' is in a range and gives false, while 'x' is in
    // none and gives true.
    return in != set.negated;
}

bool token_matches_one(const GlobPattern::Token& token, char c) {
    if (auto* lit = std::get_if<GlobPattern::Literal>(&token)) return lit->c == c;
    if (std::holds_alternative<GlobPattern::AnyOne>(token)) return true;
    if (auto* set = std::get_if<GlobPattern::Set>(&token)) return set_contains(*set, static_cast<unsigned char>(c));
    // Reached only for a star, which matches() handles before it asks about single characters.
    return false;
}

}  // namespace

GlobPattern GlobPattern::compile(std::string_view pattern) {
    GlobPattern out;
    out.text_ = std::string(pattern);
    // Always throws, so the code after a failed check can index the pattern without testing again.
    auto fail = [&](const char* why) {
        throw std::invalid_argument("invalid glob pattern \"" + std::string(pattern) + "\": " + why);
    };
    std::size_t i = 0;
    while (i < pattern.size()) {
        char c = pattern[i];
        if (c == '*') {
            // A run of stars means the same as one.
            if (out.tokens_.empty() || !std::holds_alternative<AnyRun>(out.tokens_.back()))
                out.tokens_.push_back(AnyRun{});
            ++i;
        } else if (c == '?') {
            out.tokens_.push_back(AnyOne{});
            ++i;
        } else if (c == '\\') {
            if (i + 1 >= pattern.size()) fail("trailing escape");
            out.tokens_.push_back(Literal{pattern[i + 1]});
            i += 2;
        } else if (c == '[') {
            Set set;
            std::size_t j = i + 1;
            if (j < pattern.size() && (pattern[j] == '!' || pattern[j] == '^')) {
                set.negated = true;
                ++j;
            }
            // A ']' in first place, also after '!' or '^', is an ordinary member: "[]a]" accepts
            // ']' or 'a', and "[]" counts as unclosed.
            bool first = true;
            bool closed = false;
            while (j < pattern.size()) {
                char lo = pattern[j];
                if (lo == ']' && !first) {
                    closed = true;
                    ++j;
                    break;
                }
                first = false;
                if (lo == '\\') {
                    if (j + 1 >= pattern.size()) fail("trailing escape");
                    lo = pattern[++j];
                }
                ++j;
                char hi = lo;
                // A '-' forms a range only when a member follows it. In "[a-]" it stands for
                // itself, giving the single-character ranges a to a and - to -.
                if (j + 1 < pattern.size() && pattern[j] == '-' && pattern[j + 1] != ']') {
                    hi = pattern[j + 1];
                    j += 2;
                    if (hi == '\\') {
                        if (j >= pattern.size()) fail("trailing escape");
                        hi = pattern[j++];
                    }
                    // Compared as unsigned, the same order set_contains uses, so bytes above 0x7f
                    // sort after ASCII.
                    if (static_cast<unsigned char>(hi) < static_cast<unsigned char>(lo)) fail("reversed range");
                }
                set.ranges.emplace_back(static_cast<unsigned char>(lo), static_cast<unsigned char>(hi));
            }
            if (!closed) fail("unclosed set");
            out.tokens_.push_back(std::move(set));
            i = j;
        } else {
            out.tokens_.push_back(Literal{c});
            ++i;
        }
    }
    return out;
}

bool GlobPattern::matches(std::string_view text) const {
    // Greedy walk with one back-up point: every token but '*' takes exactly one
    // character, so retrying from the last star is enough.
    std::size_t t = 0, s = 0;
    std::size_t star_t = std::string_view::npos, star_s = 0;
    while (s < text.size()) {
        if (t < tokens_.size() && std::holds_alternative<AnyRun>(tokens_[t])) {
            // The star first takes nothing; its position and the current text position are kept
            // for later retries.
            star_t = t++;
            star_s = s;
        } else if (t < tokens_.size() && token_matches_one(tokens_[t], text[s])) {
            ++t;
            ++s;
        } else if (star_t != std::string_view::npos) {
            // Lets the last star take one more character and retries what follows it. For "a*bc"
            // on "abbc", 'c' fails against the second 'b', so the star takes the first 'b' and
            // "bc" then matches. Running out of tokens with text left comes here too.
            t = star_t + 1;
            s = ++star_s;
        } else {
            return false;
        }
    }
    while (t < tokens_.size() && std::holds_alternative<AnyRun>(tokens_[t])) ++t;
    // The whole text must be covered: tokens left over after trailing stars, as in "ab?" on "ab",
    // mean no match. An empty pattern matches only an empty text.
    return t == tokens_.size();
}

}  // namespace qel
