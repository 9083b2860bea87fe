#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "assets/asset_table.hpp"

namespace qel::embed {

struct EmbeddedFile {
    std::string key;                   // "/index.html", "/assets/..."
    std::vector<std::uint8_t> stored;  // one Brotli stream
    std::size_t served_size = 0;
};

// A front-end build made ready for the program: files in slot order.
struct EmbeddedDist {
    std::vector<EmbeddedFile> files;
    std::uint64_t hash_seed = 0;
    std::vector<std::string> global_script_hashes;
    std::vector<PageHashes> page_hashes;
};

// "'sha256-<Base64 of the digest>'".
std::string script_hash_source(const std::vector<std::uint8_t>& bytes);

// The first seed under which every key lands in a slot of its own.
// Throws std::runtime_error when none is found.
std::uint64_t find_hash_seed(const std::vector<std::string>& keys);

// Reads and compresses a front-end build folder. Throws std::runtime_error
// unless it holds exactly index.html and, under assets/, one .js, one .css and
// one .png file.
EmbeddedDist embed_folder(const std::filesystem::path& dist);

// A table over the dist's own storage; valid while `dist` lives unchanged.
AssetTable table_view(const EmbeddedDist& dist);

// C++ source that defines embedded_assets() with the dist's contents.
std::string generate_table_source(const EmbeddedDist& dist);

}  // namespace qel::embed
