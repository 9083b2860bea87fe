#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "window_state/record.hpp"

namespace qel::window_state {

inline constexpr std::string_view kDefaultFileName = ".window-state.json";
inline constexpr std::size_t kReadBufferSize = 8192;
// A larger file is no state this program wrote: it counts as unreadable and is not read.
inline constexpr std::size_t kMaxFileSize = 1024 * 1024;

// Where the parser pulls its bytes from. `read` fills at most `capacity` bytes and
// returns how many it wrote, 0 at the end; a negative value is a read error.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    virtual long read(char* into, std::size_t capacity) = 0;
};

// Reads a whole state file. Any fault (syntax, a missing or repeated key, a wrong type,
// a number outside its width, text after the closing brace, a read error) gives nothing:
// the caller then starts as on a first run. On disk only a regular file of at most
// kMaxFileSize bytes is read; anything else at the path gives nothing at once.
std::optional<StateTable> parse_state(ByteSource& source);
std::optional<StateTable> parse_state(std::string_view text);
std::optional<StateTable> read_state_file(const std::filesystem::path& file);

// The file's exact layout: two-space indentation, the keys of a record in fixed order,
// no newline after the final brace, "{}" for an empty table.
std::string serialize_state(const StateTable& table);

// Replaces the file in one step (temporary file in the same folder, flushed to disk,
// renamed over the old one), creating the folder first. Only a regular file or nothing
// at the path is replaced. False on any failure, in which case the old file is left as
// it was.
bool write_state_file(const std::filesystem::path& file, const StateTable& table);

}  // namespace qel::window_state
