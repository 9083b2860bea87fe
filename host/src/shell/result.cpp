/*
 * Renders an error and its chain of causes as text, either as one flat line or as a nested
 * debugging form.
 */
#include "shell/result.hpp"

namespace qel::shell {

std::string Error::to_string() const {
    std::string text = message_;
    // Walks the chain from outermost to innermost; with no cause the text is just the message.
    for (const Error* cause = cause_.get(); cause; cause = cause->cause_.get()) {
        text += ": ";
        text += cause->message_;
    }
    return text;
}

namespace {

// Escapes only quotes, backslashes, newlines, tabs and carriage returns; every other byte passes
// through unchanged.
void quote(std::string& out, const std::string& text) {
    out += '"';
    for (char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                out += c;
        }
    }
    out += '"';
}

}  // namespace

std::string Error::debug() const {
    std::string out = "Error { message: ";
    quote(out, message_);
    if (cause_) {
        out += ", cause: ";
        // Recursion nests one "Error { ... }" per cause.
        out += cause_->debug();
    }
    out += " }";
    return out;
}

}  // namespace qel::shell
