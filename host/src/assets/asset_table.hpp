#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qel {

// One embedded file: its absolute path and its bytes as one Brotli stream.
struct AssetEntry {
    std::string_view key;
    std::span<const std::uint8_t> stored;
};

// Hash sources that apply to one page beside the table's global ones.
struct PageHashes {
    std::string path;
    std::vector<std::string> script_hashes;
    std::vector<std::string> style_hashes;
};

// The front end's files. `entries` is laid out by slot: the entry for a key
// sits at asset_hash_index(key, hash_seed, entries.size()).
struct AssetTable {
    std::vector<AssetEntry> entries;
    std::uint64_t hash_seed = 0;
    std::vector<std::string> global_script_hashes;
    std::vector<std::string> global_style_hashes;
    std::vector<PageHashes> page_hashes;
};

// The keyed hash of the lookup index; slot_count 0 gives 0.
std::size_t asset_hash_index(std::string_view key, std::uint64_t seed, std::size_t slot_count);

// The table compiled into the program.
const AssetTable& embedded_assets();

// The entry whose key equals the path byte for byte, or null.
const AssetEntry* find_asset(const AssetTable& table, std::string_view path);

// The served bytes of the file at exactly this path, decompressed afresh on
// every call; nothing for an unknown path or a stream that does not decode.
std::optional<std::vector<std::uint8_t>> asset_lookup(const AssetTable& table, std::string_view path);

// Media type by extension: "text/html", "text/css", "text/javascript",
// "image/png", else "application/octet-stream".
std::string_view media_type(std::string_view path);

// The production policy completed with the hashes that apply to the page, for
// an HTML file of the table; nothing for any other path.
std::optional<std::string> served_policy(const AssetTable& table, std::string_view path);

}  // namespace qel
