/*
 * Reads and writes the table of window records as JSON. Reading pulls bytes from a ByteSource
 * through the Parser's buffer, one character of lookahead at a time, and gives either a complete
 * table or nothing. Writing builds the whole text in memory, puts it in a temporary file beside
 * the target and renames that over the target, so a failed write leaves the old file in place. The
 * two directions must agree: the parser demands every record key, so the serializer has to write
 * them all.
 */
#include "window_state/state_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <limits>
#include <memory>
#include <system_error>

#include "text/hex.hpp"
#include "text/utf8.hpp"

namespace qel::window_state {
namespace {

// Nesting allowed inside the values of unknown keys; deeper input is refused rather
// than risking the stack.
constexpr int kMaxDepth = 128;

// The position of a key here is its slot: parse_field switches on it and the array form of a
// record lists its values in this order. Reordering the names without changing parse_field would
// put values into the wrong fields.
constexpr std::array<std::string_view, 10> kKeys = {
    "width", "height", "x", "y", "prev_x", "prev_y", "maximized", "visible", "decorated", "fullscreen",
};

// Serves text already in memory. It holds only a view, so the text must outlive the source.
class StringSource final : public ByteSource {
public:
    explicit StringSource(std::string_view text) : text_(text) {}
    long read(char* into, std::size_t capacity) override {
        // At the end of the text this is 0, which the parser takes as the end of input.
        std::size_t n = std::min(capacity, text_.size() - pos_);
        text_.copy(into, n, pos_);
        pos_ += n;
        return static_cast<long>(n);
    }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

// Reads at most `limit` bytes; a file that goes on past it (one that grew after it was
// measured) counts as a read error.
class FdSource final : public ByteSource {
public:
    FdSource(int fd, std::size_t limit) : fd_(fd), left_(limit) {}
    long read(char* into, std::size_t capacity) override {
        // One byte more than what is left tells a file of exactly the limit from a longer one.
        capacity = std::min(capacity, left_ + 1);
        // A read interrupted by a signal is tried again, since it says nothing about the file.
        for (;;) {
            ssize_t n = ::read(fd_, into, capacity);
            if (n < 0 && errno == EINTR) continue;
            // With 10 bytes left up to 11 are requested, and getting 11 proves the file is too
            // long. With none left one byte is still requested, so a result of 0 confirms that the
            // file ended exactly at the limit.
            if (n > 0 && static_cast<std::size_t>(n) > left_) return -1;
            if (n > 0) left_ -= static_cast<std::size_t>(n);
            return static_cast<long>(n);
        }
    }

private:
    int fd_;
    std::size_t left_;
};

// A strict JSON reader for exactly the state file's shape. Every method returns false
// on the first fault; the caller then drops the whole file.
class Parser {
public:
    explicit Parser(ByteSource& source) : source_(source) {}

    // Reads one object of label and record pairs, with nothing but whitespace after it. A label
    // that occurs twice keeps its first place in the order but takes the later record, because put
    // replaces in place.
    bool parse_file(StateTable& table) {
        skip_ws();
        if (!consume('{')) return false;
        skip_ws();
        if (peek() == '}') {
            next();
        } else {
            for (;;) {
                std::string label;
                if (!parse_string(label)) return false;
                skip_ws();
                if (!consume(':')) return false;
                skip_ws();
                WindowRecord record;
                if (!parse_record(record)) return false;
                table.put(std::move(label), record);
                skip_ws();
                int c = next();
                if (c == ',') {
                    // Going round again requires another string, so a trailing comma before the
                    // closing brace is refused.
                    skip_ws();
                    continue;
                }
                if (c == '}') break;
                return false;
            }
        }
        skip_ws();
        // peek gives kEnd for a read error as well as for a real end, so failed_ must be checked
        // too; otherwise a file that was too long could pass if its first part was complete JSON.
        return peek() == kEnd && !failed_;
    }

private:
    // Lies outside 0 to 255, so it can't be confused with a byte of input.
    static constexpr int kEnd = -1;

    // Looks at the next byte without taking it, refilling the buffer when it is used up. The cast
    // to unsigned char matters: a 0xFF byte in a signed char would otherwise equal kEnd.
    int peek() {
        if (pos_ == len_) fill();
        return pos_ < len_ ? static_cast<unsigned char>(buffer_[pos_]) : kEnd;
    }
    int next() {
        int c = peek();
        // The position stays put at the end, so further calls keep giving kEnd.
        if (c != kEnd) ++pos_;
        return c;
    }
    // Takes the byte even when it does not match. That is fine because a mismatch ends the whole
    // parse, but it makes this unsuitable for trying alternatives; use peek for those.
    bool consume(char expected) { return next() == static_cast<unsigned char>(expected); }
    // Once the source has reported an end or an error it is not asked again. Both leave the buffer
    // empty, and only a negative result sets failed_.
    void fill() {
        if (eof_) return;
        long n = source_.read(buffer_.data(), buffer_.size());
        pos_ = 0;
        if (n <= 0) {
            len_ = 0;
            eof_ = true;
            failed_ = n < 0;
            return;
        }
        len_ = static_cast<std::size_t>(n);
    }

    void skip_ws() {
        for (;;) {
            int c = peek();
            if (c != ' ' && c != '\t' && c != '\n' && c != '\r') return;
            // peek has just made sure that a byte is there, so the position can move on directly.
            ++pos_;
        }
    }

    // Accepts a record as an object with named keys or as an array of values. In the object form
    // the keys may come in any order, each known key must appear exactly once, and unknown keys
    // are skipped.
    bool parse_record(WindowRecord& record) {
        int c = next();
        if (c == '[') return parse_record_array(record);
        if (c != '{') return false;
        std::array<bool, kKeys.size()> seen{};
        skip_ws();
        if (peek() == '}') return false;  // no keys at all
        for (;;) {
            std::string key;
            if (!parse_string(key)) return false;
            skip_ws();
            if (!consume(':')) return false;
            skip_ws();
            // One past the last slot stands for a key that is not in kKeys.
            std::size_t slot = kKeys.size();
            for (std::size_t i = 0; i < kKeys.size(); ++i) {
                if (key == kKeys[i]) slot = i;
            }
            if (slot == kKeys.size()) {
                if (!skip_value(0)) return false;
            } else {
                // A repeated known key is refused rather than letting one value win.
                if (seen[slot]) return false;
                seen[slot] = true;
                if (!parse_field(record, slot)) return false;
            }
            skip_ws();
            c = next();
            if (c == ',') {
                skip_ws();
                continue;
            }
            if (c != '}') return false;
            break;
        }
        // A missing key fails the record, so defaults never fill gaps silently.
        for (bool s : seen) {
            if (!s) return false;
        }
        return true;
    }

    // The array form needs one value for each key, in the order of kKeys. A shorter array fails at
    // the missing comma and a longer one at the closing bracket.
    bool parse_record_array(WindowRecord& record) {
        for (std::size_t i = 0; i < kKeys.size(); ++i) {
            skip_ws();
            if (i > 0 && !consume(',')) return false;
            skip_ws();
            if (!parse_field(record, i)) return false;
        }
        skip_ws();
        return consume(']');
    }

    bool parse_field(WindowRecord& r, std::size_t slot) {
        switch (slot) {
            case 0:
                return parse_unsigned(r.width);
            case 1:
                return parse_unsigned(r.height);
            case 2:
                return parse_signed(r.x);
            case 3:
                return parse_signed(r.y);
            case 4:
                return parse_signed(r.prev_x);
            case 5:
                return parse_signed(r.prev_y);
            case 6:
                return parse_bool(r.maximized);
            case 7:
                return parse_bool(r.visible);
            case 8:
                return parse_bool(r.decorated);
            case 9:
                return parse_bool(r.fullscreen);
        }
        return false;
    }

    // Checks only the letters of the word. In "truex" the stray x is caught by the caller, which
    // expects a separator or a closing bracket next.
    bool parse_literal(std::string_view word) {
        for (char ch : word) {
            if (!consume(ch)) return false;
        }
        return true;
    }

    bool parse_bool(bool& out) {
        int c = peek();
        if (c == 't') {
            out = true;
            return parse_literal("true");
        }
        if (c == 'f') {
            // Set before the rest of the word is checked; a misspelt word still returns false, and
            // the record is then discarded.
            out = false;
            return parse_literal("false");
        }
        return false;
    }

    // A JSON number token. `integer` tells whether it was written without fraction or
    // exponent; `negative` and `magnitude` are meaningful only then (magnitude saturates).
    struct Number {
        bool integer = true;
        bool negative = false;
        // Once set, further digits are still consumed but magnitude no longer changes.
        bool overflow = false;
        std::uint64_t magnitude = 0;
    };

    // Takes a run of digits and needs at least one. Fractions and exponents pass false for
    // accumulate, because their digits are checked for form only.
    bool digits(Number& n, bool accumulate) {
        if (peek() < '0' || peek() > '9') return false;
        while (peek() >= '0' && peek() <= '9') {
            int d = next() - '0';
            if (accumulate && !n.overflow) {
                // Tests before multiplying, so the arithmetic can't wrap. With magnitude
                // 1844674407370955161 a digit 5 still fits and gives exactly the 64-bit maximum,
                // while a digit 6 lowers the bound to 1844674407370955160 and sets overflow.
                if (n.magnitude > (std::numeric_limits<std::uint64_t>::max() - d) / 10) {
                    n.overflow = true;
                } else {
                    n.magnitude = n.magnitude * 10 + d;
                }
            }
        }
        return true;
    }

    bool parse_number(Number& n) {
        if (peek() == '-') {
            next();
            n.negative = true;
        }
        // A zero must stand alone before any fraction or exponent, so "0" and "0.5" pass and "07"
        // fails. Magnitude is already 0 and needs no update.
        if (peek() == '0') {
            next();
            if (peek() >= '0' && peek() <= '9') return false;  // no leading zeros
        } else if (!digits(n, true)) {
            return false;
        }
        if (peek() == '.') {
            next();
            // "1.0" is valid JSON and may appear under an unknown key, but clearing integer makes
            // the record fields refuse it.
            n.integer = false;
            if (!digits(n, false)) return false;
        }
        if (peek() == 'e' || peek() == 'E') {
            next();
            n.integer = false;
            if (peek() == '+' || peek() == '-') next();
            if (!digits(n, false)) return false;
        }
        return true;
    }

    // Accepts 0 to 4294967295 written as a plain integer. The next number up, 4294967296, is
    // refused rather than cut to 32 bits.
    bool parse_unsigned(std::uint32_t& out) {
        Number n;
        if (!parse_number(n) || !n.integer || n.overflow) return false;
        // "-0" is let through, as its value is still zero.
        if (n.negative && n.magnitude != 0) return false;
        if (n.magnitude > std::numeric_limits<std::uint32_t>::max()) return false;
        out = static_cast<std::uint32_t>(n.magnitude);
        return true;
    }

    bool parse_signed(std::int32_t& out) {
        Number n;
        if (!parse_number(n) || !n.integer || n.overflow) return false;
        constexpr std::uint64_t kMaxPositive = std::numeric_limits<std::int32_t>::max();
        // The negative range reaches one further: 2147483648 is refused, but -2147483648 is
        // accepted.
        if (n.magnitude > kMaxPositive + (n.negative ? 1 : 0)) return false;
        std::int64_t v = static_cast<std::int64_t>(n.magnitude);
        // Negated in 64 bits, because 2147483648 does not fit in a 32-bit signed integer until its
        // sign has been changed.
        out = static_cast<std::int32_t>(n.negative ? -v : v);
        return true;
    }

    bool parse_hex4(std::uint32_t& out) {
        out = 0;
        for (int i = 0; i < 4; ++i) {
            int h = hex_value(next());
            if (h < 0) return false;
            // Each digit shifts the earlier ones up by four bits: "0041" goes 0, 0, 4, 65.
            out = out * 16 + static_cast<std::uint32_t>(h);
        }
        return true;
    }

    // One UTF-8 sequence whose lead byte `lead` was already taken; well-formed only
    // (no overlong forms, no surrogates, nothing above U+10FFFF).
    bool copy_utf8_tail(std::string& out, int lead) {
        int extra;
        // Bounds for the next continuation byte. Some lead bytes narrow them for the first one
        // only: after 0xE0 it must be at least 0xA0, or the form would be overlong, and after 0xED
        // at most 0x9F, or it would encode a surrogate.
        int low = 0x80, high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            extra = 1;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            extra = 2;
            if (lead == 0xE0) low = 0xA0;
            if (lead == 0xED) high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            extra = 3;
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;
        } else {
            // Covers stray continuation bytes, 0xC0 and 0xC1, which could only begin overlong
            // forms, and leads above 0xF4.
            return false;
        }
        out.push_back(static_cast<char>(lead));
        for (int i = 0; i < extra; ++i) {
            int c = next();
            // An end of input is -1 and so falls below low, which makes a cut-off sequence fail
            // here.
            if (c < low || c > high) return false;
            out.push_back(static_cast<char>(c));
            // The narrowed bounds apply to the first continuation byte alone; later ones have the
            // full range.
            low = 0x80;
            high = 0xBF;
        }
        return true;
    }

    // Appends the decoded text to out without clearing it, so callers pass an empty string. The
    // result is UTF-8, with escapes already resolved.
    bool parse_string(std::string& out) {
        if (!consume('"')) return false;
        for (;;) {
            int c = next();
            // Control characters below 0x20 must be written as escapes, as JSON requires.
            if (c == kEnd || c < 0x20) return false;
            if (c == '"') return true;
            if (c >= 0x80) {
                if (!copy_utf8_tail(out, c)) return false;
                continue;
            }
            if (c != '\\') {
                out.push_back(static_cast<char>(c));
                continue;
            }
            switch (next()) {
                case '"':
                    out.push_back('"');
                    break;
                case '\\':
                    out.push_back('\\');
                    break;
                case '/':
                    out.push_back('/');
                    break;
                case 'b':
                    out.push_back('\b');
                    break;
                case 'f':
                    out.push_back('\f');
                    break;
                case 'n':
                    out.push_back('\n');
                    break;
                case 'r':
                    out.push_back('\r');
                    break;
                case 't':
                    out.push_back('\t');
                    break;
                case 'u': {
                    std::uint32_t cp;
                    if (!parse_hex4(cp)) return false;
                    if (cp >= 0xDC00 && cp <= 0xDFFF) return false;  // lone low surrogate
                    if (cp >= 0xD800 && cp <= 0xDBFF) {
                        std::uint32_t low;
                        if (!consume('\\') || !consume('u') || !parse_hex4(low)) return false;
                        if (low < 0xDC00 || low > 0xDFFF) return false;
                        // Each half of the pair carries ten bits. For D83D and DE00 this is
                        // 0x10000 + 0xF400 + 0x200 = 0x1F600.
                        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                    }
                    // The checks above leave cp outside the surrogate range and at most 0x10FFFF.
                    append_utf8(out, cp);
                    break;
                }
                default:
                    return false;
            }
        }
    }

    // Checks and discards one value of any JSON type, so that unknown keys don't make a file
    // unreadable. The first character is still unread when this is called. Depth starts at 0 and
    // grows by one for each enclosing array or object, and a value at depth 128 is refused.
    bool skip_value(int depth) {
        if (depth >= kMaxDepth) return false;
        int c = peek();
        switch (c) {
            case '"': {
                std::string ignored;
                return parse_string(ignored);
            }
            case 't':
                return parse_literal("true");
            case 'f':
                return parse_literal("false");
            case 'n':
                return parse_literal("null");
            case '[': {
                next();
                skip_ws();
                if (peek() == ']') {
                    next();
                    return true;
                }
                for (;;) {
                    if (!skip_value(depth + 1)) return false;
                    skip_ws();
                    int d = next();
                    if (d == ']') return true;
                    if (d != ',') return false;
                    skip_ws();
                }
            }
            case '{': {
                next();
                skip_ws();
                if (peek() == '}') {
                    next();
                    return true;
                }
                for (;;) {
                    std::string ignored;
                    if (!parse_string(ignored)) return false;
                    skip_ws();
                    if (!consume(':')) return false;
                    skip_ws();
                    if (!skip_value(depth + 1)) return false;
                    skip_ws();
                    int d = next();
                    if (d == '}') return true;
                    if (d != ',') return false;
                    skip_ws();
                }
            }
            // Whatever does not start another kind of value is tried as a number, so a stray
            // character or the end of input fails there for want of a digit.
            default: {
                Number ignored;
                return parse_number(ignored);
            }
        }
    }

    ByteSource& source_;
    std::array<char, kReadBufferSize> buffer_{};
    std::size_t pos_ = 0;
    std::size_t len_ = 0;
    bool eof_ = false;
    bool failed_ = false;
};

// Writes the label as a quoted JSON string that parse_string turns back into the same bytes if the
// label is valid UTF-8. Bytes from 0x80 up are copied unchanged and not checked.
void append_label(std::string& out, std::string_view label) {
    static constexpr char kHex[] = "0123456789abcdef";
    out.push_back('"');
    for (char ch : label) {
        // Without the cast, bytes from 0x80 up could be negative where char is signed and would be
        // taken for control characters below.
        auto c = static_cast<unsigned char>(ch);
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    out += "\\u00";
                    out.push_back(kHex[c >> 4]);
                    out.push_back(kHex[c & 0xF]);
                } else {
                    out.push_back(ch);
                }
        }
    }
    out.push_back('"');
}

// A single write may take only part of the data, so the loop drops what was written and goes on
// with the rest.
bool write_all(int fd, std::string_view data) {
    while (!data.empty()) {
        ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace

// A fault anywhere gives nothing, even if earlier records were read correctly.
std::optional<StateTable> parse_state(ByteSource& source) {
    // The parser's buffer is large; keep it off the caller's stack.
    auto parser = std::make_unique<Parser>(source);
    StateTable table;
    if (!parser->parse_file(table)) return std::nullopt;
    return table;
}

std::optional<StateTable> parse_state(std::string_view text) {
    StringSource source(text);
    return parse_state(source);
}

std::optional<StateTable> read_state_file(const std::filesystem::path& file) {
    // Without O_NONBLOCK a named pipe at the path would hold the start until a writer came.
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return std::nullopt;
    std::optional<StateTable> table;
    struct stat info {};
    // Asked of what was opened, not of the name, which may change in between.
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && static_cast<std::uintmax_t>(info.st_size) <= kMaxFileSize) {
        FdSource source(fd, kMaxFileSize);
        table = parse_state(source);
    }
    ::close(fd);
    return table;
}

// Writes the records in table order, which keeps the order of a file that was read before. Keys
// and number forms must stay within what parse_record accepts, or the next read would drop the
// whole file.
std::string serialize_state(const StateTable& table) {
    if (table.empty()) return "{}";
    std::string out = "{";
    bool first = true;
    for (const auto& [label, r] : table.entries()) {
        // The separator goes in front of each entry, so no comma follows the last one.
        out += first ? "\n  " : ",\n  ";
        first = false;
        append_label(out, label);
        out += ": {\n";
        out += "    \"width\": " + std::to_string(r.width) + ",\n";
        out += "    \"height\": " + std::to_string(r.height) + ",\n";
        out += "    \"x\": " + std::to_string(r.x) + ",\n";
        out += "    \"y\": " + std::to_string(r.y) + ",\n";
        out += "    \"prev_x\": " + std::to_string(r.prev_x) + ",\n";
        out += "    \"prev_y\": " + std::to_string(r.prev_y) + ",\n";
        out += std::string("    \"maximized\": ") + (r.maximized ? "true" : "false") + ",\n";
        out += std::string("    \"visible\": ") + (r.visible ? "true" : "false") + ",\n";
        out += std::string("    \"decorated\": ") + (r.decorated ? "true" : "false") + ",\n";
        out += std::string("    \"fullscreen\": ") + (r.fullscreen ? "true" : "false") + "\n";
        out += "  }";
    }
    out += "\n}";
    return out;
}

// Replaces the file as a whole or reports false. The order is what protects the old content: write
// and flush the temporary file, close it, and only then rename it.
bool write_state_file(const std::filesystem::path& file, const StateTable& table) {
    const std::filesystem::path folder = file.parent_path();
    if (folder.empty() || !file.has_filename()) return false;
    // A pipe, a folder or a device at the path is not ours to replace.
    struct stat info {};
    // A missing file is fine, since it will be created; any other stat failure stops the write.
    if (::stat(file.c_str(), &info) == 0 ? !S_ISREG(info.st_mode) : errno != ENOENT) return false;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // create_directories also returns false when the folder already exists, so the error code is
    // what tells a failure.
    if (ec) return false;

    const std::string content = serialize_state(table);
    // The temporary file sits in the target's folder because rename can't move a file across file
    // systems. mkostemp needs the six X characters at the end and overwrites them in place with a
    // unique suffix.
    std::string temp = (folder / (file.filename().string() + ".XXXXXX")).string();
    int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return false;
    // The data is flushed before the rename; otherwise a crash could leave the new name pointing
    // at content that never reached the disk.
    bool ok = write_all(fd, content) && ::fsync(fd) == 0;
    // close stands on the left so that it runs even when the write has failed, and its own error
    // also counts.
    ok = (::close(fd) == 0) && ok;
    if (ok) ok = ::rename(temp.c_str(), file.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    // Make the rename itself durable.
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // If the folder can't be opened the result is still true, as the new file is already in place
    // by then.
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

}  // namespace qel::window_state
